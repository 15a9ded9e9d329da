// The elements program end to end, in scratch directories: a small catalogue whose table,
// deviation list and standard output were checked by hand and against an independent
// recomputation, the strict tolerance test, an empty catalogue, a run that ends on a
// consistency check, and the input faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/file_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using met::test_support::program;
using met::test_support::read_file;
using met::test_support::run_result;
using met::test_support::scratch_dir;
using met::test_support::write_file;

run_result run_elements(const fs::path& dir) { return met::test_support::run(program::elements, dir); }

// inparams.ele naming showers.cat, out.tab and out.dev. The tolerance of q is the exact
// difference between the Geminids' catalogue q and the q rebuilt from their radiant
// (0.141 - 0.13414223732794459), so that shower sits exactly on the limit.
const char* const EXACT_TOL_Q = "0.0068577626720554008";
const char* const TOL_Q_BELOW = "0.0068577626720553999";  // the next double below

std::string parameters(const std::string& catalogue, const std::string& tol_q = EXACT_TOL_Q) {
  return "Parameters of the elements test run\n" + catalogue +
         "\nTable\nout.tab\nDeviations\nout.dev\n"
         "Tolerance of q, au\n" + tol_q + "\n"
         "Tolerance of e\n0.01\n"
         "Tolerance of the argument of perihelion, deg\n5\n"
         "Tolerance of the node, deg\n1\n"
         "Tolerance of the inclination, deg\n0.5\n";
}

// Four showers: the Geminids; the Earth's own orbit (Vg = 0 at LS = 180, whose longitude
// wraps to 0) under an IAU number too wide for i5 and an AdNo too wide for i3, written with
// commas; the Leonids split over two lines after an empty one; and a southern radiant whose
// rebuilt node lies just past 0 deg while the catalogue has 359.8, with extra values on its
// line.
const char* const FIXTURE_CATALOGUE =
    "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"
    "\n"
    "100000,1000,180,0,0,0,0.983,0.5,100,100,0,0\n"
    "13 2 235 153.6 22.1 70.26\n"
    "  0.984 0.904 172.4 235 162.1 0\n"
    "7 -100 182.3 10 -35 25 0.739 0.926 63.2 359.8 24.3 0 extra values 1 2 3\n";

const char* const TABLE_HEADER =
    "ser.No. IAU AdNo   q        e       arg.     node       i\n"
    "-----------------------------------------------------------\n";

// Rebuilt values confirmed to 1e-9 by a separate computation with textbook formulas
// (eccentricity vector, atan2); none lies near a rounding boundary of its column.
const char* const FIXTURE_TABLE_BODY =
    "    1     4  1  0.14100  0.89800  324.200  261.600   23.500\n"
    "                0.13414  0.89931  325.506  260.890   24.144\n"
    "\n"
    "    2100000***  0.98300  0.50000  100.000  100.000    0.000\n"
    "                0.98329  0.01671  108.063  354.874    0.000\n"
    "\n"
    "    3    13  2  0.98400  0.90400  172.400  235.000  162.100\n"
    "                0.97668  0.88383  166.788  233.558  161.831\n"
    "\n"
    "    4     7***  0.73900  0.92600   63.200  359.800   24.300\n"
    "                0.73870  0.92611   63.166    0.426   24.299\n"
    "\n";

// In the order q, e, i, arg, node per shower. The Geminids' q difference equals its
// tolerance: no line. The Earth's orbit differs in e, arg and node (its i matches). The
// node of the last shower is listed although the two directions are 0.6 deg apart.
const char* const FIXTURE_DEVIATIONS_AFTER_GEMINIDS_Q =
    "IAU No. =    4 AdNo. =  1    i_orig =  23.5    i_rec. =  24.1\n"
    "IAU No. =***** AdNo. =***    e_orig = 0.500    e_rec. = 0.017\n"
    "IAU No. =***** AdNo. =***  arg_orig = 100.0  arg_rec. = 108.1\n"
    "IAU No. =***** AdNo. =***  nod_orig = 100.0  nod_rec. = 354.9\n"
    "IAU No. =   13 AdNo. =  2    q_orig = 0.984    q_rec. = 0.977\n"
    "IAU No. =   13 AdNo. =  2    e_orig = 0.904    e_rec. = 0.884\n"
    "IAU No. =   13 AdNo. =  2  arg_orig = 172.4  arg_rec. = 166.8\n"
    "IAU No. =   13 AdNo. =  2  nod_orig = 235.0  nod_rec. = 233.6\n"
    "IAU No. =    7 AdNo. =***  nod_orig = 359.8  nod_rec. =   0.4\n";

const char* const CLOSING_LINE = " Program successfully terminated.\n";

TEST(ElementsProgram, FixtureCatalogueGivesTheCheckedTableAndDeviations) {
  struct tolerance_case {
    const char* tol_q;
    const char* geminids_q_line;
  };
  const tolerance_case cases[] = {
      {EXACT_TOL_Q, ""},  // a difference equal to its tolerance is not listed
      {TOL_Q_BELOW, "IAU No. =    4 AdNo. =  1    q_orig = 0.141    q_rec. = 0.134\n"},
  };
  for (const tolerance_case& c : cases) {
    SCOPED_TRACE(c.tol_q);
    scratch_dir dir("fixture");
    write_file(dir.path / "inparams.ele", parameters("showers.cat", c.tol_q));
    write_file(dir.path / "showers.cat", FIXTURE_CATALOGUE);
    write_file(dir.path / "out.tab", "a longer table left over from an earlier run\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
    const run_result r = run_elements(dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, CLOSING_LINE);
    // The Earth's own orbit has Vg 0, and one line carries values after its record.
    EXPECT_EQ(r.err,
              "elements: showers.cat: line 3: Vg = 0 km/s is not above 0; the record is used as it stands\n"
              "elements: showers.cat: line 6: 5 values after the record were ignored\n");
    EXPECT_EQ(read_file(dir.path / "out.tab"), std::string(TABLE_HEADER) + FIXTURE_TABLE_BODY);
    EXPECT_EQ(read_file(dir.path / "out.dev"), std::string(c.geminids_q_line) + FIXTURE_DEVIATIONS_AFTER_GEMINIDS_Q);
  }
}

TEST(ElementsProgram, EmptyCatalogueGivesTheHeaderOnly) {
  scratch_dir dir("empty");
  write_file(dir.path / "inparams.ele", parameters("showers.cat"));
  write_file(dir.path / "showers.cat", "\n\n");
  const run_result r = run_elements(dir.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, CLOSING_LINE);
  EXPECT_EQ(read_file(dir.path / "out.tab"), TABLE_HEADER);
  EXPECT_TRUE(fs::exists(dir.path / "out.dev"));
  EXPECT_EQ(read_file(dir.path / "out.dev"), "");
}

// The second shower's radiant makes the meteoroid's orbit near-parabolic (1/a a few 1e-12
// per au) at its perihelion: q = (1 - e) a magnifies the rounding of e, the cosine of the
// true anomaly comes out beyond 1.000001 and the run stops there with status 1. The first
// shower's lines stay in both files; the third shower is never reached.
TEST(ElementsProgram, ConsistencyStopKeepsTheLinesWrittenSoFar) {
  scratch_dir dir("stop");
  write_file(dir.path / "inparams.ele", parameters("showers.cat"));
  write_file(dir.path / "showers.cat",
             "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"
             "99 0 200 287.13256809586602 -22.504961383946284 12.335783944623955 1 1 0 20 0 0\n"
             "13 2 235 153.6 22.1 70.26 0.984 0.904 172.4 235 162.1 0\n");
  const run_result r = run_elements(dir.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " ERROR IN ELEMS; CF0\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir.path / "out.tab"), std::string(TABLE_HEADER) +
                                                 "    1     4  1  0.14100  0.89800  324.200  261.600   23.500\n"
                                                 "                0.13414  0.89931  325.506  260.890   24.144\n"
                                                 "\n");
  EXPECT_EQ(read_file(dir.path / "out.dev"), "IAU No. =    4 AdNo. =  1    i_orig =  23.5    i_rec. =  24.1\n");
}

}  // namespace
