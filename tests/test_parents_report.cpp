// The parents program's HTML report: one row per body and node with its best candidate and
// the list of all, the candidate showers' catalogued radiants once each for the map, the
// ranking criterion's D, text from the orbit files and the list kept as text, and the rows
// of a body as its prediction gives them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/earth_window.hpp"
#include "parents/body_outcome.hpp"
#include "parents/parents_report.hpp"
#include "tests/file_test_support.hpp"

namespace met::parents {
namespace {

using met::test_support::occurrences;

// The data's rows, one text per row as the page writes them.
std::vector<std::string> data_rows(const std::string& html) {
  const std::string open = "\"rows\":[\n";
  const std::size_t from = html.find(open);
  if (from == std::string::npos) return {};
  // The last row's bracket, the rows' bracket, the next member.
  const std::size_t to = html.find("]],\n\"", from);
  if (to == std::string::npos) return {};
  std::vector<std::string> rows;
  const std::string rest = html.substr(from + open.size(), to + 1 - from - open.size());
  for (std::size_t p = 0; p < rest.size();) {
    std::size_t q = rest.find("],\n", p);
    if (q == std::string::npos) q = rest.size() - 1;
    rows.push_back(rest.substr(p, q + 1 - p));
    p = q + 3;
  }
  return rows;
}

// The value of the data's member "links", as written (up to the member after it, "tip").
std::string links_member(const std::string& html) {
  const std::string open = ",\n\"links\":";
  const std::size_t from = html.find(open);
  if (from == std::string::npos) return {};
  const std::size_t to = html.find(",\n\"tip\":", from + open.size());
  return html.substr(from + open.size(), to - from - open.size());
}

bodies::body_record body(std::string designation, std::string name, orbit_elements orbit) {
  bodies::body_record b;
  b.designation = std::move(designation);
  b.name = std::move(name);
  b.orbit = orbit;
  return b;
}

report_row row(std::size_t body, int node, std::optional<double> moid, char method, int solution, double ls, double ra,
               double dec, double vg, double d) {
  report_row r;
  r.body = body;
  r.node = node;
  r.moid = moid;
  r.method = method;
  r.solution = solution;
  r.ls = ls;
  r.ra = ra;
  r.dec = dec;
  r.vg = vg;
  r.d = d;
  return r;
}

shower_match match(std::size_t shower, int node, double d_sh, double d_d, double d_h, double sep, std::size_t rank) {
  shower_match m;
  m.shower = shower;
  m.node = node;
  m.d_sh = d_sh;
  m.d_d = d_d;
  m.d_h = d_h;
  m.sep = sep;
  m.rank = rank;
  return m;
}

shower_record shower(std::int32_t iau, std::int32_t adno, double ls, double ra, double dec, double vg) {
  shower_record s;
  s.iau = iau;
  s.adno = adno;
  s.ls = ls;
  s.ra = ra;
  s.dec = dec;
  s.vg = vg;
  return s;
}

const std::string HOSTILE = "</script><img src=x onerror=alert(1)> \"quoted\" & 'single'";

// Four bodies: Halley with candidates at both nodes (two solutions of the eta Aquariids at
// node 1), one whose check failed, 1I (whose name in the comet file begins with a
// backquote) with a node no method reached, and a body with markup in its designation and
// name; five known showers, one of them no candidate.
struct fixture {
  std::vector<bodies::body_record> bodies{
      body("1P", "Halley", {{0.57179, 0.967982, 112.3617, 59.4631, 162.1654}}),
      body("broken", "", {{0.5, 0.9, 100, 50, 40}}),
      body("1I", "`Oumuamua", {{0.255, 1.2, 241.8, 24.6, 122.7}}),
      body(HOSTILE, HOSTILE, {{1, 0.5, 10, 20, 30}}),
  };
  std::vector<report_row> rows{
      row(0, 1, 0.0771, 'H', 1, 90, 0, 0, 65.77, 0.0817),
      row(0, 2, 0.1495, 'H', 2, 210.514, 97.132, 15.926, 66.615, 0.154),
      row(1, 1, 0.3, '-', 0, 0, 0, 0, 0, 0),
      row(1, 2, std::nullopt, '-', 0, 0, 0, 0, 0, 0),
      row(2, 1, 0.05, '-', 0, 0, 0, 0, 0, 0),
      row(2, 2, 0.02, 'P', 2, 190.25, 0, 0, 26.5, 0.0123),
      row(3, 1, 0.1, 'Q', 1, 10, 0, 0, 30, 0.001),
      row(3, 2, 0.2, 'B', 2, 200, 180, -10, 40, 0.002),
  };
  std::vector<std::vector<shower_match>> matches{
      {match(1, 1, 0.0773, 0.03, 0.08, 1.8, 1), match(4, 1, 0.09, 0.035, 0.1, 3, 2), match(0, 2, 0.1499, 0.05, 0.15, 2.3, 1),
       match(2, 1, 0.2, 0.01, 0.21, 10.5, 3)},
      {},
      {match(2, 2, 0.1, 0.04, 0.12, 7.25, 1)},
      {},
  };
  known_showers showers;
  parents_run_info info;

  fixture() {
    rows[2].check = rows[3].check = "ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).";
    showers.file = "streamfulldata.csv";
    showers.from_list = true;
    showers.records = {shower(8, 1, 208.7, 94.7, 15.9, 66.53), shower(31, 0, 45.6, 339.0, -1.4, 65.0),
                       shower(999, 2, 100, 0, 0, 30), shower(4, 1, 262.1, 113.2, 32.5, 33.8),
                       shower(31, 1, 46.0, 338.0, -1.0, 66.0)};
    showers.identity.resize(5);
    showers.identity[0].code = "ORI";
    showers.identity[0].name = "Orionids";
    showers.identity[1].code = "ETA";
    showers.identity[1].name = "eta Aquariids";
    showers.identity[2].code = "<X>";
    showers.identity[2].name = HOSTILE;
    showers.identity[3].code = "GEM";
    showers.identity[3].name = "Geminids";
    showers.identity[4] = showers.identity[1];
    info.orbit_files = {"orbits.txt"};
    info.showers_file = showers.file;
    info.from_list = true;
    info.showers = 5;
    info.bodies_read = 5;
    info.predicted = 4;
    info.beyond_moid = 1;
    info.stopped = 1;
    info.candidates = 5;
    info.date = "2027-01-02 03:04:05 UTC";
    info.program = "parents";
  }

  std::string html() const { return parents_html(info, bodies, rows, matches, &showers); }
};

// Each row: the body, the node, its MOID and prediction, the best candidate of that node
// (IAU, code, name, the ranking D, rank, separation), how many candidates and which, the
// check's message; the mark bits say: a candidate (1), a failed check (2), a best candidate
// ranked first (4).
TEST(ParentsReport, EachRowShowsItsNodesBestCandidateAndListsAll) {
  const fixture f;
  const std::vector<std::string> rows = data_rows(f.html());
  ASSERT_EQ(rows.size(), 8u);
  const std::vector<std::string> prefixes{
      "[1,\"1P\",1,\"Halley\",0.0771,\"H1\",90.000,0.000,0.000,65.770,0.0817,31,\"ETA\",\"eta Aquariids\",0.0773,1,1.800,3,"
      "\"ETA \u00d72, \\u003cX\\u003e\",null,0.5718,0.9680,162.165,270.000,0.000,",
      "[2,\"1P\",2,\"Halley\",0.1495,\"H2\",210.514,97.132,15.926,66.615,0.1540,8,\"ORI\",\"Orionids\",0.1499,1,2.300,1,"
      "\"ORI\",null,",
      "[3,\"broken\",1,null,0.3000,\"-\",null,null,null,null,null,null,null,null,null,null,null,null,null,"
      "\"ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).\",",
      "[4,\"broken\",2,null,null,\"-\",null,null,null,null,null,null,null,null,null,null,null,null,null,"
      "\"ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).\",",
      "[5,\"1I\",1,\"`Oumuamua\",0.0500,\"-\",null,null,null,null,null,null,null,null,null,null,null,null,null,null,",
      "[6,\"1I\",2,\"`Oumuamua\",0.0200,\"P2\",190.250,0.000,0.000,26.500,0.0123,999,\"\\u003cX\\u003e\",",
  };
  for (std::size_t k = 0; k < prefixes.size(); ++k) EXPECT_TRUE(rows[k].starts_with(prefixes[k])) << rows[k];
  const std::vector<std::string> marks{",0,5]", ",0,5]", ",0,2]", ",0,2]", ",0,0]", ",0,5]", ",0,0]", ",0,0]"};
  for (std::size_t k = 0; k < marks.size(); ++k) EXPECT_TRUE(rows[k].ends_with(marks[k])) << rows[k];
  // A node without a prediction has no place on the map; one with a prediction has its
  // Sun-centred longitude (RA 0, DEC 0 at LS 90 lies at ecliptic longitude 0: 270).
  EXPECT_TRUE(rows[4].ends_with("null,null,0,0]")) << rows[4];
  EXPECT_TRUE(rows[5].ends_with(",169.750,0.000,0,5]")) << rows[5];
}

// The map joins each row to its candidates: the candidate showers once each, numbered in
// the order the rows first name them (a shower that is no candidate is left out), and per
// row its node's candidates as [shower, ranking D, rank, separation] in the order of D.
TEST(ParentsReport, CandidateShowersOnceEachWithTheirCataloguedRadiants) {
  const fixture f;
  const std::string links = links_member(f.html());
  const std::string showers = links.substr(links.find("\"showers\":"), links.find(",\n\"of\"") - links.find("\"showers\":"));
  EXPECT_TRUE(showers.starts_with("\"showers\":[[31,0,\"ETA\",\"eta Aquariids\",45.600,339.000,-1.400,65.000,")) << showers;
  EXPECT_EQ(occurrences(showers, "\n"), 3u) << showers;  // four showers
  EXPECT_NE(showers.find("\n[999,2,\"\\u003cX\\u003e\",\"\\u003c/script\\u003e"), std::string::npos) << showers;
  EXPECT_NE(showers.find("\n[8,1,\"ORI\",\"Orionids\",208.700,94.700,15.900,66.530,"), std::string::npos) << showers;
  EXPECT_EQ(showers.find("GEM"), std::string::npos);
  // The shower at RA 0, DEC 0 on the ecliptic at LS 100: Sun-centred longitude 260.
  EXPECT_NE(showers.find(",100.000,0.000,0.000,30.000,260.000,0.000]"), std::string::npos) << showers;
  EXPECT_TRUE(links.ends_with("\"of\":[[[0,0.0773,1,1.800],[1,0.0900,2,3.000],[2,0.2000,3,10.500]],\n"
                              "[[3,0.1499,1,2.300]],\n[],\n[],\n[],\n[[2,0.1000,1,7.250]],\n[],\n[]]}"))
      << links;
}

// The criterion that ranks gives the D of the best candidate and of the links, and names
// the column.
TEST(ParentsReport, TheRankingCriterionsD) {
  struct row {
    criterion by;
    std::string label, first_row, first_link;
  };
  for (const row& r : std::vector<row>{
           {criterion::southworth_hawkins, "D_SH", ",0.0773,1,1.800,3,", "[0,0.0773,1,1.800]"},
           {criterion::drummond, "D'", ",0.0300,1,1.800,3,", "[0,0.0300,1,1.800]"},
           {criterion::jopek, "D_H", ",0.0800,1,1.800,3,", "[0,0.0800,1,1.800]"},
       }) {
    fixture f;
    f.info.match.ranked_by = r.by;
    const std::string html = f.html();
    EXPECT_NE(html.find("{\"key\":\"d\",\"label\":\"" + r.label + "\""), std::string::npos) << r.label;
    EXPECT_NE(data_rows(html)[0].find(r.first_row), std::string::npos) << r.label;
    EXPECT_NE(links_member(html).find("\"of\":[[" + r.first_link), std::string::npos) << r.label;
  }
}

// Designations and names from the orbit files, codes and names from the list and the
// files' names stay text in the data and in the markup; the page keeps its own two script
// elements and asks for nothing outside itself.
TEST(ParentsReport, TextFromTheFilesStaysText) {
  fixture f;
  f.info.orbit_files = {HOSTILE, "CometEls.txt"};
  const std::string html = f.html();
  EXPECT_EQ(occurrences(html, "<script"), 2u);
  EXPECT_EQ(occurrences(html, "</script>"), 2u);
  EXPECT_EQ(occurrences(html, "<img"), 0u);
  EXPECT_NE(html.find("<title>Parents report: &lt;/script&gt;&lt;img src=x onerror=alert(1)&gt; &quot;quoted&quot; &amp; "
                      "&#39;single&#39;, CometEls.txt</title>"),
            std::string::npos);
  const std::string hostile_json =
      "\"\\u003c/script\\u003e\\u003cimg src=x onerror=alert(1)\\u003e \\\"quoted\\\" \\u0026 'single'\"";
  EXPECT_TRUE(data_rows(html)[6].starts_with("[7," + hostile_json + ",1," + hostile_json + ",")) << data_rows(html)[6];
}

// The run's settings and counts; without showers to match against, no candidate columns
// have values, and neither the filter nor the map offers candidates.
TEST(ParentsReport, SettingsAndCounts) {
  fixture f;
  std::string html = f.html();
  for (const std::string& s :
       {std::string("<dt>orbit files</dt><dd>orbits.txt</dd>"), std::string("<dt>bodies read</dt><dd>5</dd>"),
        std::string("<dt>bodies predicted</dt><dd>4 (8 rows, one per node)</dd>"),
        std::string("<dt>never within --max-moid</dt><dd>1 body (no rows)</dd>"),
        std::string("<dt>published list</dt><dd>streamfulldata.csv (5 usable solutions)</dd>"),
        std::string("<dt>--max-moid</dt><dd>0.2 au</dd>"), std::string("<dt>--max-d</dt><dd>0.25</dd>"),
        std::string("<dt>criterion</dt><dd>D_SH (--criterion sh)</dd>"), std::string("<dt>candidates</dt><dd>5</dd>"),
        std::string("<td id=\"rows-all\">8</td>"), std::string("<td id=\"rows-cand\">3</td>"),
        std::string("<td id=\"rows-first\">3</td>"), std::string("<td id=\"rows-check\">2</td>"),
        std::string("<option value=\"cand\">with a candidate</option>")}) {
    EXPECT_NE(html.find(s), std::string::npos) << s;
  }
  // H chosen at two nodes, P, Q and B at one each, three nodes without a solution.
  EXPECT_NE(html.find("<tr data-method=\"H\"><td><span class=\"swatch mH\"></span>H</td><td>2</td></tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr data-method=\"-\"><td><span class=\"swatch none\"></span>no solution</td><td>3</td></tr>"),
            std::string::npos);

  f.info.showers_file.reset();
  f.info.max_moid_au = std::numeric_limits<double>::infinity();
  html = parents_html(f.info, f.bodies, f.rows, std::vector<std::vector<shower_match>>(4), nullptr);
  EXPECT_NE(html.find("<dt>--max-moid</dt><dd>inf (every body)</dd>"), std::string::npos);
  EXPECT_EQ(html.find("never within"), std::string::npos);
  EXPECT_EQ(html.find("value=\"cand\""), std::string::npos);
  EXPECT_EQ(html.find("<dt>criterion</dt>"), std::string::npos);
  // Nothing to count or to draw strong: no row can have a candidate.
  EXPECT_NE(html.find(",\n\"counted\":null"), std::string::npos);
  EXPECT_NE(html.find("\"strong\":{\"marks\":1,\"text\":null,"), std::string::npos);
  const std::vector<std::string> rows = data_rows(html);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_TRUE(rows[0].starts_with("[1,\"1P\",1,\"Halley\",0.0771,\"H1\",90.000,0.000,0.000,65.770,0.0817,null,null,null,null,"
                                  "null,null,null,null,null,"))
      << rows[0];
  EXPECT_NE(links_member(html).find("\"showers\":[],\n\"of\":[[],\n[],"), std::string::npos) << links_member(html);
}

// The rows of a body are its prediction's: the MOID of each half and the chosen solution of
// each node; a body whose check failed keeps both rows, with the check's message and no
// prediction.
TEST(ParentsReport, RowsOfABodyAsItsPredictionGivesThem) {
  static const earth_window win = year_2000_window();
  body_settings settings;
  settings.win = &win;
  settings.max_moid_au = std::numeric_limits<double>::infinity();

  const bodies::body_record halley = body("1P", "Halley", {{0.57179, 0.967982, 112.3617, 59.4631, 162.1654}});
  const body_outcome o = compute_body(halley, settings);
  const std::vector<report_row> rows = report_rows(7, o);
  ASSERT_EQ(rows.size(), 2u);
  for (int k = 1; k <= 2; ++k) {
    const report_row& r = rows[k - 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(r.body, 7u);
    EXPECT_EQ(r.node, k);
    const std::optional<approach_point>& a =
        k == 1 ? o.prediction.runs.approaches.after_perihelion : o.prediction.runs.approaches.before_perihelion;
    ASSERT_TRUE(a && r.moid);
    EXPECT_EQ(*r.moid, a->dist_au);
    const std::optional<prediction>& p = o.prediction.node(k);
    ASSERT_TRUE(p);
    EXPECT_EQ(r.method, method_table[p->row].letter);
    EXPECT_EQ(r.solution, p->solution);
    EXPECT_EQ(r.ls, p->ls);
    EXPECT_EQ(r.ra, p->ra);
    EXPECT_EQ(r.dec, p->dec);
    EXPECT_EQ(r.vg, p->vg);
    EXPECT_EQ(r.d, p->change);
    EXPECT_EQ(r.check, "");
  }
  // README's worked example: H1 and H2.
  EXPECT_EQ(rows[0].method, 'H');
  EXPECT_EQ(rows[1].method, 'H');
  EXPECT_NEAR(rows[0].moid.value(), 0.0771, 5e-5);

  // An eccentricity that makes the radiant's direction of motion no unit pair.
  const body_outcome broken = compute_body(body("broken", "", {{0.5, 1e200, 100, 50, 40}}), settings);
  ASSERT_TRUE(broken.stop);
  for (const report_row& r : report_rows(0, broken)) {
    EXPECT_FALSE(r.has_prediction());
    EXPECT_EQ(r.method, '-');
    EXPECT_TRUE(r.check.starts_with("ERROR IN SUBROUTINE `RADIANT` (ABS(SIN**2(HFI) + COS**2(HFI)).GT.1); QKONTR =")) << r.check;
  }
}

}  // namespace
}  // namespace met::parents
