// The choice of the predicted radiant, the catalogue LS column, the deviation tests and the
// layout of the result table, deviation list and log lines of the radiants program; the log's
// slots carried from shower to shower; and the wiring of the method table.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/constants.hpp"
#include "common/program.hpp"
#include "common/earth.hpp"
#include "geometry/geometry.hpp"
#include "methods/methods.hpp"
#include "methods/prediction.hpp"
#include "radiants/deviations.hpp"
#include "radiants/log_text.hpp"
#include "radiants/shower_compute.hpp"
#include "radiants/table_text.hpp"
#include "geometry/earth_window.hpp"
#include "tests/method_test_support.hpp"

namespace met {
namespace {

constexpr double NONE = NO_SOLUTION;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Six rows whose radiants tell where they came from: solution s of row m holds LS 10*m + s,
// RA 100 + LS, DEC -LS, Vg LS / 10; a change measure NONE is a solution that does not exist.
std::array<method_result, method_count> tagged_rows(const std::array<double, method_count>& d1,
                                                    const std::array<double, method_count>& d2) {
  std::array<method_result, method_count> rows{};
  for (std::size_t m = 0; m < method_count; ++m) {
    for (int s = 1; s <= 2; ++s) {
      method_solution& sol = s == 1 ? rows[m].after_perihelion : rows[m].before_perihelion;
      const double d = s == 1 ? d1[m] : d2[m];
      if (d != NONE) sol.change = d;
      const double ls = 10.0 * static_cast<double>(m) + s;
      sol.set_radiant(radiant_result{{ls, 100 + ls, -ls, ls / 10, 99.0, 2451545.0}});
    }
  }
  return rows;
}

struct choice_case {
  const char* name;
  std::array<double, method_count> d1;
  std::array<double, method_count> d2;
  int row;       // expected row, -1 for no solution
  int solution;  // 1 or 2
};

TEST(Choice, SmallestChangeOverAllMethodsAndBothNodes) {
  const choice_case cases[] = {
      {"only Q solution 1", {0.5, NONE, NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE, NONE, NONE}, 0, 1},
      {"tie in column 1 goes to the earlier method", {NONE, 0.1, 0.3, 0.2, 0.1, NONE}, {1, 1, 1, 1, 1, 1}, 1, 1},
      {"tie in column 2 goes to the earlier method", {NONE, NONE, NONE, NONE, NONE, NONE}, {0.9, 0.4, 0.4, 0.5, 0.4, 0.4}, 1, 2},
      {"equal minima of both columns take solution 1", {NONE, NONE, 0.2, NONE, NONE, NONE}, {NONE, NONE, NONE, 0.2, NONE, NONE}, 2, 1},
      {"only solution 2 exists", {NONE, NONE, NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE, 0.4, 0.3}, 5, 2},
      {"smaller column 2 wins", {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, {NONE, NONE, NONE, 0.45, NONE, NONE}, 3, 2},
      {"no solution anywhere", {NONE, NONE, NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE, NONE, NONE}, -1, 0},
      {"99.999 counts as none", {99.999, 150, NONE, NONE, NONE, NONE}, {200, NONE, 99.999, NONE, NONE, NONE}, -1, 0},
      {"just below 99.999 counts", {99.999, 150, NONE, NONE, NONE, NONE}, {200, NONE, 99.998, NONE, NONE, NONE}, 2, 2},
      {"column 1 minimum above the threshold still competes", {500, NONE, NONE, NONE, NONE, NONE}, {NONE, 50, NONE, NONE, NONE, NONE}, 1, 2},
      {"column 2 minimum above the threshold loses", {NONE, NONE, 50, NONE, NONE, NONE}, {500, NONE, NONE, NONE, NONE, NONE}, 2, 1},
      {"a later NaN never becomes the smallest", {0.5, NaN, NONE, NaN, NONE, NONE}, {NaN, NONE, NONE, NONE, NONE, NONE}, 0, 1},
      {"a NaN in the first row stays the smallest", {NaN, 0.1, NONE, NONE, NONE, NONE}, {NONE, NONE, 0.2, NONE, NONE, NONE}, 0, 1},
      {"NaN minima in both columns are no solution", {NaN, 0.1, NONE, NONE, NONE, NONE}, {NaN, 0.2, NONE, NONE, NONE, NONE}, -1, 0},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = tagged_rows(c.d1, c.d2);
    const std::optional<prediction> chosen = choose_prediction(rows);
    EXPECT_EQ(chosen.has_value(), c.row >= 0);
    if (chosen) {
      const prediction& p = *chosen;
      EXPECT_EQ(p.row, static_cast<std::size_t>(c.row));
      const double ls = 10.0 * c.row + c.solution;
      EXPECT_EQ(p.solution, c.solution);
      EXPECT_EQ(p.ls, ls);
      EXPECT_EQ(p.ra, 100 + ls);
      EXPECT_EQ(p.dec, -ls);
      EXPECT_EQ(p.vg, ls / 10);
    }
  }
}

TEST(CatalogueLineLs, DescendingNodeWhenThePlainDifferenceExceeds180) {
  struct {
    double node, ls_rec, expected;
  } const cases[] = {
      {10, 190, 10},              // difference exactly 180: ascending node
      {10, 190.001, 190},         // beyond 180: descending node
      {300, 100, 120},            // 480 brought below 360 once
      {200, 10, 20},
      {350, 170, 350},
      {185, 0, 5},                // no-solution prediction of zeros
      {359.5, 0.25, 179.5},       // no wrap of the difference: 359.25 > 180
      {0, 180.5, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node << " ls_rec " << c.ls_rec);
    EXPECT_EQ(catalogue_line_ls(c.node, c.ls_rec), c.expected);
  }
}

TEST(DeviationWrap, ShiftsOnlyAcrossZeroAndNeverAt90Or270) {
  struct {
    double cat, rec, expected;
  } const cases[] = {
      {359.5, 0.5, -0.5},   // short way round, downwards
      {0.5, 359.5, 360.5},  // short way round, upwards
      {270, 10, 270},       // 270 is not greater than 270
      {270.001, 10, 270.001 - 360},
      {90, 300, 90},        // 90 is not below 90
      {89.5, 300, 449.5},
      {300, 90, 300},       // 90 is not below 90
      {100, 350, 100},
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cat " << c.cat << " rec " << c.rec);
    EXPECT_EQ(wrapped_catalogue_angle(c.cat, c.rec), c.expected);
  }
}

// Each quantity against its own tolerance, all four different (LS 1, RA 2, DEC 3, Vg 4):
// the rows with one difference for all four quantities lie between the tolerances, so that
// a quantity tested against another one's tolerance gets a different flag.
TEST(Deviations, EachQuantityAgainstItsOwnTolerance) {
  radiants_parameters tol;
  tol.tol_LS = 1;
  tol.tol_RA = 2;
  tol.tol_DEC = 3;
  tol.tol_Vg = 4;
  shower_record s;
  s.ls = 10;
  s.ra = 20;
  s.dec = -30;
  s.vg = 40;

  struct flags {
    bool ls, ra, dec, vg;
  };
  struct {
    const char* name;
    double diff;  // added to every catalogue value
    flags expected;
  } const cases[] = {
      {"0.5: below every tolerance", 0.5, {false, false, false, false}},
      {"1: equal to the LS tolerance", 1, {false, false, false, false}},
      {"1.5: between LS and RA", 1.5, {true, false, false, false}},
      {"2: equal to the RA tolerance", 2, {true, false, false, false}},
      {"2.5: between RA and DEC", 2.5, {true, true, false, false}},
      {"-2.5: the other way", -2.5, {true, true, false, false}},
      {"3.5: between DEC and Vg", 3.5, {true, true, true, false}},
      {"4: equal to the Vg tolerance", 4, {true, true, true, false}},
      {"4.5: beyond every tolerance", 4.5, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const prediction p{s.ls + c.diff, s.ra + c.diff, s.dec + c.diff, s.vg + c.diff, 0};
    const shower_deviations d = compare_with_catalogue(s, p, tol);
    EXPECT_EQ(d.ls, c.expected.ls);
    EXPECT_EQ(d.ra, c.expected.ra);
    EXPECT_EQ(d.dec, c.expected.dec);
    EXPECT_EQ(d.vg, c.expected.vg);
  }
}

TEST(Deviations, ZeroNegativeAndNotANumber) {
  shower_record s;
  s.ls = 10;
  s.ra = 20;
  s.dec = -30;
  s.vg = 40;
  struct {
    const char* name;
    prediction p;
    double tol;  // all four tolerances
    bool expected;
  } const cases[] = {
      {"zero tolerance, equal values", {10, 20, -30, 40, 0}, 0, false},
      {"zero tolerance, values one rounding apart", {std::nextafter(10.0, 11.0), std::nextafter(20.0, 21.0),
                                                     std::nextafter(-30.0, -31.0), std::nextafter(40.0, 41.0), 0},
       0, true},
      {"negative tolerance counts every shower", {10, 20, -30, 40, 0}, -1, true},
      {"NaN prediction writes no line", {NaN, NaN, NaN, NaN, 0}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    radiants_parameters par;
    par.tol_LS = par.tol_RA = par.tol_DEC = par.tol_Vg = c.tol;
    const shower_deviations d = compare_with_catalogue(s, c.p, par);
    EXPECT_EQ(d.ls, c.expected);
    EXPECT_EQ(d.ra, c.expected);
    EXPECT_EQ(d.dec, c.expected);
    EXPECT_EQ(d.vg, c.expected);
  }
}

TEST(Deviations, LsAndRaAreComparedAcrossZero) {
  radiants_parameters par;
  par.tol_LS = par.tol_RA = 5;
  par.tol_DEC = par.tol_Vg = 1000;
  struct {
    double cat, rec;
    bool line;
  } const cases[] = {
      {359, 1, false},   // 2 deg the short way
      {1, 359, false},
      {270, 10, true},   // 270 exactly: the long way, 260 deg
      {90, 271, true},   // 90 exactly: the long way, 181 deg
      {300, 0, true},    // no-solution zeros: 300 shifted to -60
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cat " << c.cat << " rec " << c.rec);
    shower_record s;
    s.ls = s.ra = c.cat;
    const prediction p{c.rec, c.rec, 0, 0, 0};
    const shower_deviations d = compare_with_catalogue(s, p, par);
    EXPECT_EQ(d.ls, c.line);
    EXPECT_EQ(d.ra, c.line);
    // The difference the CSV file and the report show is the one the flag was taken from.
    EXPECT_EQ(std::abs(d.dls) > par.tol_LS, c.line);
    EXPECT_EQ(d.dls, d.dra);
  }
}

shower_record geminids() {
  shower_record s;
  s.iau = 4;
  s.adno = 1;
  s.ls = 261.6;
  s.ra = 112.9;
  s.dec = 32.3;
  s.vg = 34.6;
  s.orbit = orbit_elements{{0.141, 0.898, 324.2, 261.6, 23.5}};
  return s;
}

TEST(ReportLines, TableLinesPutThePredictionUnderTheCatalogueColumns) {
  const shower_record s = geminids();
  EXPECT_EQ(table_header(),
            "ser.No. IAU AdNo  LS       RA      DEC      Vg   method\n"
            "-------------------------------------------------------\n");
  EXPECT_EQ(table_lines(12, s, prediction{262.1, 113.25, 32.5, 34.0, 1}, 'B'),
            "   12     4  1  261.600  112.900   32.300  34.600\n"
            "                262.100  113.250   32.500  34.000   B\n"
            "\n");
  // No solution: zeros, the letter '-', and the descending node since 261.6 - 0 > 180.
  EXPECT_EQ(table_lines(1, s, prediction{}, '-'),
            "    1     4  1   81.600  112.900   32.300  34.600\n"
            "                  0.000    0.000    0.000   0.000   -\n"
            "\n");
}

TEST(ReportLines, DeviationLinesInTheOrderLsRaDecVg) {
  shower_record s = geminids();
  s.iau = 1234;
  s.adno = 12;
  radiants_parameters par;  // zero tolerances: every difference counts
  const auto lines = [&](const prediction& p) { return deviation_lines(s, p, compare_with_catalogue(s, p, par)); };
  EXPECT_EQ(lines(prediction{262.126, 113.0, -32.3, 34.6, 0}),
            "IAU No. = 1234  AdNo. = 12   LS_orig = 261.60   LS_rec. = 262.13\n"
            "IAU No. = 1234  AdNo. = 12   RA_orig = 112.90   RA_rec. = 113.00\n"
            "IAU No. = 1234  AdNo. = 12  DEC_orig =  32.30  DEC_rec. = -32.30\n");
  EXPECT_EQ(lines(prediction{261.6, 112.9, 32.3, 34.6, 0}), "");
}

TEST(ReportLines, LogLinesOfOneShower) {
  const shower_record s = geminids();
  EXPECT_EQ(progress_line(s), " METEOR SHOWER - IAU No., AdNo. =            4           1\n");
  EXPECT_EQ(log_heading(s), "IAU No. =   4  AdNo. =  1\n");
  closest_approaches app;
  app.after_perihelion = approach_point{2451890.0, 0.01234, 30.0};
  // No approach within 100 au: NO_APPROACH_AU, too wide for its field.
  EXPECT_EQ(moid_line(app), "   MOID:             0.0123********\n");
  EXPECT_EQ(closing_line(), " Program successfully terminated.\n");

  // One method (letter B) that found solution 1 only and wrote nothing of solution 2: its
  // columns show what the slots held, zeros before any shower.
  method_result r;
  r.after_perihelion.change = 0.0625;
  r.after_perihelion.set_orbit(orbit_elements{{0.15, 0.9, 324.0, 261.5, 23.0}});
  r.after_perihelion.set_radiant(radiant_result{{261.7, 112.5, 32.0, 34.75, 33.5, 2451890.0}});
  const char letters[] = {'B'};
  const shower_log log(s, app, std::span<const method_result>(&r, 1), letters, true);
  log_slots slots{};
  EXPECT_EQ(log.resolve(slots),
            "IAU No. =   4  AdNo. =  1\n"
            "   MOID:             0.0123********\n"
            "    B-method:\n"
            "D_1, D_2:             0.062********\n"
            "q:            0.141   0.150   0.000\n"
            "e:            0.898   0.900   0.000\n"
            "arg.:       324.200 324.000   0.000\n"
            "node:       261.600 261.500   0.000\n"
            "i:           23.500  23.000   0.000\n"
            "lambda_sun: 261.600 261.700   0.000\n"
            "R.A.:       112.900 112.500   0.000\n"
            "DEC.:        32.300  32.000   0.000\n"
            "V_g:         34.600  34.750   0.000\n"
            "V_h(calc.):          33.500   0.000\n"
            " \n");
  EXPECT_EQ(slots[6], 0.15);  // q of solution 1 as this shower leaves it
  EXPECT_EQ(slots[23], NO_SOLUTION);
}

// The log's slots carry from method to method and from shower to shower: a position a method
// did not write shows what the last method that wrote it left, in this shower or an earlier
// one, whatever order the showers' logs were made in; a log cut by a consistency check ends
// after its last complete method block.
TEST(ReportLines, LogCarriesUnwrittenPositionsFromEarlierShowers) {
  const shower_record s = geminids();
  const closest_approaches none;
  method_result first;  // writes everything of solution 2
  first.before_perihelion.change = 0.5;
  first.before_perihelion.set_orbit(orbit_elements{{1, 2, 3, 4, 5}});
  first.before_perihelion.set_radiant(radiant_result{{6, 7, 8, 9, 10, 11}});
  method_result partial;  // writes only the date and longitude of solution 2, and its q
  partial.before_perihelion.radiant[radiant_field::ls] = 60;
  partial.before_perihelion.radiant[radiant_field::jd] = 110;
  partial.before_perihelion.orbit[el::q] = 10;
  const char q[] = {'Q'};
  const char qb[] = {'Q', 'B'};

  // Made before the earlier shower's log is resolved, as on worker threads.
  const shower_log later(s, none, std::span<const method_result>(&partial, 1), q, true);
  const method_result both[] = {first, partial};
  const shower_log earlier(s, none, both, qb, false);

  log_slots slots{};
  const std::string earlier_text = earlier.resolve(slots);
  EXPECT_EQ(earlier_text.find("lambda_sun: 261.600   0.000  60.000\n"), earlier_text.rfind("lambda_sun:"));
  EXPECT_NE(earlier_text.find("e:            0.898   0.000   2.000\n"), std::string::npos);
  EXPECT_FALSE(earlier_text.ends_with(" \n")) << "cut by a consistency check";
  const std::string later_text = later.resolve(slots);
  EXPECT_NE(later_text.find("q:            0.141   0.000  10.000\n"), std::string::npos);
  EXPECT_NE(later_text.find("e:            0.898   0.000   2.000\n"), std::string::npos);
  EXPECT_NE(later_text.find("R.A.:       112.900   0.000   7.000\n"), std::string::npos);
  EXPECT_NE(later_text.find("D_1, D_2:          ****************\n"), std::string::npos);
  EXPECT_TRUE(later_text.ends_with(" \n"));
}

TEST(MethodTable, LettersInRunningOrder) {
  const std::string letters = "QBWAHP";
  ASSERT_EQ(method_count, letters.size());
  for (std::size_t m = 0; m < method_count; ++m) EXPECT_EQ(method_table[m].letter, letters[m]);
}

TEST(SolarLongitudeDate, OneSubtractionOnly) {
  // 359.5 and -0.5 both give the Earth's longitude 179.5; 540 is not brought below 360 twice
  // and lands one year after 180.
  EXPECT_EQ(jd_of_solar_longitude(359.5), jd_of_solar_longitude(-0.5));
  EXPECT_NEAR(jd_of_solar_longitude(540) - jd_of_solar_longitude(180), 365.2564, 1e-3);
  // LS = 180 is the earliest date of the year, about 102 days before J2000.0.
  EXPECT_NEAR(jd_of_solar_longitude(180) - JD2000, -102.0, 1.0);
  EXPECT_LT(jd_of_solar_longitude(180), jd_of_solar_longitude(179.999));
}

TEST(YearWindow, TheCalendarYear2000) {
  const earth_window w = year_2000_window();
  EXPECT_EQ(w.jd1, 2451544.5);  // 2000 January 1.0
  EXPECT_EQ(w.jd2, 2451910.5);  // 2001 January 1.0
}

// Results equal to the last bit, NaNs and absent positions included.
bool same_result(const method_result& a, const method_result& b) {
  const auto same = [](const std::optional<double>& x, const std::optional<double>& y) {
    return x.has_value() == y.has_value() && (!x || std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(*y));
  };
  const auto same_solution = [&](const method_solution& x, const method_solution& y) {
    for (std::size_t k = 0; k < x.radiant.size(); ++k)
      if (!same(x.radiant[k], y.radiant[k])) return false;
    for (std::size_t k = 0; k < x.orbit.size(); ++k)
      if (!same(x.orbit[k], y.orbit[k])) return false;
    return same(x.change, y.change);
  };
  return same_solution(a.after_perihelion, b.after_perihelion) && same_solution(a.before_perihelion, b.before_perihelion);
}

// The wiring of the method table, run through the table itself: every row gives exactly what
// its method called with the shower's inputs in their documented order gives.
// The Geminids' two closest approaches differ and both lie within 100 au, and their date
// from the solar longitude is no end of the window, so a row that calls another method,
// passes another date or exchanges the two approaches gives another result (checked below).
TEST(MethodTable, EachRowCallsItsMethodWithTheShowersInputs) {
  const earth_window win = year_2000_window();
  const shower_record s = geminids();
  method_inputs in;
  in.orbit = s.orbit;
  in.win = &win;
  const double jd_ls = jd_of_solar_longitude(s.ls);
  in.qb_dates = {jd_ls, jd_ls};
  in.approaches = approach(win, in.orbit);
  ASSERT_TRUE(in.approaches.after_perihelion && in.approaches.before_perihelion);
  const closest_approaches swapped{in.approaches.before_perihelion, in.approaches.after_perihelion};
  const node_dates fallback{2451700.0, 2451800.0};

  using call = std::function<method_result()>;
  const struct {
    char letter;
    call direct;
  } rows[] = {
      {'Q', [&] { return qmeth(jd_ls, in.orbit); }},
      {'B', [&] { return bmeth(jd_ls, in.orbit); }},
      {'W', [&] { return wmeth(win, in.orbit, fallback); }},
      {'A', [&] { return ameth(win, in.orbit, fallback); }},
      {'H', [&] { return hmeth(win, in.orbit, fallback); }},
      {'P', [&] { return pmeth(in.approaches, in.orbit); }},
  };
  ASSERT_EQ(std::size(rows), method_count);

  std::vector<method_result> expected;
  for (std::size_t m = 0; m < method_count; ++m) {
    SCOPED_TRACE(rows[m].letter);
    EXPECT_EQ(method_table[m].letter, rows[m].letter);
    expected.push_back(rows[m].direct());
    EXPECT_TRUE(same_result(method_table[m].run(in, fallback), expected.back()));
  }

  // The fixture tells the rows apart, and a miswired row from the right one.
  for (std::size_t m = 0; m < method_count; ++m)
    for (std::size_t n = m + 1; n < method_count; ++n)
      EXPECT_FALSE(same_result(expected[m], expected[n])) << rows[m].letter << " and " << rows[n].letter;
  const struct {
    const char* name;
    std::size_t row;
    call wrong;
  } miswired[] = {
      {"P with the approaches exchanged", 5, [&] { return pmeth(swapped, in.orbit); }},
      {"Q at the start of the window", 0, [&] { return qmeth(win.jd1, in.orbit); }},
      {"B at the start of the window", 1, [&] { return bmeth(win.jd1, in.orbit); }},
  };
  for (const auto& w : miswired) EXPECT_FALSE(same_result(w.wrong(), expected[w.row])) << w.name;

  // Two dates for Q and B: solution k from the call at date k.
  method_inputs two = in;
  two.qb_dates = {jd_ls, win.jd1};
  const method_result q2 = method_table[0].run(two, fallback);
  EXPECT_TRUE(same_result({qmeth(jd_ls, in.orbit).after_perihelion, qmeth(win.jd1, in.orbit).before_perihelion}, q2));
}

// The methods of one orbit start the fallback dates of their node date searches from the
// dates Q and B take the Earth at and then from what the earlier methods gave each
// solution's radiant record: W gets the date the Q- and B-methods wrote.
TEST(MethodRuns, FallbackDatesPassFromMethodToMethod) {
  const earth_window win = year_2000_window();
  const shower_record s = geminids();
  const double jd_ls = jd_of_solar_longitude(s.ls);
  const method_runs runs = run_methods(s.orbit, {jd_ls, jd_ls}, win);
  ASSERT_EQ(runs.completed, method_count);
  EXPECT_FALSE(runs.stop);
  const method_result& b = runs.results[1];
  ASSERT_TRUE(b.after_perihelion.radiant[radiant_field::jd] && b.before_perihelion.radiant[radiant_field::jd]);
  EXPECT_TRUE(same_result(runs.results[2], wmeth(win, s.orbit, {jd_ls, jd_ls})));
  const std::optional<prediction> p = choose_prediction(runs.results);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(method_table[p->row].letter, 'B');
}

}  // namespace
}  // namespace met
