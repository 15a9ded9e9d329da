// The choice of the predicted radiant, the catalogue LS column, the deviation tests and the
// layout of the result table, deviation list and log lines of the radiants program; and the
// resolution of speculatively computed slots against the slots of the previous shower.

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
#include "radiants/method_table.hpp"
#include "radiants/prediction.hpp"
#include "radiants/reports.hpp"
#include "radiants/shower_compute.hpp"
#include "radiants/year_2000_window.hpp"
#include "tests/method_test_support.hpp"

namespace met {
namespace {

constexpr double NONE = NO_SOLUTION;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Six rows whose radiants tell where they came from: solution s of row m holds LS 10*m + s,
// RA 100 + LS, DEC -LS, Vg LS / 10.
std::array<method_outputs, method_count> tagged_rows(const std::array<double, method_count>& d1,
                                                     const std::array<double, method_count>& d2) {
  std::array<method_outputs, method_count> rows{};
  for (std::size_t m = 0; m < method_count; ++m) {
    rows[m].d1 = d1[m];
    rows[m].d2 = d2[m];
    for (int s = 1; s <= 2; ++s) {
      radiant_result& r = s == 1 ? rows[m].res1 : rows[m].res2;
      const double ls = 10.0 * static_cast<double>(m) + s;
      r = radiant_result{{ls, 100 + ls, -ls, ls / 10, 99.0, 2451545.0}};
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
    const prediction p = choose_prediction(rows);
    EXPECT_EQ(p.row, c.row);
    if (c.row < 0) {
      EXPECT_EQ(p.ls, 0.0);
      EXPECT_EQ(p.ra, 0.0);
      EXPECT_EQ(p.dec, 0.0);
      EXPECT_EQ(p.vg, 0.0);
      EXPECT_FALSE(std::signbit(p.ls) || std::signbit(p.ra) || std::signbit(p.dec) || std::signbit(p.vg));
    } else {
      const double ls = 10.0 * c.row + c.solution;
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

  struct {
    const char* name;
    double diff;  // added to every catalogue value
    deviations expected;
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
    const deviations d = find_deviations(s, p, tol);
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
    const deviations d = find_deviations(s, c.p, par);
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
    const deviations d = find_deviations(s, p, par);
    EXPECT_EQ(d.ls, c.line);
    EXPECT_EQ(d.ra, c.line);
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
  EXPECT_EQ(deviation_lines(s, prediction{262.126, 113.0, -32.3, 34.6, 0}, par),
            "IAU No. = 1234  AdNo. = 12   LS_orig = 261.60   LS_rec. = 262.13\n"
            "IAU No. = 1234  AdNo. = 12   RA_orig = 112.90   RA_rec. = 113.00\n"
            "IAU No. = 1234  AdNo. = 12  DEC_orig =  32.30  DEC_rec. = -32.30\n");
  EXPECT_EQ(deviation_lines(s, prediction{261.6, 112.9, 32.3, 34.6, 0}, par), "");
}

TEST(ReportLines, LogLinesOfOneShower) {
  const shower_record s = geminids();
  EXPECT_EQ(progress_line(s), " METEOR SHOWER - IAU No., AdNo. =            4           1\n");
  EXPECT_EQ(log_heading(s), "IAU No. =   4  AdNo. =  1\n");
  approach_result a1{}, a2{};
  a1[ap::dist] = 0.01234;
  a2[ap::dist] = 1111.0;  // no approach within 100 au: too wide for its field
  EXPECT_EQ(moid_line(a1, a2), "   MOID:             0.0123********\n");
  EXPECT_EQ(log_end(), " \n");
  EXPECT_EQ(closing_line(), " Program successfully terminated.\n");

  method_outputs out{};
  out.d1 = 0.0625;
  out.d2 = NO_SOLUTION;  // missing solution 2: its columns show what the slots held (zeros)
  out.eb1 = orbit_elements{{0.15, 0.9, 324.0, 261.5, 23.0}};
  out.res1 = radiant_result{{261.7, 112.5, 32.0, 34.75, 33.5, 2451890.0}};
  EXPECT_EQ(method_block(method_table[1].heading, s, out),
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
            "V_h(calc.):          33.500   0.000\n");
}

TEST(MethodTable, LettersAndHeadingsInRunningOrder) {
  const std::string letters = "QBWAHP";
  ASSERT_EQ(method_count, letters.size());
  for (std::size_t m = 0; m < method_count; ++m) {
    EXPECT_EQ(method_table[m].letter, letters[m]);
    EXPECT_EQ(method_table[m].heading, std::string("   ") + letters[m] + "-method:");
  }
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

// A speculative outcome: after the first method some positions are still unwritten.
TEST(SpeculativeSlots, UnwrittenPositionsTakeThePreviousShowersValues) {
  method_outputs carried{};
  carried.d1 = 0.25;
  carried.d2 = 0.5;
  for (std::size_t j = 0; j < 6; ++j) carried.res1[j] = 1.0 + j, carried.res2[j] = 11.0 + j;
  for (std::size_t j = 0; j < 5; ++j) carried.eb1[j] = 21.0 + j, carried.eb2[j] = 31.0 + j;

  shower_outcome o;
  o.completed = 2;
  o.after[0] = unwritten_slots();
  o.after[0].d1 = 0.75;                   // written by the first method
  o.after[0].res1[rr::ls] = NaN;          // a NaN the method computed is a written value
  o.after[0].d2 = NO_SOLUTION;
  o.after[1] = o.after[0];
  o.after[1].eb2[el::e] = 0.5;
  o.after[2] = unwritten_slots();         // beyond `completed`: left alone

  resolve_outcome(o, carried);
  EXPECT_EQ(o.after[0].d1, 0.75);
  EXPECT_TRUE(std::isnan(o.after[0].res1[rr::ls]));
  EXPECT_EQ(o.after[0].d2, NO_SOLUTION);
  EXPECT_EQ(o.after[0].res1[rr::ra], carried.res1[rr::ra]);
  EXPECT_EQ(o.after[0].res2, carried.res2);
  EXPECT_EQ(o.after[0].eb1, carried.eb1);
  EXPECT_EQ(o.after[0].eb2, carried.eb2);
  EXPECT_EQ(o.after[1].eb2[el::e], 0.5);
  EXPECT_EQ(o.after[1].eb2[el::q], carried.eb2[el::q]);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(o.after[2].d1), UNWRITTEN_BITS);

  EXPECT_EQ(&final_slots(o, carried), &o.after[1]);
  o.completed = 0;
  EXPECT_EQ(&final_slots(o, carried), &carried);
}

void expect_same_slots(const method_outputs& a, const method_outputs& b) {
  EXPECT_EQ(a.res1, b.res1);
  EXPECT_EQ(a.eb1, b.eb1);
  EXPECT_EQ(a.d1, b.d1);
  EXPECT_EQ(a.res2, b.res2);
  EXPECT_EQ(a.eb2, b.eb2);
  EXPECT_EQ(a.d2, b.d2);
}

// An outcome whose methods read the slots before writing them cannot be resolved: it is
// computed again from the slots the previous shower left. Any other outcome is only resolved.
TEST(SpeculativeSlots, SettlingRecomputesOnlyWhenPriorSlotsWereRead) {
  const earth_window win = year_2000_window();
  const shower_record s = geminids();
  method_outputs carried{};
  carried.res1.fill(7.0);
  carried.eb2.fill(3.0);
  carried.d1 = 0.5;
  method_outputs in_order = carried;
  const shower_outcome expected = compute_shower(s, win, in_order);
  ASSERT_EQ(expected.completed, method_count);

  shower_outcome speculative;
  speculative.completed = method_count;
  speculative.after.fill(unwritten_slots());
  speculative.after[0].d1 = 123.0;

  {
    SCOPED_TRACE("prior slots read");
    shower_outcome o = speculative;
    o.read_prior_contents = true;
    method_outputs c = carried;
    settle_outcome(o, s, win, c);
    for (std::size_t m = 0; m < method_count; ++m) expect_same_slots(o.after[m], expected.after[m]);
    expect_same_slots(c, in_order);
  }
  {
    SCOPED_TRACE("no prior slot read");
    shower_outcome o = speculative;
    method_outputs c = carried;
    settle_outcome(o, s, win, c);
    EXPECT_EQ(o.after[0].d1, 123.0);
    expect_same_slots(o.after[1], carried);
    expect_same_slots(c, carried);
  }
}

// Slots equal to the last bit, NaNs included.
bool same_slots(const method_outputs& a, const method_outputs& b) {
  const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return same(a.res1, b.res1) && same(a.eb1, b.eb1) && same(a.d1, b.d1) && same(a.res2, b.res2) &&
         same(a.eb2, b.eb2) && same(a.d2, b.d2) && a.read_prior_contents == b.read_prior_contents;
}

// The wiring of the method table, run through the table itself: every row leaves the slots
// exactly as its method called with the shower's inputs in their documented order does.
// The Geminids' two closest approaches differ and both lie within 100 au, and their date
// from the solar longitude is no end of the window, so a row that calls another method,
// passes another date or exchanges the two approaches leaves other slots (checked below).
TEST(MethodTable, EachRowCallsItsMethodWithTheShowersInputs) {
  const earth_window win = year_2000_window();
  const shower_record s = geminids();
  shower_input in;
  in.eb = s.orbit;
  in.win = &win;
  in.jd_ls = jd_of_solar_longitude(s.ls);
  approach(win, in.eb, in.app1, in.app2);
  ASSERT_LT(in.app1[ap::dist], 100.0);
  ASSERT_LT(in.app2[ap::dist], 100.0);
  ASSERT_NE(in.app1, in.app2);

  using call = std::function<void(method_outputs&)>;
  const struct {
    char letter;
    call direct;
  } rows[] = {
      {'Q', [&](method_outputs& o) { qmeth(in.jd_ls, in.eb, o); }},
      {'B', [&](method_outputs& o) { bmeth(in.jd_ls, in.eb, o); }},
      {'W', [&](method_outputs& o) { wmeth(win, in.eb, o); }},
      {'A', [&](method_outputs& o) { ameth(win, in.eb, o); }},
      {'H', [&](method_outputs& o) { hmeth(win, in.eb, o); }},
      {'P', [&](method_outputs& o) { pmeth(in.app1, in.app2, in.eb, o); }},
  };
  ASSERT_EQ(std::size(rows), method_count);
  const auto outputs_of = [](const call& f) {
    method_outputs o = test_support::prior_slots();
    f(o);
    return o;
  };

  std::vector<method_outputs> expected;
  for (std::size_t m = 0; m < method_count; ++m) {
    SCOPED_TRACE(rows[m].letter);
    EXPECT_EQ(method_table[m].letter, rows[m].letter);
    method_outputs via_table = test_support::prior_slots();
    method_table[m].run(in, via_table);
    expected.push_back(outputs_of(rows[m].direct));
    EXPECT_TRUE(same_slots(via_table, expected.back()));
  }

  // The fixture tells the rows apart, and a miswired row from the right one.
  for (std::size_t m = 0; m < method_count; ++m)
    for (std::size_t n = m + 1; n < method_count; ++n)
      EXPECT_FALSE(same_slots(expected[m], expected[n])) << rows[m].letter << " and " << rows[n].letter;
  const struct {
    const char* name;
    std::size_t row;
    call wrong;
  } miswired[] = {
      {"P with the approaches exchanged", 5, [&](method_outputs& o) { pmeth(in.app2, in.app1, in.eb, o); }},
      {"Q at the start of the window", 0, [&](method_outputs& o) { qmeth(win.jd1, in.eb, o); }},
      {"B at the start of the window", 1, [&](method_outputs& o) { bmeth(win.jd1, in.eb, o); }},
  };
  for (const auto& w : miswired) EXPECT_FALSE(same_slots(outputs_of(w.wrong), expected[w.row])) << w.name;
}

}  // namespace
}  // namespace met
