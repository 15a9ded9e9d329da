// The CSV file and the HTML report of both programs, end to end in scratch directories: the
// CSV read back agrees with the fixed-column files to every printed decimal, the classic
// outputs do not change by a byte, a run ended by a consistency check still writes both
// for the showers before it, and a fault writing them is a file fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "common/program.hpp"
#include "project_version.hpp"
#include "elements/elements.hpp"
#include "radiants/deviations.hpp"
#include "radiants/radiants.hpp"
#include "tests/csv_test_support.hpp"
#include "tests/file_test_support.hpp"
#include "tests/run_support.hpp"

namespace met {
namespace {

namespace fs = std::filesystem;
using test_support::csv_row;
using test_support::parse_csv;
using test_support::printed;
using test_support::read_file;
using test_support::scratch_dir;
using test_support::write_file;
using textio::format_fixed;
using textio::format_int;

// Splits at newlines and keeps empty lines, which the index arithmetic below counts on, since
// blank lines separate showers in the table. The newline that ends the text adds no empty element,
// so a table of n showers yields exactly 2 + 3n lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes label and value lines in turn, with one tolerance shared by all four quantities. The log
// switch is set to 1 because the tests below read debug.d; without the log they would have nothing
// to compare the per-method columns with.
std::string radiants_parameters_text(const std::string& tolerance) {
  std::ostringstream p;
  p << "Catalogue\nshowers.cat\nTable\nradiants.tab\nDeviations\nradiants.dev\n";
  for (const char* q : {"LS", "RA", "DEC", "Vg"}) p << "Tolerance of " << q << "\n" << tolerance << "\n";
  p << "Log switch\n1\n";
  return p.str();
}

// Result of a run made inside the test process. The tests of the built programs use
// test_support::run_result instead, which is why they spell out the qualifier. The status starts
// at -1, a value that none of the tests expects.
struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

run_result run_radiants_in(const fs::path& dir, const run_settings& settings, const extra_request& extras) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run_result r;
  r.status = run_guarded("radiants", [&] { test_support::run_radiants(settings, extras); });
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  fs::current_path(here);
  return r;
}

const extra_request both{"showers.csv", "report.html", std::nullopt};

// The thirteen example showers, then a shower never within 100 au of the Earth (no method
// has a solution, no closest approach), a parabola whose Q-method lacks solution 1, and
// four showers of the published list whose values lie on either side of 0/360: LS (IAU
// 108), the node and the argument of perihelion (IAU 128), RA (IAU 505), and one near the
// south celestial pole (IAU 657).
std::string varied_catalogue() {
  return read_file(fs::path(MET_SOURCE_DIR) / "examples" / "showers.cat") +
         "902 2 100.0 50.0 10.0 20.0 1e300 0.5 100.0 200.0 10.0 0\n"
         "901 1 261.6 112.9 32.3 34.6 0.141 1.0 0 261.6 23.5 0\n"
         "108 1 358.7 50.3 -80.8 32.1 0.98 0.53 347 178.7 55.3 303\n"
         "128 0 359.7 338.7 -7.7 33.2 0.18 0.89 42 359.7 1.8 349\n"
         "505 2 151.8 361.4 -6.5 38.5 0.1 0.955 147.9 331.8 20 1100\n"
         "657 1 27.3 267.3 -29.6 63.2 0.399 0.928 128.2 199.5 164.3 1359\n";
}

// Oracles written apart from the programs: the difference of two angles as the deviation
// list takes them (the short way round only for a value within 90 deg above 0 against one
// within 90 deg below 360), the difference the short way round, and the great-circle angle
// by the haversine formula.
double across_zero(double cat, double pred) {
  if (cat > 270 && pred < 90) return pred - (cat - 360);
  if (cat < 90 && pred > 270) return pred - (cat + 360);
  return pred - cat;
}

double short_way(double d) {
  d = std::fmod(d + 180, 360);
  if (d < 0) d += 360;
  return d - 180;
}

double haversine_deg(double ra1, double dec1, double ra2, double dec2) {
  const double r = 3.141592653589793 / 180;
  const double a = std::pow(std::sin((dec2 - dec1) * r / 2), 2) +
                   std::cos(dec1 * r) * std::cos(dec2 * r) * std::pow(std::sin((ra2 - ra1) * r / 2), 2);
  return 2 * std::asin(std::sqrt(a)) / r;
}

double value(const csv_row& r, const std::string& key) { return std::stod(r.at(key)); }

// A number printed in a fixed-column line; NaN where the field shows asterisks (too wide
// for it) or is not a number.
double printed_at(const std::string& line, std::size_t pos, std::size_t width) {
  const std::string field = line.substr(pos, width);
  char* end = nullptr;
  const double v = std::strtod(field.c_str(), &end);
  return end == field.c_str() || field.find('*') != std::string::npos ? std::nan("") : v;
}

struct radiants_tolerances {
  double ls, ra, dec, vg;
};

// The code, name, status and parent a record's CSV columns must show, by the record's
// position in the catalogue (its "line"); a record not in the map shows none.
using identities = std::map<std::string, std::array<std::string, 4>>;

void check_identity(const csv_row& r, const identities& ids) {
  const auto found = ids.find(r.at("line"));
  const std::array<std::string, 4> expected = found != ids.end() ? found->second : std::array<std::string, 4>{};
  std::size_t k = 0;
  for (const char* key : {"code", "name", "status", "parent"}) EXPECT_EQ(r.at(key), expected[k++]) << key;
}

// The published list read apart from the programs: its lines split at '|' and trimmed, the
// code, name, status and parent (fields 3, 4, 6 and 22) by LP, IAU and AdNo (fields 0 to 2).
std::map<std::string, std::array<std::string, 4>> list_by_keys(const std::string& list_text) {
  const auto trim = [](std::string f) {
    const std::size_t a = f.find_first_not_of(" \t\r"), b = f.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : f.substr(a, b - a + 1);
  };
  std::map<std::string, std::array<std::string, 4>> by_keys;
  std::istringstream in(list_text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '|');) f.push_back(trim(field));
    if (line.back() == '|') f.push_back("");
    if (f.size() != 26) continue;
    by_keys.try_emplace(f[1] + " " + f[2] + " " + f[0], std::array<std::string, 4>{f[3], f[4], f[6], f[22]});
  }
  return by_keys;
}

// The identities a run with the list must show: the list's, for every record whose IAU, AdNo
// and LP it has.
identities expected_identities(const std::vector<csv_row>& rows, const std::string& list_text) {
  const std::map<std::string, std::array<std::string, 4>> by_keys = list_by_keys(list_text);
  identities ids;
  for (const csv_row& r : rows) {
    const auto found = by_keys.find(r.at("iau") + " " + r.at("adno") + " " + r.at("lp"));
    if (found != by_keys.end()) ids[r.at("line")] = found->second;
  }
  return ids;
}

// Checks one shower's CSV record against its two table lines, its deviation lines (taken
// from the front of dev) and its block of the log: the values the files print, and every
// derived column against the printed values it is derived from (to the printed decimals).
void check_radiants_record(const csv_row& r, const std::string& cat_line, const std::string& pred_line,
                           std::vector<std::string>& dev, const std::vector<std::string>& log,
                           const radiants_tolerances& tol, const identities& ids) {
  SCOPED_TRACE("line " + r.at("line") + ", IAU " + r.at("iau") + " " + r.at("adno"));
  EXPECT_EQ(r.at("#fields"), std::to_string(36 + 60));
  check_identity(r, ids);
  const bool predicted = r.at("method") != "-";
  EXPECT_EQ(r.at("solution").empty(), !predicted);
  EXPECT_EQ(cat_line.substr(0, 14), format_int(std::stoi(r.at("line")), 5) + format_int(std::stoi(r.at("iau")), 6) +
                                         format_int(std::stoi(r.at("adno")), 3));
  // The table's LS column is the node (or the descending node) chosen against the prediction.
  const double ls_pred = predicted ? value(r, "ls_pred") : 0.0;
  EXPECT_EQ(cat_line.substr(14, 9), format_fixed(catalogue_line_ls(value(r, "node"), ls_pred), 9, 3));
  EXPECT_EQ(cat_line.substr(23, 9), printed(r.at("ra"), 9, 3));
  EXPECT_EQ(cat_line.substr(32, 9), printed(r.at("dec"), 9, 3));
  EXPECT_EQ(cat_line.substr(41, 8), printed(r.at("vg"), 8, 3));
  EXPECT_EQ(pred_line.substr(14, 9), printed(r.at("ls_pred"), 9, 3));
  EXPECT_EQ(pred_line.substr(23, 9), printed(r.at("ra_pred"), 9, 3));
  EXPECT_EQ(pred_line.substr(32, 9), printed(r.at("dec_pred"), 9, 3));
  EXPECT_EQ(pred_line.substr(41, 8), printed(r.at("vg_pred"), 8, 3));
  EXPECT_EQ(pred_line.substr(52, 1), r.at("method"));
  if (predicted) {
    // The deviations, the RA difference the short way round and the separation from the
    // printed prediction (3 decimals: within 5e-4 of the value) and the catalogue values.
    const double ls_p = printed_at(pred_line, 14, 9), ra_p = printed_at(pred_line, 23, 9);
    const double dec_p = printed_at(pred_line, 32, 9), vg_p = printed_at(pred_line, 41, 8);
    // A value too wide for its column (asterisks) is left out.
    const auto near = [](double actual, double expected, double within, const char* what) {
      if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, within) << what;
      }
    };
    near(value(r, "dls"), across_zero(value(r, "ls"), ls_p), 6e-4, "dls");
    near(value(r, "dra"), across_zero(value(r, "ra"), ra_p), 6e-4, "dra");
    near(value(r, "ddec"), dec_p - value(r, "dec"), 6e-4, "ddec");
    near(value(r, "dvg"), vg_p - value(r, "vg"), 6e-4, "dvg");
    const double dra_short = short_way(ra_p - value(r, "ra"));
    if (std::abs(std::abs(dra_short) - 180) > 1e-3) near(value(r, "dra_reduced"), dra_short, 6e-4, "dra_reduced");
    near(value(r, "sep"), haversine_deg(printed_at(cat_line, 23, 9), printed_at(cat_line, 32, 9), ra_p, dec_p), 2e-3,
         "sep");
    // The flags are the deviations beyond their tolerances.
    EXPECT_EQ(r.at("out_ls") == "1", std::abs(value(r, "dls")) > tol.ls);
    EXPECT_EQ(r.at("out_ra") == "1", std::abs(value(r, "dra")) > tol.ra);
    EXPECT_EQ(r.at("out_dec") == "1", std::abs(value(r, "ddec")) > tol.dec);
    EXPECT_EQ(r.at("out_vg") == "1", std::abs(value(r, "dvg")) > tol.vg);
  } else {
    for (const char* k : {"ls_pred", "d_pred", "dls", "dra", "ddec", "dvg", "dra_reduced", "sep"}) EXPECT_EQ(r.at(k), "") << k;
  }

  // Deviation lines: one per flag, in the order LS, RA, DEC, Vg, with both values; the
  // deviation in the CSV is the difference of the two printed (2 or 3 decimals).
  struct quantity {
    const char* flag;
    const char* cat;
    const char* pred;
    const char* diff;
    int w, d;
  };
  for (const quantity& q : {quantity{"out_ls", "ls", "ls_pred", "dls", 7, 2}, quantity{"out_ra", "ra", "ra_pred", "dra", 7, 2},
                            quantity{"out_dec", "dec", "dec_pred", "ddec", 7, 2},
                            quantity{"out_vg", "vg", "vg_pred", "dvg", 7, 3}}) {
    ASSERT_TRUE(r.at(q.flag) == "0" || r.at(q.flag) == "1");
    if (r.at(q.flag) == "0") continue;
    ASSERT_FALSE(dev.empty()) << q.flag;
    const std::string line = dev.front();
    dev.erase(dev.begin());
    EXPECT_EQ(line.substr(0, 15), "IAU No. =" + format_int(std::stoi(r.at("iau")), 5) + " ") << line;
    EXPECT_EQ(line.substr(38, 7), printed(r.at(q.cat), q.w, q.d)) << line;
    EXPECT_EQ(line.substr(57, 7), printed(r.at(q.pred), q.w, q.d)) << line;
    if (predicted && !std::isnan(printed_at(line, 38, 7)) && !std::isnan(printed_at(line, 57, 7))) {
      const double orig = printed_at(line, 38, 7), rec = printed_at(line, 57, 7);
      const double d = std::string(q.diff) == "dls" || std::string(q.diff) == "dra" ? across_zero(orig, rec) : rec - orig;
      EXPECT_NEAR(value(r, q.diff), d, q.d == 2 ? 0.011 : 0.0011) << line;
    }
  }

  // Log: the MOID line, then per method its two change measures and radiants.
  ASSERT_GE(log.size(), 2u + 6 * 12);
  EXPECT_EQ(log[1].substr(19, 8), printed(r.at("moid1"), 8, 4, 1111.0));
  EXPECT_EQ(log[1].substr(27, 8), printed(r.at("moid2"), 8, 4, 1111.0));
  const std::string letters = "QBWAHP";
  if (predicted) {
    // The prediction is the chosen method's solution as the log shows it: its change
    // measure in the column of that solution, and its radiant there; no solution of any
    // method shows a smaller change measure.
    const std::size_t m = letters.find(r.at("method"));
    ASSERT_NE(m, std::string::npos) << r.at("method");
    ASSERT_TRUE(r.at("solution") == "1" || r.at("solution") == "2") << r.at("solution");
    const std::size_t b = 2 + 12 * m, col = r.at("solution") == "1" ? 19 : 27;
    EXPECT_EQ(log[b + 1].substr(col, 8), printed(r.at("d_pred"), 8, 3)) << "d_pred";
    EXPECT_EQ(log[b + 7].substr(col, 8), printed(r.at("ls_pred"), 8, 3)) << "ls_pred";
    EXPECT_EQ(log[b + 8].substr(col, 8), printed(r.at("ra_pred"), 8, 3)) << "ra_pred";
    EXPECT_EQ(log[b + 9].substr(col, 8), printed(r.at("dec_pred"), 8, 3)) << "dec_pred";
    EXPECT_EQ(log[b + 10].substr(col, 8), printed(r.at("vg_pred"), 8, 3)) << "vg_pred";
    const std::string chosen = r.at("method") + r.at("solution") + "_";
    for (const char* q : {"d", "ls", "ra", "dec", "vg"}) {
      EXPECT_EQ(r.at(chosen + q), r.at(std::string(q) + "_pred")) << chosen << q;
    }
    for (const char letter : letters) {
      for (const char* sol : {"1", "2"}) {
        const std::string d = r.at(std::string(1, letter) + sol + "_d");
        if (!d.empty()) {
          EXPECT_LE(std::stod(r.at("d_pred")), std::stod(d)) << letter << sol;
        }
      }
    }
  }
  for (std::size_t m = 0; m < letters.size(); ++m) {
    const std::size_t b = 2 + 12 * m;
    for (int s = 1; s <= 2; ++s) {
      const std::string p = std::string(1, letters[m]) + std::to_string(s) + "_";
      if (r.at(p + "d").empty()) {
        for (const char* q : {"ls", "ra", "dec", "vg"}) EXPECT_EQ(r.at(p + q), "") << p << q;
        continue;
      }
      const std::size_t col = s == 1 ? 19 : 27;
      EXPECT_EQ(log[b + 1].substr(col, 8), printed(r.at(p + "d"), 8, 3)) << p;
      EXPECT_EQ(log[b + 7].substr(col, 8), printed(r.at(p + "ls"), 8, 3)) << p;
      EXPECT_EQ(log[b + 8].substr(col, 8), printed(r.at(p + "ra"), 8, 3)) << p;
      EXPECT_EQ(log[b + 9].substr(col, 8), printed(r.at(p + "dec"), 8, 3)) << p;
      EXPECT_EQ(log[b + 10].substr(col, 8), printed(r.at(p + "vg"), 8, 3)) << p;
    }
  }
}

// Checks the CSV file of a radiants run in dir against its table, deviation list and log;
// returns the records.
std::vector<csv_row> check_radiants_csv(const fs::path& dir, const std::string& csv_file, const radiants_tolerances& tol,
                                        const identities& ids = {}) {
  const std::vector<csv_row> rows = parse_csv(read_file(dir / csv_file));
  const std::vector<std::string> table = lines_of(read_file(dir / "radiants.tab"));
  std::vector<std::string> dev = lines_of(read_file(dir / "radiants.dev"));
  const std::vector<std::string> log = lines_of(read_file(dir / "debug.d"));
  constexpr std::size_t shower_log_lines = 2 + 6 * 12 + 1;
  EXPECT_EQ(table.size(), 2 + 3 * rows.size());
  EXPECT_EQ(log.size(), shower_log_lines * rows.size());
  if (table.size() != 2 + 3 * rows.size() || log.size() != shower_log_lines * rows.size()) return rows;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].at("line"), std::to_string(k + 1));
    const std::vector<std::string> block(log.begin() + static_cast<long>(k * shower_log_lines),
                                         log.begin() + static_cast<long>((k + 1) * shower_log_lines));
    check_radiants_record(rows[k], table[2 + 3 * k], table[3 + 3 * k], dev, block, tol, ids);
  }
  EXPECT_TRUE(dev.empty()) << dev.size() << " deviation lines left over";
  return rows;
}

TEST(RadiantsExtras, CsvAgreesWithTableDeviationListAndLogToThePrintedDecimals) {
  scratch_dir plain("extras_plain");
  scratch_dir with("extras_with");
  for (const fs::path& d : {plain.path, with.path}) {
    write_file(d / "inparams.rad", radiants_parameters_text("1.0"));
    write_file(d / "showers.cat", varied_catalogue());
  }
  const run_result a = run_radiants_in(plain.path, run_settings{1, 32}, {});
  const run_result b = run_radiants_in(with.path, run_settings{1, 32}, both);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // The classic outputs do not change by a byte.
  EXPECT_EQ(a.out, b.out);
  for (const char* f : {"radiants.tab", "radiants.dev", "debug.d"}) EXPECT_EQ(read_file(plain.path / f), read_file(with.path / f)) << f;

  const std::vector<csv_row> rows = check_radiants_csv(with.path, "showers.csv", {1.0, 1.0, 1.0, 1.0});
  ASSERT_EQ(rows.size(), 19u);
  // The shower without a solution, and the closest approach not found within 100 au.
  EXPECT_EQ(rows[13].at("method"), "-");
  EXPECT_EQ(rows[13].at("moid1"), "");
  EXPECT_EQ(rows[14].at("Q1_d"), "");
  // LS and RA across 0/360: IAU 108 (LS 358.7 predicted near 0.6), IAU 505 (RA 361.4
  // predicted near 1.0).
  EXPECT_EQ(rows[15].at("iau"), "108");
  EXPECT_LT(std::abs(value(rows[15], "dls")), 5.0);
  EXPECT_EQ(rows[17].at("iau"), "505");
  EXPECT_LT(std::abs(value(rows[17], "dra")), 5.0);

  const std::string html = read_file(with.path / "report.html");
  EXPECT_NE(html.find("<dd>19</dd>"), std::string::npos);
  EXPECT_EQ(html.find("id=\"incomplete\""), std::string::npos);
}

// The third of four showers fails. The two before it must reach both extra files, and the valid
// one after it must not, whether the run is serial or computes ahead.
TEST(RadiantsExtras, ConsistencyStopWritesTheShowersBeforeIt) {
  scratch_dir dir("extras_stop");
  write_file(dir.path / "inparams.rad", radiants_parameters_text("5.0"));
  write_file(dir.path / "showers.cat",
             "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"
             "902 2 100.0 50.0 10.0 20.0 1e300 0.5 100.0 200.0 10.0 0\n"
             "9 11 261.6 112.9 32.3 34.6 0 0.898 324.2 261.6 23.5 0\n"  // q = 0: a consistency check fails
             "10 1 283.2 230.2 49.2 41.2 0.98 0.685 172.5 283.2 72.0 0\n");
  const run_result serial = run_radiants_in(dir.path, run_settings{1, 32}, both);
  EXPECT_EQ(serial.status, 1);
  // Kept in memory because the second run below writes to the same names in the same directory.
  const std::string csv = read_file(dir.path / "showers.csv");
  const std::string html = read_file(dir.path / "report.html");
  const std::vector<csv_row> rows = parse_csv(csv);
  // The shower without any solution counts as finished: having no prediction is a result, not a
  // stop.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("iau"), "4");
  EXPECT_EQ(rows[1].at("iau"), "902");
  EXPECT_NE(html.find("id=\"incomplete\""), std::string::npos);
  EXPECT_NE(html.find("this report holds the 2 showers before it"), std::string::npos);
  EXPECT_NE(html.find("ERROR IN SUBROUTINE"), std::string::npos);
  EXPECT_NE(html.find("<dd>2 (incomplete run)</dd>"), std::string::npos);

  // Showers computed ahead on worker threads change nothing.
  const run_result parallel = run_radiants_in(dir.path, run_settings{3, 1}, both);
  // The settings {3, 1} may let the valid fourth shower be computed before the stop is met; the
  // files and the standard output must still end where the serial run ends.
  EXPECT_EQ(parallel.status, 1);
  EXPECT_EQ(parallel.out, serial.out);
  EXPECT_EQ(read_file(dir.path / "showers.csv"), csv);
}

TEST(RadiantsExtras, FaultsWritingThemAreFileFaults) {
  struct row {
    const char* what;
    extra_request extras;
    const char* message;
  };
  for (const row& r : {row{"CSV in a missing directory", {"missing/out.csv", std::nullopt, std::nullopt}, "radiants: missing/out.csv: "},
                       row{"report in a missing directory", {std::nullopt, "missing/r.html", std::nullopt}, "radiants: missing/r.html: "},
                       row{"CSV over the result table", {"radiants.tab", std::nullopt, std::nullopt}, "radiants.tab"},
                       row{"CSV and report on one file", {"same.out", "same.out", std::nullopt}, "same.out"},
                       row{"report on a full disk", {std::nullopt, "/dev/full", std::nullopt}, "radiants: /dev/full: "}}) {
    SCOPED_TRACE(r.what);
    scratch_dir dir("extras_fault");
    write_file(dir.path / "inparams.rad", radiants_parameters_text("5.0"));
    write_file(dir.path / "showers.cat", "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n");
    const run_result res = run_radiants_in(dir.path, run_settings{1, 32}, r.extras);
    EXPECT_EQ(res.status, 2);
    EXPECT_TRUE(res.err.starts_with("radiants: ")) << res.err;
    EXPECT_NE(res.err.find(r.message), std::string::npos) << res.err;
    EXPECT_EQ(std::count(res.err.begin(), res.err.end(), '\n'), 1) << res.err;
    EXPECT_EQ(res.out.find("terminated"), std::string::npos);
  }
}

run_result run_elements_in(const fs::path& dir, const extra_request& extras) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run_result r;
  r.status = run_guarded("elements", [&] { test_support::run_elements("inparams.ele", extras); });
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  fs::current_path(here);
  return r;
}

// Tight tolerances, so that most showers have deviation lines.
const std::string elements_parameters_text =
    "Catalogue\nshowers.cat\nTable\nelements.tab\nDeviations\nelements.dev\n"
    "q\n0.01\ne\n0.005\nperi\n0.5\nnode\n0.2\ni\n0.3\n";

// Checks the CSV file of an elements run in dir against its table and deviation list: the
// values the files print, and every derived column against the printed values it is derived
// from; returns the records. tol: q, e, peri, node, incl.
std::vector<csv_row> check_elements_csv(const fs::path& dir, const std::string& csv_file, const std::array<double, 5>& tol,
                                        const identities& ids = {}) {
  const std::vector<csv_row> rows = parse_csv(read_file(dir / csv_file));
  const std::vector<std::string> table = lines_of(read_file(dir / "elements.tab"));
  std::vector<std::string> dev = lines_of(read_file(dir / "elements.dev"));
  EXPECT_EQ(table.size(), 2 + 3 * rows.size());
  if (table.size() != 2 + 3 * rows.size()) return rows;
  // Element columns of both table lines: q and e in f9.5, the angles in f9.3.
  const std::vector<std::pair<std::string, int>> elements = {{"q", 5}, {"e", 5}, {"peri", 3}, {"node", 3}, {"incl", 3}};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const csv_row& r = rows[k];
    SCOPED_TRACE("line " + r.at("line") + ", IAU " + r.at("iau") + " " + r.at("adno"));
    EXPECT_EQ(r.at("#fields"), "34");
    check_identity(r, ids);
    const std::string& cat = table[2 + 3 * k];
    const std::string& rec = table[3 + 3 * k];
    EXPECT_EQ(cat.substr(0, 14), format_int(static_cast<std::int32_t>(k + 1), 5) + format_int(std::stoi(r.at("iau")), 6) +
                                     format_int(std::stoi(r.at("adno")), 3));
    for (std::size_t j = 0; j < elements.size(); ++j) {
      const auto& [key, d] = elements[j];
      EXPECT_EQ(cat.substr(14 + 9 * j, 9), printed(r.at(key), 9, d)) << key;
      EXPECT_EQ(rec.substr(14 + 9 * j, 9), printed(r.at(key + "_rec"), 9, d)) << key;
      // The difference from the printed computed value, to its printed decimals; NaN where
      // the table prints asterisks or NaN.
      const double printed_rec = printed_at(rec, 14 + 9 * j, 9);
      if (std::isnan(printed_rec)) continue;
      const double half_unit = d == 5 ? 6e-6 : 6e-4;
      const double diff = printed_rec - value(r, key);
      EXPECT_NEAR(value(r, "d" + key), diff, half_unit) << key;
      EXPECT_EQ(r.at("out_" + key) == "1", std::abs(value(r, "d" + key)) > tol[j]) << key;
      if (key == "peri" || key == "node") {
        const double reduced = short_way(diff);
        if (std::abs(std::abs(reduced) - 180) > 1e-3) {
          EXPECT_NEAR(value(r, "d" + key + "_reduced"), reduced, half_unit) << key;
        }
      }
    }
    // Deviation lines in the order q, e, i, arg, node; the difference in the CSV is that of
    // the two printed values, angles as plain numbers.
    for (const auto& [key, label, d] : {std::tuple{"q", "    q_orig =", 3}, std::tuple{"e", "    e_orig =", 3},
                                        std::tuple{"incl", "    i_orig =", 1}, std::tuple{"peri", "  arg_orig =", 1},
                                        std::tuple{"node", "  nod_orig =", 1}}) {
      const std::string flag = r.at(std::string("out_") + key);
      EXPECT_TRUE(flag == "0" || flag == "1");
      if (flag != "1") continue;
      if (dev.empty()) {
        ADD_FAILURE() << "no deviation line for " << key;
        continue;
      }
      const std::string line = dev.front();
      dev.erase(dev.begin());
      EXPECT_EQ(line.substr(0, 14), "IAU No. =" + format_int(std::stoi(r.at("iau")), 5)) << line;
      EXPECT_EQ(line.substr(25, 12), label) << line;
      EXPECT_EQ(line.substr(37, 6), printed(r.at(key), 6, d)) << line;
      EXPECT_EQ(line.substr(55, 6), printed(r.at(std::string(key) + "_rec"), 6, d)) << line;
      if (!std::isnan(printed_at(line, 55, 6)) && !std::isnan(printed_at(line, 37, 6))) {
        EXPECT_NEAR(value(r, std::string("d") + key), printed_at(line, 55, 6) - printed_at(line, 37, 6), d == 3 ? 0.0011 : 0.11)
            << line;
      }
    }
  }
  EXPECT_TRUE(dev.empty()) << dev.size() << " deviation lines left over";
  return rows;
}

TEST(ElementsExtras, CsvAgreesWithTableAndDeviationListToThePrintedDecimals) {
  scratch_dir plain("extras_ele_plain");
  scratch_dir with("extras_ele_with");
  for (const fs::path& d : {plain.path, with.path}) {
    write_file(d / "inparams.ele", elements_parameters_text);
    write_file(d / "showers.cat", varied_catalogue());
  }
  const run_result a = run_elements_in(plain.path, {});
  const run_result b = run_elements_in(with.path, both);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  for (const char* f : {"elements.tab", "elements.dev"}) EXPECT_EQ(read_file(plain.path / f), read_file(with.path / f)) << f;

  const std::vector<csv_row> rows = check_elements_csv(with.path, "showers.csv", {0.01, 0.005, 0.5, 0.2, 0.3});
  ASSERT_EQ(rows.size(), 19u);
  // The node of IAU 128 across 0/360: listed, -358.13 as the deviation list compares it, 1.87
  // the short way round.
  EXPECT_EQ(rows[16].at("iau"), "128");
  EXPECT_EQ(rows[16].at("out_node"), "1");
  EXPECT_NEAR(value(rows[16], "dnode"), -358.13, 0.01);
  EXPECT_NEAR(value(rows[16], "dnode_reduced"), 1.87, 0.01);
  const std::string html = read_file(with.path / "report.html");
  EXPECT_NE(html.find("<dd>19</dd>"), std::string::npos);
  EXPECT_EQ(html.find("id=\"incomplete\""), std::string::npos);
}

// The middle one of three showers stops the run, so exactly one record may be left in the CSV,
// although the third shower is valid.
TEST(ElementsExtras, ConsistencyStopWritesTheShowersBeforeIt) {
  scratch_dir dir("extras_ele_stop");
  write_file(dir.path / "inparams.ele", elements_parameters_text);
  // The second radiant gives a near-parabolic orbit whose true anomaly cannot be computed.
  write_file(dir.path / "showers.cat",
             "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"
             "99 0 200 287.13256809586602 -22.504961383946284 12.335783944623955 1 1 0 20 0 0\n"
             "13 2 235 153.6 22.1 70.26 0.984 0.904 172.4 235 162.1 0\n");
  const run_result r = run_elements_in(dir.path, both);
  EXPECT_EQ(r.status, 1);
  const std::vector<csv_row> rows = parse_csv(read_file(dir.path / "showers.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("iau"), "4");
  const std::string html = read_file(dir.path / "report.html");
  // With a single shower the sentence uses the singular; the radiants test covers the plural.
  EXPECT_NE(html.find("this report holds the 1 shower before it"), std::string::npos);
  EXPECT_NE(html.find("ERROR IN ELEMS; CF0"), std::string::npos);
}

TEST(ElementsExtras, FaultsWritingThemAreFileFaults) {
  for (const extra_request& extras :
       {extra_request{"/dev/full", std::nullopt, std::nullopt}, extra_request{std::nullopt, "elements.dev", std::nullopt}}) {
    scratch_dir dir("extras_ele_fault");
    write_file(dir.path / "inparams.ele", elements_parameters_text);
    write_file(dir.path / "showers.cat", "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n");
    const run_result r = run_elements_in(dir.path, extras);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with("elements: ")) << r.err;
    EXPECT_NE(r.err.find(extras.csv_file ? "/dev/full" : "elements.dev"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("terminated"), std::string::npos);
  }
}

// The whole published list, imported by mdc-import and run by both programs with --csv: every
// record agrees with the tables, deviation lists and log, the showers whose values lie on
// either side of 0/360 included (LS of IAU 108, 118, 657, 792; the node of IAU 128). With
// the list given (--list), every record is named by its solution of the list, as the list
// read apart from the programs gives it, in the CSV files and the reports, and nothing else
// changes: the classic outputs and every other CSV column are as without it.
TEST(PublishedList, CsvAgreesWithTablesDeviationListsAndLog) {
  using test_support::program;
  scratch_dir dir("extras_published");
  const fs::path mdc = fs::path(MET_SOURCE_DIR) / "examples" / "mdc";
  fs::copy_file(mdc / "streamfulldata.csv", dir.path / "streamfulldata.csv");
  fs::copy_file(mdc / "inparams.rad", dir.path / "inparams.rad");
  fs::copy_file(mdc / "inparams.ele", dir.path / "inparams.ele");
  const test_support::run_result imported =
      test_support::run_executable(MET_MDC_IMPORT_EXE, dir.path, {"streamfulldata.csv", "-o", "mdc.cat"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto run = [&](program p, const std::vector<std::string>& args) {
    const test_support::run_result res = test_support::run_executable(test_support::executable(p), dir.path, args);
    EXPECT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.err, "");  // every record is in the list
    return res.out;
  };
  const std::vector<std::string> classic_r = {"radiants.tab", "radiants.dev", "debug.d"};
  const std::vector<std::string> classic_e = {"elements.tab", "elements.dev"};
  const auto outputs = [&](const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    for (const std::string& n : names) texts.push_back(read_file(dir.path / n));
    return texts;
  };
  // Without the list, then with it.
  const std::string out_r = run(program::radiants, {"--csv", "r.csv"});
  const std::vector<std::string> plain_r = outputs(classic_r);
  const std::string out_e = run(program::elements, {"--csv", "e.csv"});
  const std::vector<std::string> plain_e = outputs(classic_e);
  EXPECT_EQ(run(program::radiants, {"--csv", "rl.csv", "--list", "streamfulldata.csv", "--report", "r.html"}), out_r);
  EXPECT_EQ(outputs(classic_r), plain_r);
  EXPECT_EQ(run(program::elements, {"--list=streamfulldata.csv", "--csv", "el.csv", "--report", "e.html"}), out_e);
  EXPECT_EQ(outputs(classic_e), plain_e);

  const std::vector<csv_row> r = check_radiants_csv(dir.path, "r.csv", {0.5, 1.5, 1.0, 2.0});
  ASSERT_EQ(r.size(), 1325u);
  std::size_t across = 0;
  for (const csv_row& row : r) {
    if (row.at("method") == "-") continue;
    const double ls = value(row, "ls"), ls_pred = value(row, "ls_pred");
    if ((ls > 270 && ls_pred < 90) || (ls < 90 && ls_pred > 270)) {
      ++across;
      EXPECT_LT(std::abs(value(row, "dls")), 90) << "IAU " << row.at("iau");
    }
  }
  EXPECT_GE(across, 5u);

  const std::vector<csv_row> e = check_elements_csv(dir.path, "e.csv", {0.05, 0.05, 5, 2, 2});
  ASSERT_EQ(e.size(), 1325u);
  const auto iau128 = std::find_if(e.begin(), e.end(), [](const csv_row& row) { return row.at("iau") == "128"; });
  ASSERT_NE(iau128, e.end());
  EXPECT_EQ(iau128->at("out_node"), "1");
  EXPECT_NEAR(value(*iau128, "dnode_reduced"), 1.87, 0.01);

  // With the list: all 1,325 named, and the other columns as they were.
  const std::string list_text = read_file(dir.path / "streamfulldata.csv");
  const identities ids = expected_identities(r, list_text);
  EXPECT_EQ(ids.size(), 1325u);
  const std::vector<csv_row> rl = check_radiants_csv(dir.path, "rl.csv", {0.5, 1.5, 1.0, 2.0}, ids);
  const std::vector<csv_row> el = check_elements_csv(dir.path, "el.csv", {0.05, 0.05, 5, 2, 2}, ids);
  const auto without_identity = [](std::vector<csv_row> rows) {
    for (csv_row& row : rows)
      for (const char* key : {"code", "name", "status", "parent"}) row.erase(key);
    return rows;
  };
  EXPECT_EQ(without_identity(rl), without_identity(r));
  EXPECT_EQ(without_identity(el), without_identity(e));
  const auto gem = std::find_if(rl.begin(), rl.end(), [](const csv_row& row) { return row.at("iau") == "4"; });
  ASSERT_NE(gem, rl.end());
  EXPECT_EQ(gem->at("code"), "GEM");
  EXPECT_EQ(gem->at("name"), "Geminids");

  // The reports hold the same names in their data, one row per record, and say where the
  // names come from.
  for (const char* report : {"r.html", "e.html"}) {
    SCOPED_TRACE(report);
    const std::string html = read_file(dir.path / report);
    EXPECT_NE(html.find("<dt>shower names from</dt><dd>streamfulldata.csv (1325 of 1325 showers found there)</dd>"),
              std::string::npos);
    std::size_t plain_names = 0;
    for (const csv_row& row : rl) {
      const std::array<std::string, 4>& id = ids.at(row.at("line"));
      if (std::any_of(id.begin(), id.end(),
                      [](const std::string& t) { return t.find_first_of("\"\\<>&") != std::string::npos; }))
        continue;
      ++plain_names;
      // An empty text is a value that does not exist.
      std::string start = "\n[" + row.at("line") + "," + row.at("iau") + "," + row.at("adno") + ",";
      for (const std::string& t : id) start += t.empty() ? "null," : "\"" + t + "\",";
      EXPECT_NE(html.find(start), std::string::npos) << start;
    }
    EXPECT_GT(plain_names, 1000u);
  }
}

// The list joined to a small catalogue: a record is named only by the solution with its
// IAU, AdNo and LP (IAU 657 AdNo 1 has another LP in this list); each record that no
// solution names is warned of once, in catalogue order, and shows no name.
TEST(ListGiven, NamesTheRecordsItHasAndWarnsOfTheOthers) {
  // Four solutions of the published list: LP 303, 349 and 1100, and 1359 given another LP.
  std::string list;
  {
    std::istringstream in(read_file(fs::path(MET_SOURCE_DIR) / "examples" / "mdc" / "streamfulldata.csv"));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (n == 303 || n == 349 || n == 1100) list += line + "\n";
      if (n == 1359) list += "1360" + line.substr(line.find('|')) + "\n";
    }
  }
  const identities ids = expected_identities(parse_csv("line,iau,adno,lp\n16,108,1,303\n17,128,0,349\n18,505,2,1100\n"
                                                       "19,657,1,1359\n"),
                                             list);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.at("16")[0], "BTU");
  EXPECT_EQ(ids.at("17")[1], "Daytime kappa Aquariids");
  EXPECT_EQ(ids.at("18")[0], "AIC");

  for (const test_support::program p : {test_support::program::radiants, test_support::program::elements}) {
    const bool radiants = p == test_support::program::radiants;
    SCOPED_TRACE(radiants ? "radiants" : "elements");
    scratch_dir dir("extras_list_given");
    write_file(dir.path / "showers.cat", varied_catalogue());
    write_file(dir.path / "list.csv", list);
    write_file(dir.path / "inparams.rad", radiants_parameters_text("1.0"));
    write_file(dir.path / "inparams.ele", elements_parameters_text);
    const test_support::run_result res = test_support::run_executable(
        test_support::executable(p), dir.path, {"--list", "list.csv", "--csv", "s.csv", "--report", "s.html"});
    EXPECT_EQ(res.status, 0) << res.err;
    const std::vector<csv_row> rows = radiants ? check_radiants_csv(dir.path, "s.csv", {1.0, 1.0, 1.0, 1.0}, ids)
                                               : check_elements_csv(dir.path, "s.csv", {0.01, 0.005, 0.5, 0.2, 0.3}, ids);
    ASSERT_EQ(rows.size(), 19u);
    // The sixteen records not named, in catalogue order, each once with its keys.
    std::vector<std::string> expected;
    for (const csv_row& row : rows) {
      if (ids.count(row.at("line")) != 0) continue;
      expected.push_back(std::string(radiants ? "radiants" : "elements") + ": showers.cat: record " + row.at("line") +
                         " (IAU " + row.at("iau") + ", AdNo " + row.at("adno") + ", LP " + row.at("lp") +
                         ") is not in the list list.csv: no solution there has its IAU, AdNo and LP");
    }
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_EQ(lines_of(res.err), expected);
    const std::string html = read_file(dir.path / "s.html");
    EXPECT_NE(html.find("<dd>list.csv (3 of 19 showers found there)</dd>"), std::string::npos);
    EXPECT_NE(html.find("\n[16,108,1,\"BTU\",\"beta Tucanids\",\"" + ids.at("16")[2] + "\","), std::string::npos);
    EXPECT_NE(html.find("\n[19,657,1,null,null,null,null,"), std::string::npos);
  }
}

// The command line of the built programs: --help and --version answer on standard output,
// a bad command line is one message and the usage on standard error with status 2 and no
// file touched, and --csv/--report add their files to a normal run.
TEST(CommandLine, HelpVersionAndRejectedLines) {
  using test_support::program;
  const std::string version = std::string(project_version);
  struct row {
    program p;
    std::vector<std::string> args;
    int status;
    std::string out_start;  // what standard output begins with
    std::string err_start;  // what standard error begins with
  };
  const std::string usage_r = "Usage: radiants [options]\n";
  const std::string usage_e = "Usage: elements [options]\n";
  for (const row& r : {
           row{program::radiants, {"--help"}, 0, usage_r + "\nReads inparams.rad", ""},
           row{program::radiants, {"--version"}, 0, "radiants " + version + "\n", ""},
           row{program::radiants, {"--vers"}, 0, "radiants " + version + "\n", ""},
           row{program::elements, {"--help"}, 0, usage_e + "\nReads inparams.ele", ""},
           row{program::elements, {"--version"}, 0, "elements " + version + "\n", ""},
           row{program::radiants, {"--bogus"}, 2, "", "radiants: unknown option '--bogus'\n" + usage_r},
           row{program::radiants, {"--csv"}, 2, "", "radiants: option '--csv' needs a file name\n" + usage_r},
           row{program::radiants, {"--csv="}, 2, "", "radiants: option '--csv' needs a file name\n" + usage_r},
           row{program::radiants, {"--report", ""}, 2, "", "radiants: option '--report' needs a file name\n" + usage_r},
           row{program::radiants, {"extra"}, 2, "", "radiants: unexpected argument 'extra'\n" + usage_r},
           row{program::elements, {"-x"}, 2, "", "elements: unknown option '-x'\n" + usage_e},
           row{program::elements, {"--report="}, 2, "", "elements: option '--report' needs a file name\n" + usage_e},
       }) {
    SCOPED_TRACE(r.args.front());
    scratch_dir dir("command_line");
    write_file(dir.path / "inparams.rad", radiants_parameters_text("5.0"));
    write_file(dir.path / "inparams.ele", read_file(fs::path(MET_SOURCE_DIR) / "examples" / "inparams.ele"));
    write_file(dir.path / "showers.cat", "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n");
    const test_support::run_result res = test_support::run_executable(test_support::executable(r.p), dir.path, r.args);
    EXPECT_EQ(res.status, r.status);
    EXPECT_TRUE(res.out.starts_with(r.out_start)) << res.out;
    EXPECT_TRUE(res.err.starts_with(r.err_start)) << res.err;
    if (r.status == 0) {
      EXPECT_EQ(res.err, "");
    }
    if (r.args.front() == "--help") {
      EXPECT_NE(res.out.find("\nExit status: 0 complete run;"), std::string::npos);
      EXPECT_NE(res.out.find("--csv FILE"), std::string::npos);
      EXPECT_NE(res.out.find("--report FILE"), std::string::npos);
      EXPECT_NE(res.out.find("--list FILE"), std::string::npos);
    } else if (r.status == 0) {
      EXPECT_EQ(res.out, r.out_start);
    }
    // Nothing was opened: the directory holds the three inputs alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 3);
  }
}

TEST(CommandLine, CsvAndReportAddToTheClassicOutputs) {
  using test_support::program;
  scratch_dir plain("cli_plain");
  scratch_dir with("cli_with");
  for (const fs::path& d : {plain.path, with.path}) {
    write_file(d / "inparams.rad", radiants_parameters_text("1.0"));
    write_file(d / "showers.cat", varied_catalogue());
  }
  const test_support::run_result a = test_support::run(program::radiants, plain.path);
  const test_support::run_result b =
      test_support::run_executable(test_support::executable(program::radiants), with.path,
                                    {"--csv", "my run.csv", "--report=report.html"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(b.err, "");
  for (const char* f : {"radiants.tab", "radiants.dev", "debug.d"}) EXPECT_EQ(read_file(plain.path / f), read_file(with.path / f)) << f;
  EXPECT_EQ(parse_csv(read_file(with.path / "my run.csv")).size(), 19u);
  const std::string html = read_file(with.path / "report.html");
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(html.find("<dt>program</dt><dd>radiants " + std::string(project_version) + "</dd>"), std::string::npos);

  for (const fs::path& d : {plain.path, with.path}) write_file(d / "inparams.ele", elements_parameters_text);
  const test_support::run_result e1 = test_support::run(program::elements, plain.path);
  const test_support::run_result e2 = test_support::run_executable(test_support::executable(program::elements), with.path,
                                                                  {"--report", "e.html", "--csv", "e.csv"});
  EXPECT_EQ(e1.status, 0);
  EXPECT_EQ(e2.status, 0);
  EXPECT_EQ(e1.out, e2.out);
  for (const char* f : {"elements.tab", "elements.dev"}) EXPECT_EQ(read_file(plain.path / f), read_file(with.path / f)) << f;
  EXPECT_EQ(parse_csv(read_file(with.path / "e.csv")).size(), 19u);
  EXPECT_NE(read_file(with.path / "e.html").find("<dt>program</dt><dd>elements " + std::string(project_version)),
            std::string::npos);
}

}  // namespace
}  // namespace met
