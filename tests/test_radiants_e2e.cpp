// The radiants program end to end, in scratch directories: the layout of every file and of
// standard output, the carry-over of the method output slots, an empty catalogue, missing
// input files, a run that ends on a consistency check, and output that does not depend on
// the number of threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/program.hpp"
#include "radiants/radiants.hpp"

#include "tests/file_test_support.hpp"

namespace met {
namespace {

namespace fs = std::filesystem;
using met::test_support::program;
using met::test_support::read_file;
using met::test_support::scratch_dir;
using met::test_support::write_file;

std::size_t occurrences(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each tolerance has its own value; the Geminids miss their RA and DEC by amounts that lie
// between them (0.43 and 0.049 deg), so each is seen against its own tolerance.
std::string parameters(const std::string& catalogue, int debug_flag) {
  std::ostringstream p;
  p << "Catalogue\n" << catalogue << "\nTable\nradiants.tab\nDeviations\nradiants.dev\n"
    << "Tolerance of LS, deg\n0.8\nTolerance of RA, deg\n0.4\n"
    << "Tolerance of DEC, deg\n0.04\nTolerance of Vg, km/s\n0.5\n"
    << "Log switch\n" << debug_flag << "\n";
  return p.str();
}

// A run: the process and the three files it writes.
struct run_result : met::test_support::run_result {
  std::string table;
  std::string deviations;
  std::string log;
};

void collect_files(const fs::path& dir, run_result& r) {
  r.table = read_file(dir / "radiants.tab");
  r.deviations = read_file(dir / "radiants.dev");
  r.log = read_file(dir / "debug.d");
}

// Runs the built program in dir.
run_result run_program(const fs::path& dir) {
  run_result r;
  static_cast<met::test_support::run_result&>(r) = met::test_support::run(program::radiants, dir);
  collect_files(dir, r);
  return r;
}

// Runs the program's library in this process with a chosen thread count and look-ahead.
run_result run_in_process(const fs::path& dir, const run_settings& settings) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run_result r;
  r.status = run_guarded("radiants", [&](met::run_warnings& warnings) { run_radiants(settings, warnings); });
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  fs::current_path(here);
  collect_files(dir, r);
  return r;
}

void expect_same_run(const run_result& a, const run_result& b) {
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.err, b.err);
  EXPECT_EQ(a.table, b.table);
  EXPECT_EQ(a.deviations, b.deviations);
  EXPECT_EQ(a.log, b.log);
}

const std::string geminids = "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n";
const std::string quadrantids = "10 1 283.2 230.2 49.2 41.2 0.98 0.685 172.5 283.2 72.0 0\n";
// A parabola with its perihelion at the ascending node: the Q-method has no solution 1 and
// leaves q and the radiant of solution 1 as they were.
const std::string parabola_901 = "901 1 261.6 112.9 32.3 34.6 0.141 1.0 0 261.6 23.5 0\n";
const std::string parabola_903 = "903 3 261.6 112.9 32.3 34.6 0.3 1.0 0 80.0 5.0 0\n";
// Never within 100 au of the Earth: no method has a solution and the node and date searches
// accept no point at all.
const std::string far_902 = "902 2 100.0 50.0 10.0 20.0 1e300 0.5 100.0 200.0 10.0 0\n";
// A perihelion distance of 0 makes the D-criterion not a number: a consistency check fires.
const std::string degenerate_911 = "9 11 261.6 112.9 32.3 34.6 0 0.898 324.2 261.6 23.5 0\n";

// Per shower of the log: heading, MOID line, six blocks of twelve lines, one blank line.
constexpr std::size_t BLOCK_LINES = 12;
constexpr std::size_t SHOWER_LOG_LINES = 2 + 6 * BLOCK_LINES + 1;

// Column 2 (solution 1) of a log line "(a11,3f8.3)" or "(a11,8x,2f8.3)".
std::string solution1_field(const std::string& line) { return line.substr(19, 8); }

TEST(RadiantsRun, FixtureWithLogLayoutAndCarryOver) {
  scratch_dir dir("fixture");
  write_file(dir.path / "inparams.rad", parameters("showers.cat", 1));
  write_file(dir.path / "showers.cat", parabola_901 + geminids + far_902 + parabola_903);
  const run_result r = run_program(dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            " METEOR SHOWER - IAU No., AdNo. =          901           1\n"
            " METEOR SHOWER - IAU No., AdNo. =            4           1\n"
            " METEOR SHOWER - IAU No., AdNo. =          902           2\n"
            " METEOR SHOWER - IAU No., AdNo. =          903           3\n"
            " Program successfully terminated.\n");

  // Result table: header, then catalogue line, prediction line and an empty line per shower.
  const std::vector<std::string> table = lines_of(r.table);
  ASSERT_EQ(table.size(), 2u + 4 * 3);
  EXPECT_EQ(table[0], "ser.No. IAU AdNo  LS       RA      DEC      Vg   method");
  EXPECT_EQ(table[1], std::string(55, '-'));
  const std::regex catalogue_line(R"( {4}\d  +\d+ +\d( +-?\d+\.\d{3}){4})");
  const std::regex prediction_line(R"( {14}( +-?\d+\.\d{3}){4}   [QBWAHP-])");
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(table[2 + 3 * k].size(), 49u);
    EXPECT_TRUE(std::regex_match(table[2 + 3 * k], catalogue_line)) << table[2 + 3 * k];
    EXPECT_EQ(table[3 + 3 * k].size(), 53u);
    EXPECT_TRUE(std::regex_match(table[3 + 3 * k], prediction_line)) << table[3 + 3 * k];
    EXPECT_EQ(table[4 + 3 * k], "");
  }
  EXPECT_EQ(table[2], "    1   901  1" + table[2].substr(14));
  // The Geminids: catalogue radiant as read, and the B-method's solution.
  EXPECT_EQ(table[5], "    2     4  1  261.600  112.900   32.300  34.600");
  EXPECT_EQ(table[6], "                260.890  112.472   32.251  34.907   B");
  // No solution: the descending node (200 + 180 - 360) since 200 - 0 > 180, zeros and '-'.
  EXPECT_EQ(table[8], "    3   902  2   20.000   50.000   10.000  20.000");
  EXPECT_EQ(table[9], "                  0.000    0.000    0.000   0.000   -");

  // Deviation list: the Geminids miss their RA and DEC tolerances only; the zeros of shower
  // 902 miss everything; the parabolas' predictions are far off.
  EXPECT_EQ(r.deviations,
            "IAU No. =  901  AdNo. =  1   LS_orig = 261.60   LS_rec. = 219.78\n"
            "IAU No. =  901  AdNo. =  1   RA_orig = 112.90   RA_rec. = 200.23\n"
            "IAU No. =  901  AdNo. =  1  DEC_orig =  32.30  DEC_rec. =  -1.63\n"
            "IAU No. =  901  AdNo. =  1  V_g_orig = 34.600  V_g_rec. = 42.546\n"
            "IAU No. =    4  AdNo. =  1   RA_orig = 112.90   RA_rec. = 112.47\n"
            "IAU No. =    4  AdNo. =  1  DEC_orig =  32.30  DEC_rec. =  32.25\n"
            "IAU No. =  902  AdNo. =  2   LS_orig = 100.00   LS_rec. =   0.00\n"
            "IAU No. =  902  AdNo. =  2   RA_orig =  50.00   RA_rec. =   0.00\n"
            "IAU No. =  902  AdNo. =  2  DEC_orig =  10.00  DEC_rec. =   0.00\n"
            "IAU No. =  902  AdNo. =  2  V_g_orig = 20.000  V_g_rec. =  0.000\n"
            "IAU No. =  903  AdNo. =  3   LS_orig = 261.60   LS_rec. = 145.89\n"
            "IAU No. =  903  AdNo. =  3   RA_orig = 112.90   RA_rec. = 337.96\n"
            "IAU No. =  903  AdNo. =  3  DEC_orig =  32.30  DEC_rec. =  -7.83\n"
            "IAU No. =  903  AdNo. =  3  V_g_orig = 34.600  V_g_rec. = 35.421\n");

  // Log: per shower a heading, the MOID line, six method blocks and a line holding one blank.
  const std::vector<std::string> log = lines_of(r.log);
  ASSERT_EQ(log.size(), 4 * SHOWER_LOG_LINES);
  const std::vector<std::string> headings = {"IAU No. = 901  AdNo. =  1", "IAU No. =   4  AdNo. =  1",
                                             "IAU No. = 902  AdNo. =  2", "IAU No. = 903  AdNo. =  3"};
  const std::vector<std::string> labels = {"D_1, D_2:  ", "q:         ", "e:         ", "arg.:      ",
                                           "node:      ", "i:         ", "lambda_sun:", "R.A.:      ",
                                           "DEC.:      ", "V_g:       ", "V_h(calc.):"};
  const std::string letters = "QBWAHP";
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(headings[k]);
    const std::size_t s = k * SHOWER_LOG_LINES;
    EXPECT_EQ(log[s], headings[k]);
    EXPECT_EQ(log[s + 1].substr(0, 19), "   MOID:           ");
    EXPECT_EQ(log[s + 1].size(), 35u);
    for (std::size_t m = 0; m < 6; ++m) {
      const std::size_t b = s + 2 + m * BLOCK_LINES;
      EXPECT_EQ(log[b], std::string("    ") + letters[m] + "-method:");
      for (std::size_t j = 0; j < labels.size(); ++j) {
        EXPECT_EQ(log[b + 1 + j].substr(0, 11), labels[j]);
        EXPECT_EQ(log[b + 1 + j].size(), 35u) << log[b + 1 + j];
      }
    }
    EXPECT_EQ(log[s + SHOWER_LOG_LINES - 1], " ");
  }
  EXPECT_EQ(log[2 * SHOWER_LOG_LINES + 1], "   MOID:           ****************");

  // Carry-over. Shower 901 is the first of the run: what its Q-method leaves unwritten shows
  // the zeros the slots start with. Shower 903's Q-method leaves the same positions as the
  // last method of shower 902 left them.
  const auto q_block = [&](std::size_t k) { return k * SHOWER_LOG_LINES + 2; };
  const std::size_t last_block_902 = 2 * SHOWER_LOG_LINES + 2 + 5 * BLOCK_LINES;
  const std::vector<std::size_t> untouched_rows = {2, 7, 8, 9, 10, 11};  // q and the radiant of solution 1
  EXPECT_EQ(solution1_field(log[q_block(0) + 1]), "********") << "no solution 1";
  EXPECT_EQ(solution1_field(log[q_block(3) + 1]), "********") << "no solution 1";
  for (std::size_t row : untouched_rows) {
    SCOPED_TRACE(labels[row - 1]);
    EXPECT_EQ(solution1_field(log[q_block(0) + row]), "   0.000");
    EXPECT_EQ(solution1_field(log[q_block(3) + row]), solution1_field(log[last_block_902 + row]));
  }
}

TEST(RadiantsRun, EmptyCatalogue) {
  const struct {
    int debug_flag;
    bool log_file;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug_flag);
    scratch_dir dir("empty");
    write_file(dir.path / "inparams.rad", parameters("showers.cat", c.debug_flag));
    write_file(dir.path / "showers.cat", "\n\n");
    const run_result r = run_program(dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, " Program successfully terminated.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.table,
              "ser.No. IAU AdNo  LS       RA      DEC      Vg   method\n"
              "-------------------------------------------------------\n");
    EXPECT_TRUE(fs::exists(dir.path / "radiants.dev"));
    EXPECT_EQ(r.deviations, "");
    EXPECT_EQ(fs::exists(dir.path / "debug.d"), c.log_file);
    EXPECT_EQ(r.log, "");
  }
}

// Entries that make the searches accept nothing or push values far out of range, between
// ordinary showers; more showers than threads times look-ahead.
std::string odd_catalogue() {
  return parabola_901 + geminids + far_902 + parabola_903 +
         "905 5 1e300 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"      // solar longitude 1e300
         "906 6 1e15 112.9 32.3 1e300 0.141 0.898 324.2 261.6 23.5 0\n"      // and a speed of 1e300
         "907 7 261.6 112.9 32.3 34.6 0.141 1.5 324.2 261.6 23.5 0\n"        // hyperbola
         "908 8 261.6 112.9 32.3 34.6 0.141 0.898 324.2 1e300 23.5 0\n"      // node 1e300
         "909 9 261.6 112.9 32.3 34.6 0.141 0.898 1e300 261.6 23.5 0\n" +    // perihelion argument 1e300
         far_902 + quadrantids + far_902 + far_902 + geminids + parabola_903 +
         "910 1 0 0 0 0 1 0 0 0 0 0\n"                                        // circle in the ecliptic at 1 au
         + quadrantids;
}

TEST(RadiantsRun, OutputDoesNotDependOnTheThreadCount) {
  scratch_dir dir("threads");
  write_file(dir.path / "inparams.rad", parameters("showers.cat", 1));
  write_file(dir.path / "showers.cat", odd_catalogue());
  const run_result serial = run_in_process(dir.path, run_settings{1, 32});
  ASSERT_EQ(serial.status, 0) << serial.err;
  EXPECT_EQ(lines_of(serial.log).size(), 17 * SHOWER_LOG_LINES);
  {
    SCOPED_TRACE("3 threads, one shower ahead per thread");
    expect_same_run(serial, run_in_process(dir.path, run_settings{3, 1}));
  }
  {
    SCOPED_TRACE("2 threads, default look-ahead");
    expect_same_run(serial, run_in_process(dir.path, run_settings{2, 32}));
  }
  {
    SCOPED_TRACE("the program on the CPUs it may use");
    expect_same_run(serial, run_program(dir.path));
  }
}

TEST(RadiantsRun, ConsistencyStopKeepsWhatPrecedesIt) {
  scratch_dir dir("stop");
  write_file(dir.path / "inparams.rad", parameters("showers.cat", 1));
  write_file(dir.path / "showers.cat", geminids + far_902 + degenerate_911 + quadrantids + geminids);
  const run_result serial = run_in_process(dir.path, run_settings{1, 32});
  EXPECT_EQ(serial.status, 1);
  // The warning of the reader is written however the run ends.
  EXPECT_EQ(serial.err, "radiants: showers.cat: line 3: q = 0 au is not above 0; the record is used as it stands\n");
  const std::string progress =
      " METEOR SHOWER - IAU No., AdNo. =            4           1\n"
      " METEOR SHOWER - IAU No., AdNo. =          902           2\n"
      " METEOR SHOWER - IAU No., AdNo. =            9          11\n";
  EXPECT_TRUE(serial.out.starts_with(progress + "\n  ERROR IN SUBROUTINE ")) << serial.out;
  EXPECT_EQ(serial.out.find("terminated"), std::string::npos);

  // The table and deviation list end with the shower before the stop.
  const std::vector<std::string> table = lines_of(serial.table);
  ASSERT_EQ(table.size(), 2u + 2 * 3);
  EXPECT_EQ(table[2].substr(0, 14), "    1     4  1");
  EXPECT_EQ(table[5].substr(0, 14), "    2   902  2");
  EXPECT_EQ(serial.deviations.find("IAU No. =    9"), std::string::npos);
  EXPECT_NE(serial.deviations.find("IAU No. =  902"), std::string::npos);

  // The log ends inside the stopping shower, after the last method that completed.
  const std::vector<std::string> log = lines_of(serial.log);
  ASSERT_GT(log.size(), 2 * SHOWER_LOG_LINES + 2);
  const std::size_t kept = log.size() - 2 * SHOWER_LOG_LINES - 2;
  EXPECT_EQ(log[2 * SHOWER_LOG_LINES], "IAU No. =   9  AdNo. = 11");
  EXPECT_EQ(kept % BLOCK_LINES, 0u);
  EXPECT_LT(kept / BLOCK_LINES, 6u);
  EXPECT_EQ(occurrences(serial.log, "IAU No. ="), 3u);

  SCOPED_TRACE("parallel runs stop at the same line");
  expect_same_run(serial, run_in_process(dir.path, run_settings{3, 1}));
  expect_same_run(serial, run_program(dir.path));
}

}  // namespace
}  // namespace met
