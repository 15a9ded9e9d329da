// The CSV file and the HTML report of both programs, end to end in scratch directories: the
// CSV read back agrees with the fixed-column files to every printed decimal, the classic
// outputs do not change by a byte, a run ended by a consistency check still writes both
// for the showers before it, and a fault writing them is a file fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "common/program.hpp"
#include "project_version.hpp"
#include "elements/elements.hpp"
#include "radiants/prediction.hpp"
#include "radiants/radiants.hpp"
#include "tests/csv_test_support.hpp"
#include "tests/file_test_support.hpp"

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

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string radiants_parameters_text(const std::string& tolerance) {
  std::ostringstream p;
  p << "Catalogue\nshowers.cat\nTable\nradiants.tab\nDeviations\nradiants.dev\n";
  for (const char* q : {"LS", "RA", "DEC", "Vg"}) p << "Tolerance of " << q << "\n" << tolerance << "\n";
  p << "Log switch\n1\n";
  return p.str();
}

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
  r.status = run_guarded("radiants", [&] { run_radiants(settings, extras); });
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  fs::current_path(here);
  return r;
}

const extra_request both{"showers.csv", "report.html"};

// The thirteen example showers, then a shower never within 100 au of the Earth (no method
// has a solution, no closest approach) and a parabola whose Q-method lacks solution 1.
std::string varied_catalogue() {
  return read_file(fs::path(MET_SOURCE_DIR) / "examples" / "showers.cat") +
         "902 2 100.0 50.0 10.0 20.0 1e300 0.5 100.0 200.0 10.0 0\n"
         "901 1 261.6 112.9 32.3 34.6 0.141 1.0 0 261.6 23.5 0\n";
}

// Checks one shower's CSV record against its two table lines, its deviation lines (taken
// from the front of dev) and its block of the log.
void check_radiants_record(const csv_row& r, const std::string& cat_line, const std::string& pred_line,
                           std::vector<std::string>& dev, const std::vector<std::string>& log) {
  SCOPED_TRACE("line " + r.at("line"));
  EXPECT_EQ(r.at("#fields"), std::to_string(30 + 60));
  const bool predicted = r.at("method") != "-";
  EXPECT_EQ(r.at("solution").empty(), !predicted);
  EXPECT_EQ(cat_line.substr(0, 14), format_int(std::stoi(r.at("line")), 5) + format_int(std::stoi(r.at("iau")), 6) +
                                         format_int(std::stoi(r.at("adno")), 3));
  // The table's LS column is the node (or the descending node) chosen against the prediction.
  const double ls_pred = predicted ? std::stod(r.at("ls_pred")) : 0.0;
  EXPECT_EQ(cat_line.substr(14, 9), format_fixed(catalogue_line_ls(std::stod(r.at("node")), ls_pred), 9, 3));
  EXPECT_EQ(cat_line.substr(23, 9), printed(r.at("ra"), 9, 3));
  EXPECT_EQ(cat_line.substr(32, 9), printed(r.at("dec"), 9, 3));
  EXPECT_EQ(cat_line.substr(41, 8), printed(r.at("vg"), 8, 3));
  EXPECT_EQ(pred_line.substr(14, 9), printed(r.at("ls_pred"), 9, 3));
  EXPECT_EQ(pred_line.substr(23, 9), printed(r.at("ra_pred"), 9, 3));
  EXPECT_EQ(pred_line.substr(32, 9), printed(r.at("dec_pred"), 9, 3));
  EXPECT_EQ(pred_line.substr(41, 8), printed(r.at("vg_pred"), 8, 3));
  EXPECT_EQ(pred_line.substr(52, 1), r.at("method"));
  if (predicted) {
    // The deviations are the differences the flags were judged on.
    EXPECT_NEAR(std::stod(r.at("ddec")), std::stod(r.at("dec_pred")) - std::stod(r.at("dec")), 1e-12);
    EXPECT_NEAR(std::stod(r.at("dvg")), std::stod(r.at("vg_pred")) - std::stod(r.at("vg")), 1e-12);
  } else {
    for (const char* k : {"ls_pred", "d_pred", "dls", "dra", "ddec", "dvg"}) EXPECT_EQ(r.at(k), "") << k;
  }

  // Deviation lines: one per flag, in the order LS, RA, DEC, Vg, with both values.
  struct quantity {
    const char* flag;
    const char* cat;
    const char* pred;
    int w, d;
  };
  for (const quantity& q : {quantity{"out_ls", "ls", "ls_pred", 7, 2}, quantity{"out_ra", "ra", "ra_pred", 7, 2},
                            quantity{"out_dec", "dec", "dec_pred", 7, 2}, quantity{"out_vg", "vg", "vg_pred", 7, 3}}) {
    ASSERT_TRUE(r.at(q.flag) == "0" || r.at(q.flag) == "1");
    if (r.at(q.flag) == "0") continue;
    ASSERT_FALSE(dev.empty()) << q.flag;
    const std::string line = dev.front();
    dev.erase(dev.begin());
    EXPECT_EQ(line.substr(0, 15), "IAU No. =" + format_int(std::stoi(r.at("iau")), 5) + " ") << line;
    EXPECT_EQ(line.substr(38, 7), printed(r.at(q.cat), q.w, q.d)) << line;
    EXPECT_EQ(line.substr(57, 7), printed(r.at(q.pred), q.w, q.d)) << line;
  }

  // Log: the MOID line, then per method its two change measures and radiants.
  ASSERT_GE(log.size(), 2u + 6 * 12);
  EXPECT_EQ(log[1].substr(19, 8), printed(r.at("moid1"), 8, 4, 1111.0));
  EXPECT_EQ(log[1].substr(27, 8), printed(r.at("moid2"), 8, 4, 1111.0));
  const std::string letters = "QBWAHP";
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

  const std::vector<csv_row> rows = parse_csv(read_file(with.path / "showers.csv"));
  ASSERT_EQ(rows.size(), 15u);
  const std::vector<std::string> table = lines_of(read_file(with.path / "radiants.tab"));
  std::vector<std::string> dev = lines_of(read_file(with.path / "radiants.dev"));
  const std::vector<std::string> log = lines_of(read_file(with.path / "debug.d"));
  constexpr std::size_t shower_log_lines = 2 + 6 * 12 + 1;
  ASSERT_EQ(table.size(), 2 + 3 * rows.size());
  ASSERT_EQ(log.size(), shower_log_lines * rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].at("line"), std::to_string(k + 1));
    const std::vector<std::string> block(log.begin() + static_cast<long>(k * shower_log_lines),
                                         log.begin() + static_cast<long>((k + 1) * shower_log_lines));
    check_radiants_record(rows[k], table[2 + 3 * k], table[3 + 3 * k], dev, block);
  }
  EXPECT_TRUE(dev.empty()) << dev.size() << " deviation lines left over";

  // The shower without a solution, and the closest approach not found within 100 au.
  EXPECT_EQ(rows[13].at("method"), "-");
  EXPECT_EQ(rows[13].at("moid1"), "");
  EXPECT_EQ(rows[14].at("Q1_d"), "");

  const std::string html = read_file(with.path / "report.html");
  EXPECT_NE(html.find("<dd>15</dd>"), std::string::npos);
  EXPECT_EQ(html.find("id=\"incomplete\""), std::string::npos);
}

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
  const std::string csv = read_file(dir.path / "showers.csv");
  const std::string html = read_file(dir.path / "report.html");
  const std::vector<csv_row> rows = parse_csv(csv);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("iau"), "4");
  EXPECT_EQ(rows[1].at("iau"), "902");
  EXPECT_NE(html.find("id=\"incomplete\""), std::string::npos);
  EXPECT_NE(html.find("this report holds the 2 showers before it"), std::string::npos);
  EXPECT_NE(html.find("ERROR IN SUBROUTINE"), std::string::npos);
  EXPECT_NE(html.find("<dd>2 (incomplete run)</dd>"), std::string::npos);

  // Showers computed ahead on worker threads change nothing.
  const run_result parallel = run_radiants_in(dir.path, run_settings{3, 1}, both);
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
  for (const row& r : {row{"CSV in a missing directory", {"missing/out.csv", std::nullopt}, "radiants: missing/out.csv: "},
                       row{"report in a missing directory", {std::nullopt, "missing/r.html"}, "radiants: missing/r.html: "},
                       row{"CSV over the result table", {"radiants.tab", std::nullopt}, "radiants.tab"},
                       row{"CSV and report on one file", {"same.out", "same.out"}, "same.out"},
                       row{"report on a full disk", {std::nullopt, "/dev/full"}, "radiants: /dev/full: "}}) {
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
  r.status = run_guarded("elements", [&] { run_elements("inparams.ele", extras); });
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  fs::current_path(here);
  return r;
}

// Tight tolerances, so that most showers have deviation lines.
const std::string elements_parameters_text =
    "Catalogue\nshowers.cat\nTable\nelements.tab\nDeviations\nelements.dev\n"
    "q\n0.01\ne\n0.005\nperi\n0.5\nnode\n0.2\ni\n0.3\n";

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

  const std::vector<csv_row> rows = parse_csv(read_file(with.path / "showers.csv"));
  const std::vector<std::string> table = lines_of(read_file(with.path / "elements.tab"));
  std::vector<std::string> dev = lines_of(read_file(with.path / "elements.dev"));
  ASSERT_EQ(rows.size(), 15u);
  ASSERT_EQ(table.size(), 2 + 3 * rows.size());
  // Element columns of both table lines: q and e in f9.5, the angles in f9.3.
  const std::vector<std::pair<std::string, int>> elements = {{"q", 5}, {"e", 5}, {"peri", 3}, {"node", 3}, {"incl", 3}};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const csv_row& r = rows[k];
    SCOPED_TRACE("line " + r.at("line"));
    EXPECT_EQ(r.at("#fields"), "28");
    const std::string& cat = table[2 + 3 * k];
    const std::string& rec = table[3 + 3 * k];
    EXPECT_EQ(cat.substr(0, 14), format_int(static_cast<std::int32_t>(k + 1), 5) + format_int(std::stoi(r.at("iau")), 6) +
                                     format_int(std::stoi(r.at("adno")), 3));
    for (std::size_t j = 0; j < elements.size(); ++j) {
      const auto& [key, d] = elements[j];
      EXPECT_EQ(cat.substr(14 + 9 * j, 9), printed(r.at(key), 9, d)) << key;
      EXPECT_EQ(rec.substr(14 + 9 * j, 9), printed(r.at(key + "_rec"), 9, d)) << key;
      EXPECT_NEAR(std::stod(r.at("d" + key)), std::stod(r.at(key + "_rec")) - std::stod(r.at(key)), 1e-12) << key;
    }
    // Deviation lines in the order q, e, i, arg, node.
    for (const auto& [key, label, d] : {std::tuple{"q", "    q_orig =", 3}, std::tuple{"e", "    e_orig =", 3},
                                        std::tuple{"incl", "    i_orig =", 1}, std::tuple{"peri", "  arg_orig =", 1},
                                        std::tuple{"node", "  nod_orig =", 1}}) {
      const std::string flag = r.at(std::string("out_") + key);
      ASSERT_TRUE(flag == "0" || flag == "1");
      if (flag == "0") continue;
      ASSERT_FALSE(dev.empty()) << key;
      const std::string line = dev.front();
      dev.erase(dev.begin());
      EXPECT_EQ(line.substr(0, 14), "IAU No. =" + format_int(std::stoi(r.at("iau")), 5)) << line;
      EXPECT_EQ(line.substr(25, 12), label) << line;
      EXPECT_EQ(line.substr(37, 6), printed(r.at(key), 6, d)) << line;
      EXPECT_EQ(line.substr(55, 6), printed(r.at(std::string(key) + "_rec"), 6, d)) << line;
    }
  }
  EXPECT_TRUE(dev.empty()) << dev.size() << " deviation lines left over";
  const std::string html = read_file(with.path / "report.html");
  EXPECT_NE(html.find("<dd>15</dd>"), std::string::npos);
  EXPECT_EQ(html.find("id=\"incomplete\""), std::string::npos);
}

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
  EXPECT_NE(html.find("this report holds the 1 shower before it"), std::string::npos);
  EXPECT_NE(html.find("ERROR IN ELEMS; CF0"), std::string::npos);
}

TEST(ElementsExtras, FaultsWritingThemAreFileFaults) {
  for (const extra_request& extras :
       {extra_request{"/dev/full", std::nullopt}, extra_request{std::nullopt, "elements.dev"}}) {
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
           row{program::radiants, {"--csv"}, 2, "", "radiants: option '--csv' needs a value\n" + usage_r},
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
  EXPECT_EQ(parse_csv(read_file(with.path / "my run.csv")).size(), 15u);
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
  EXPECT_EQ(parse_csv(read_file(with.path / "e.csv")).size(), 15u);
  EXPECT_NE(read_file(with.path / "e.html").find("<dt>program</dt><dd>elements " + std::string(project_version)),
            std::string::npos);
}

}  // namespace
}  // namespace met
