// The parents program end to end: its method columns against the radiants program's for the
// same orbits, a body whose prediction a consistency check ends between two good ones, the
// known pairs of a small file against the published list, the table, both CSV files and
// the summary, the same output on one thread and on all, and the HTML report.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/csv_test_support.hpp"
#include "tests/file_test_support.hpp"
#include "tests/report_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using met::test_support::csv_row;
using met::test_support::one_cpu_launcher;
using met::test_support::parse_csv;
using met::test_support::program;
using met::test_support::read_file;
using met::test_support::run_executable;
using met::test_support::run_result;
using met::test_support::scratch_dir;
using met::test_support::write_file;

const fs::path SOURCE = MET_SOURCE_DIR;

run_result parents(const fs::path& dir, const std::vector<std::string>& args, const std::string& launcher = "") {
  return run_executable(met::test_support::executable(program::parents), dir, args, launcher);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ParentsRun, MethodColumnsAreThoseOfTheRadiantsProgram) {
  // The thirteen showers of the example catalogue, once as a catalogue for radiants and once
  // as a plain orbit list for parents, each orbit written with the catalogue's very digits.
  scratch_dir dir("parents-radiants");
  const std::string catalogue = read_file(SOURCE / "examples/showers.cat");
  std::string plain;
  for (const std::string& line : lines_of(catalogue)) {
    const std::vector<std::string> w = words(line);
    plain += "IAU" + w[0] + " " + w[6] + " " + w[7] + " " + w[8] + " " + w[9] + " " + w[10] + "\n";
  }
  write_file(dir.path / "showers.cat", catalogue);
  write_file(dir.path / "orbits.txt", plain);
  std::string params = read_file(SOURCE / "examples/inparams.rad");
  write_file(dir.path / "inparams.rad", params);
  const run_result r = run_executable(met::test_support::executable(program::radiants), dir.path, {"--csv", "r.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const run_result p = parents(dir.path, {"orbits.txt", "--max-moid", "inf", "--csv", "p.csv"});
  ASSERT_EQ(p.status, 0) << p.err;

  const std::vector<csv_row> showers = parse_csv(read_file(dir.path / "r.csv"));
  const std::vector<csv_row> bodies = parse_csv(read_file(dir.path / "p.csv"));
  ASSERT_EQ(showers.size(), 13u);
  ASSERT_EQ(bodies.size(), 2 * showers.size());
  for (std::size_t k = 0; k < showers.size(); ++k) {
    for (int node = 1; node <= 2; ++node) {
      const csv_row& b = bodies[2 * k + node - 1];
      SCOPED_TRACE(b.at("body") + " node " + std::to_string(node));
      EXPECT_EQ(b.at("body"), "IAU" + showers[k].at("iau"));
      EXPECT_EQ(b.at("node_k"), std::to_string(node));
      EXPECT_EQ(b.at("#fields"), "78");
      // 17 significant digits in both files: equal texts are equal doubles.
      for (const char* c : {"q", "e", "peri", "node", "incl", "moid1", "moid2"}) EXPECT_EQ(b.at(c), showers[k].at(c)) << c;
      for (const char* m : {"W", "A", "H", "P"})
        for (int s = 1; s <= 2; ++s)
          for (const char* q : {"ls", "ra", "dec", "vg", "d"}) {
            const std::string column = std::string(m) + std::to_string(s) + "_" + q;
            EXPECT_EQ(b.at(column), showers[k].at(column)) << column;
          }
    }
  }
}

// Halley's comet in the plain format, and two more parents; between them a body whose
// eccentricity makes the radiant's direction of motion no unit pair.
const std::string HALLEY = "\"1P/Halley\" 0.57179 0.967982 112.3617 59.4631 162.1654\n";
const std::string BROKEN = "broken 0.5 1e200 100 50 40\n";
const std::string THATCHER = "\"C/1861 G1 (Thatcher)\" 0.9207 0.9835 213.4 31.9 79.8\n";

TEST(ParentsRun, ABodyWhoseCheckFailsKeepsItsRowsAndTheRunGoesOn) {
  scratch_dir dir("parents-stop");
  write_file(dir.path / "orbits.txt", "# three bodies\n" + HALLEY + BROKEN + THATCHER);
  const run_result p = parents(dir.path, {"orbits.txt", "--max-moid", "0.5", "--csv", "b.csv"});
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> table = lines_of(p.out);
  ASSERT_EQ(table.size(), 2u + 6);
  EXPECT_TRUE(table[2].starts_with("1P/Halley                  1")) << table[2];
  EXPECT_NE(table[4].find("ERROR IN SUBROUTINE `RADIANT`"), std::string::npos) << table[4];
  EXPECT_NE(table[5].find("ERROR IN SUBROUTINE `RADIANT`"), std::string::npos) << table[5];
  EXPECT_TRUE(table[6].starts_with("C/1861 G1 (Thatcher)       1")) << table[6];
  EXPECT_EQ(p.err,
            "parents: 3 bodies read from 1 file: 3 predicted, 0 never within 0.5 au of the Earth's orbit, 1 ended "
            "by a consistency check\n");

  const std::vector<csv_row> rows = parse_csv(read_file(dir.path / "b.csv"));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].at("body"), "broken");
  EXPECT_EQ(rows[2].at("method"), "-");
  EXPECT_EQ(rows[2].at("ls_pred"), "");
  EXPECT_TRUE(rows[2].at("message").starts_with("ERROR IN SUBROUTINE `RADIANT` (ABS(SIN**2(HFI) + COS**2(HFI)).GT.1); "
                                                "QKONTR =")) << rows[2].at("message");
  EXPECT_EQ(rows[0].at("message"), "");
  EXPECT_EQ(rows[5].at("method"), "P");
}

TEST(ParentsRun, KnownPairsAgainstThePublishedList) {
  scratch_dir dir("parents-list");
  write_file(dir.path / "orbits.txt", HALLEY + THATCHER);
  const std::string list = (SOURCE / "examples/mdc/streamfulldata.csv").string();
  const std::vector<std::string> args = {"orbits.txt", "--list", list, "--csv", "b.csv", "--matches", "m.csv"};
  const run_result p = parents(dir.path, args);
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_TRUE(p.err.ends_with("; 18 candidates among 1325 showers\n")) << p.err;

  // The table names each node's best candidate: the eta Aquariids and the Orionids for
  // Halley, the Lyrids for Thatcher's node before perihelion.
  const std::vector<std::string> table = lines_of(p.out);
  ASSERT_EQ(table.size(), 6u);
  EXPECT_EQ(table[0], "body                    node     MOID method       LS       RA      DEC      Vg   IAU code    D_SH");
  EXPECT_EQ(words(table[2]).size(), 11u);
  EXPECT_TRUE(table[2].ends_with("   31 ETA   0.0773")) << table[2];
  EXPECT_TRUE(table[3].ends_with("    8 ORI   0.1499")) << table[3];
  EXPECT_TRUE(table[5].ends_with("    6 LYR   0.0185")) << table[5];

  const std::string m = read_file(dir.path / "m.csv");
  EXPECT_TRUE(m.starts_with("body,node_k,lp,iau,adno,code,name,d_sh,d_sh_adjusted,d_d,d_h,sep,dls,dvg,rank\n"));
  const std::vector<csv_row> matches = parse_csv(m);
  std::size_t eta = 0, ori = 0, lyr = 0;
  for (const csv_row& c : matches) {
    SCOPED_TRACE(c.at("body") + " " + c.at("iau") + " " + c.at("adno"));
    EXPECT_LE(std::stod(c.at("d_sh")), 0.25);
    if (c.at("iau") == "31") {
      ++eta;
      EXPECT_EQ(c.at("body"), "1P/Halley");
      EXPECT_EQ(c.at("node_k"), "1");
      EXPECT_EQ(c.at("code"), "ETA");
      EXPECT_EQ(c.at("name"), "eta Aquariids");
    }
    if (c.at("iau") == "8") {
      ++ori;
      EXPECT_EQ(c.at("node_k"), "2");
    }
    if (c.at("iau") == "6") {
      ++lyr;
      EXPECT_EQ(c.at("body"), "C/1861 G1 (Thatcher)");
      EXPECT_EQ(c.at("node_k"), "2");
      EXPECT_EQ(c.at("rank"), "1");
    }
  }
  EXPECT_EQ(eta, 6u);
  EXPECT_EQ(ori, 6u);
  EXPECT_EQ(lyr, 5u);

  // The same run on one thread writes the same bytes.
  scratch_dir one("parents-list-one");
  write_file(one.path / "orbits.txt", HALLEY + THATCHER);
  const run_result q = parents(one.path, args, one_cpu_launcher());
  EXPECT_EQ(q.out, p.out);
  EXPECT_EQ(q.err, p.err);
  EXPECT_EQ(read_file(one.path / "b.csv"), read_file(dir.path / "b.csv"));
  EXPECT_EQ(read_file(one.path / "m.csv"), m);
}

TEST(ParentsRun, TheCriterionRanksAndTheMoidLimitSkips) {
  scratch_dir dir("parents-criterion");
  // A body far from the Earth's orbit (q 3 au) is skipped by the default limit and kept by
  // --max-moid inf.
  write_file(dir.path / "orbits.txt", HALLEY + "far 3.0 0.2 10 20 5\n");
  const std::string cat = (SOURCE / "examples/showers.cat").string();
  const run_result d = parents(dir.path, {"orbits.txt", "--catalogue", cat, "--criterion", "d", "--matches", "m.csv"});
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(lines_of(d.out).size(), 4u);
  EXPECT_NE(d.err.find("1 never within 0.2 au"), std::string::npos) << d.err;
  for (const csv_row& c : parse_csv(read_file(dir.path / "m.csv"))) EXPECT_LE(std::stod(c.at("d_d")), 0.25);

  const run_result all = parents(dir.path, {"orbits.txt", "--max-moid", "inf"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(lines_of(all.out).size(), 6u);
  EXPECT_EQ(all.err.find("never within"), std::string::npos) << all.err;
}

// The report: written whole once the run has ranked the candidates, one row per node of
// every body within the MOID limit (none for the body beyond it), a page that needs nothing
// outside itself; and a run asked for a report writes every other output as one without.
TEST(ParentsRun, TheReportIsWrittenWholeAndSelfContained) {
  scratch_dir dir("parents-report");
  // Halley and 1I/`Oumuamua as the comet file gives them, then the plain list.
  std::string comets;
  for (const std::string& line : lines_of(read_file(SOURCE / "examples/parents/CometEls.txt")))
    if (line.starts_with("0001P ") || line.starts_with("0001I ")) comets += line + "\n";
  write_file(dir.path / "comets.txt", comets);
  write_file(dir.path / "orbits.txt", BROKEN + THATCHER + "far 3.0 0.2 10 20 5\n");
  const std::string list = (SOURCE / "examples/mdc/streamfulldata.csv").string();
  const std::vector<std::string> args = {"comets.txt", "orbits.txt", "--max-moid", "0.5", "--list", list, "--csv", "b.csv"};
  std::vector<std::string> with_report = args;
  with_report.insert(with_report.end(), {"--report", "r.html"});
  const run_result plain = parents(dir.path, args);
  const std::string csv = read_file(dir.path / "b.csv");
  const run_result p = parents(dir.path, with_report);
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out, plain.out);
  EXPECT_EQ(p.err, plain.err);
  EXPECT_EQ(read_file(dir.path / "b.csv"), csv);

  const std::string html = read_file(dir.path / "r.html");
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n")) << html.substr(0, 80);
  EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
  EXPECT_EQ(met::test_support::occurrences(html, "<script"), 2u);
  met::test_support::expect_self_contained(html);
  EXPECT_NE(html.find("<dt>orbit files</dt><dd>comets.txt, orbits.txt</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>never within --max-moid</dt><dd>1 body (no rows)</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>ended by a consistency check</dt><dd>1 body</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>candidates</dt><dd>18</dd>"), std::string::npos);

  // The rows of the data, one per node, in the order of the files; "far" has none.
  const std::size_t from = html.find("\"rows\":[\n");
  ASSERT_NE(from, std::string::npos);
  const std::string rows = html.substr(from, html.find("]],\n\"", from) - from);
  EXPECT_EQ(met::test_support::occurrences(html, "\"far\""), 0u);
  std::vector<std::string> designations;
  for (std::size_t at = rows.find("\n["); at != std::string::npos; at = rows.find("\n[", at + 1)) {
    const std::size_t q = rows.find('"', at);
    designations.push_back(rows.substr(q + 1, rows.find('"', q + 1) - q - 1));
  }
  EXPECT_EQ(designations, (std::vector<std::string>{"1P", "1P", "1I", "1I", "broken", "broken", "C/1861 G1 (Thatcher)",
                                                    "C/1861 G1 (Thatcher)"}));
  EXPECT_NE(rows.find("[1,\"1P\",1,\"Halley\",0.0771,\"H1\",44.682,337.338,-0.762,65.770,"), std::string::npos) << rows;
  EXPECT_NE(rows.find(",31,\"ETA\",\"eta Aquariids\",0.0773,1,"), std::string::npos);
  EXPECT_NE(rows.find("[3,\"1I\",1,\"`Oumuamua\","), std::string::npos);
  EXPECT_NE(rows.find(",\"ERROR IN SUBROUTINE `RADIANT` (ABS(SIN**2(HFI) + COS**2(HFI)).GT.1); QKONTR ="), std::string::npos);
  EXPECT_NE(rows.find(",6,\"LYR\",\"April Lyrids\",0.0185,1,"), std::string::npos);
}

}  // namespace
