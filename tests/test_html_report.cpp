// The HTML reports: text from input escaped wherever it enters the page, a page that needs
// nothing from outside itself, and the markers, counts and data of both reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "elements/elements_report.hpp"
#include "radiants/radiants_report.hpp"
#include "report/html.hpp"
#include "report/markup.hpp"
#include "tests/file_test_support.hpp"
#include "tests/report_test_support.hpp"

namespace met::report {
namespace {

using met::test_support::occurrences;

TEST(EscapeMarkup, NoByteOfInputOpensMarkupOrEndsAnAttribute) {
  struct row {
    std::string in, out;
  };
  for (const row& r : std::vector<row>{
           {"showers.cat", "showers.cat"},
           {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
           {"a&b", "a&amp;b"},
           {"\"quoted\" 'name'", "&quot;quoted&quot; &#39;name&#39;"},
           {"tab\tand\nline", "tab\tand\nline"},
           {std::string("nul\0esc\x1b", 8), "nul\xEF\xBF\xBD" "esc\xEF\xBF\xBD"},
           {"caf\xC3\xA9 \xE2\x98\x89", "caf\xC3\xA9 \xE2\x98\x89"},       // well-formed UTF-8 passes
           {"bad\xC3(", "bad\xEF\xBF\xBD("},                               // cut-short sequence
           {"\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},                       // overlong '<'
           {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},       // surrogate
       }) {
    EXPECT_EQ(escape_markup(r.in), r.out) << r.in;
  }
}

TEST(JsonString, SafeInsideAScriptElement) {
  struct row {
    std::string in, out;
  };
  for (const row& r : std::vector<row>{
           {"plain", "\"plain\""},
           {"</script><b>", "\"\\u003c/script\\u003e\\u003cb\\u003e\""},
           {"a\"b\\c", "\"a\\\"b\\\\c\""},
           {"line\nfeed\x01", "\"line\\nfeed\\u0001\""},
           {"sep\xE2\x80\xA8par\xE2\x80\xA9", "\"sep\\u2028par\\u2029\""},
           {"bad\xFF", "\"bad\\ufffd\""},
           {"\xCE\xBB", "\"\xCE\xBB\""},
       }) {
    EXPECT_EQ(json_string(r.in), r.out) << r.in;
  }
}

TEST(JsonFixed, DecimalsAsTheTablesPrintThem) {
  EXPECT_EQ(json_fixed(122.3, 3), "122.300");
  EXPECT_EQ(json_fixed(0.0005, 3), "0.001");  // binary value of 0.0005 lies above the tie
  EXPECT_EQ(json_fixed(12.25, 1), "12.2");    // an exact tie goes to the even digit
  EXPECT_EQ(json_fixed(std::nullopt, 3), "null");
  EXPECT_EQ(json_fixed(std::numeric_limits<double>::quiet_NaN(), 3), "\"NaN\"");
  EXPECT_EQ(json_fixed(-std::numeric_limits<double>::infinity(), 3), "\"-Infinity\"");
}

// Three showers: one within tolerance, one out of tolerance whose radiants lie on either
// side of the edge of both maps, one without a prediction.
std::vector<radiants_row> radiants_rows() {
  std::vector<radiants_row> rows(3);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    radiants_row& r = rows[k];
    r.line = static_cast<std::int32_t>(k + 1);
    r.shower.iau = 100 + static_cast<std::int32_t>(k);
    r.shower.adno = static_cast<std::int32_t>(k);
    r.shower.ls = 120;
    r.shower.ra = 300;
    r.shower.dec = -10;
    r.shower.vg = 23;
    r.moid1 = 0.01;
    r.moid2 = std::nullopt;  // no approach within 100 au
  }
  rows[0].method = 'H';
  rows[0].solution = 1;
  rows[0].ls_pred = 120.5;
  rows[0].ra_pred = 301;
  rows[0].dec_pred = -10.5;
  rows[0].vg_pred = 22.5;
  rows[1].method = 'Q';
  rows[1].solution = 2;
  rows[1].shower.ra = 359;  // RA 359 and 1 straddle the edge of the equatorial map (centre 180)
  rows[1].ra_pred = 1;
  rows[1].ls_pred = 121;
  rows[1].dec_pred = 0;
  rows[1].vg_pred = 30;
  rows[1].out_vg = true;
  rows[1].dvg = 7;
  rows[2].out_ls = true;  // no prediction: compared with zeros by the deviation list
  return rows;
}

radiants_run_info radiants_info(const std::string& catalogue) {
  radiants_run_info info;
  info.catalogue_file = catalogue;
  info.catalogue_size = 3;
  info.tol_ls = 0.5;
  info.tol_ra = 1.5;
  info.tol_dec = 1;
  info.tol_vg = 2;
  info.letters = {'Q', 'B', 'W', 'A', 'H', 'P'};
  info.date = "2025-01-02 03:04:05 UTC";
  info.program = "radiants";
  return info;
}

// The maps are drawn by the page's script from the rows: every shower's catalogue and
// predicted radiant in the equatorial and Sun-centred frames, the ecliptic for the
// equatorial map and the separation beyond which a shower is strong by default.
TEST(RadiantsHtml, DataHoldWhatTheMapsAreDrawnFrom) {
  const std::string html = radiants_html(radiants_info("showers.cat"), radiants_rows());
  // Shower 1: RA 300 DEC -10 at LS 120 lies at ecliptic longitude 300.04, latitude 10.37
  // (by the spherical-triangle formulae); its Sun-centred longitude is 180.04, the antihelion.
  const std::size_t row1 = html.find("[1,100,0,null,null,null,null,120.000,300.000,-10.000,23.000,0.000,\"H1\",120.500,"
                                     "301.000,-10.500,22.500,0.0000,0.000,0.000,0.000,0.000,");
  ASSERT_NE(row1, std::string::npos);
  const std::string tail = html.substr(row1, html.find(']', row1) - row1);
  EXPECT_NE(tail.find(",1.104,0.0100,null,1.000,180.038,10.366,"), std::string::npos) << tail;  // sep, moids, RA the short way
  // No prediction: every predicted value, the separation and the predicted position are null.
  EXPECT_NE(html.find("[3,102,2,null,null,null,null,120.000,300.000,-10.000,23.000,0.000,\"-\",null,null,null,null,null,"
                      "null,null,null,null,null,0.0100,null,null,"),
            std::string::npos);
  EXPECT_NE(html.find("\"sky\":{\"letters\":\"QBWAHP\",\"tol\":{\"ls\":0.500000,\"ra\":1.500000,\"dec\":1.000000,"
                      "\"vg\":2.000000},\"strong_sep\":1.500000,\"ecliptic\":[[0.00,0.00],"),
            std::string::npos);
  EXPECT_NE(html.find("<figure class=\"figure\" id=\"fig-map\" data-figure=\"map\">"), std::string::npos);
  EXPECT_NE(html.find("\"tip\":{\"lines\":"), std::string::npos);
  // The histogram of separations with the default threshold marked.
  EXPECT_NE(html.find("<svg id=\"hist-sep\""), std::string::npos);
}

// A row with the shower's name: its code and name in the data, escaped for the script
// element; rows without a name have null there.
TEST(RadiantsHtml, NamesOfShowersInTheData) {
  std::vector<radiants_row> rows = radiants_rows();
  rows[0].identity = {"GEM", "Geminids </script><b>", "1", "3200 Phaethon"};
  const std::string html = radiants_html(radiants_info("showers.cat"), rows);
  EXPECT_NE(html.find("[1,100,0,\"GEM\",\"Geminids \\u003c/script\\u003e\\u003cb\\u003e\",\"1\",\"3200 Phaethon\",120.000,"),
            std::string::npos);
  EXPECT_NE(html.find("[2,101,1,null,null,null,null,"), std::string::npos);
  EXPECT_NE(html.find("{\"key\":\"code\",\"label\":\"Code\""), std::string::npos);
  EXPECT_EQ(occurrences(html, "<script"), 2u);
}

// Marks besides the flags: a flag that only the comparison across 0/360 raises, and values
// no orbit can have.
TEST(RadiantsHtml, MarksOfWrapAndImpossibleValues) {
  radiants_row r = radiants_rows()[1];  // RA 359 against 1 on the equator: 2 deg apart the short way
  r.shower.dec = 0;
  r.out_ra = true;
  r.dra = -358;
  struct row {
    const char* what;
    double tol_ra, vg, vg_pred, e;
    bool out_ra;
    radiants_marks expected;
  };
  for (const row& c : std::vector<row>{
           {"RA flag within tolerance the short way", 5, 23, 30, 0.9, true, {true, false, false, false}},
           {"RA flag beyond tolerance either way", 1.5, 23, 30, 0.9, true, {false, false, false, false}},
           {"no RA flag", 5, 23, 30, 0.9, false, {false, false, false, false}},
           {"speeds above 72 km/s and e above 10", 5, 72.5, 1155, 868, false, {false, true, true, true}},
           {"72 km/s and e 10 themselves pass", 5, 72, 72, 10, false, {false, false, false, false}},
       }) {
    SCOPED_TRACE(c.what);
    r.out_ra = c.out_ra;
    r.shower.vg = c.vg;
    r.vg_pred = c.vg_pred;
    r.shower.orbit[1] = c.e;
    const radiants_marks m = row_marks(r, c.tol_ra);
    EXPECT_EQ(m.ra_wrap_only, c.expected.ra_wrap_only);
    EXPECT_EQ(m.vg_impossible, c.expected.vg_impossible);
    EXPECT_EQ(m.vg_pred_impossible, c.expected.vg_pred_impossible);
    EXPECT_EQ(m.e_impossible, c.expected.e_impossible);
  }
  ASSERT_TRUE(radiant_separation(r));
  EXPECT_NEAR(*radiant_separation(r), 2, 1e-12);
  EXPECT_NEAR(*ra_difference_reduced(r), 2, 1e-12);
  r.method = '-';
  r.solution = 0;
  EXPECT_FALSE(radiant_separation(r));
  EXPECT_FALSE(ra_difference_reduced(r));
  EXPECT_FALSE(row_marks(r, 5).vg_pred_impossible);  // the all-zero prediction of no solution is no speed
}

TEST(RadiantsHtml, CountsSettingsAndIncompleteRun) {
  radiants_run_info info = radiants_info("showers.cat");
  const std::vector<radiants_row> rows = radiants_rows();
  std::string html = radiants_html(info, rows);
  EXPECT_NE(html.find("<tr data-method=\"H\"><td><span class=\"swatch mH\"></span>H</td><td>1</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr data-method=\"-\"><td><span class=\"swatch none\"></span>no solution</td><td>1</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<td id=\"out-any\">2</td>"), std::string::npos);
  EXPECT_NE(html.find("<dt>tolerance RA</dt><dd>1.5 deg</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>date of the run</dt><dd>2025-01-02 03:04:05 UTC</dd>"), std::string::npos);
  EXPECT_EQ(html.find("id=\"incomplete\""), std::string::npos);

  info.stop = std::vector<std::string>{"", "  ERROR IN SUBROUTINE <RADIANT> (AV.NE.VE)."};
  html = radiants_html(info, std::span(rows).first(2));
  EXPECT_NE(html.find("id=\"incomplete\""), std::string::npos);
  EXPECT_NE(html.find("this report holds the 2 showers before it"), std::string::npos);
  EXPECT_NE(html.find("ERROR IN SUBROUTINE &lt;RADIANT&gt; (AV.NE.VE)."), std::string::npos);
  EXPECT_NE(html.find("<dd>2 (incomplete run)</dd>"), std::string::npos);
}

// A hostile catalogue name (it comes from the parameter file) and a hostile stop message
// must stay text: the page keeps exactly its own two script elements and no other element
// that could load or run anything.
TEST(ReportHtml, HostileTextStaysText) {
  const std::string hostile =
      "\"><script>alert(1)</script><img src=x onerror=alert(1)><style>@import 'http://x'</style>"
      "</script><!--\xE2\x80\xA8.cat";
  radiants_run_info info = radiants_info(hostile);
  info.stop = std::vector<std::string>{"<iframe src=\"http://example.invalid\"></iframe>"};
  elements_run_info einfo;
  einfo.catalogue_file = hostile;
  einfo.stop = info.stop;
  elements_row erow;
  erow.line = 1;
  erow.identity.name = hostile;
  std::vector<radiants_row> rows = radiants_rows();
  rows[0].identity.code = hostile;
  for (const std::string& html : {radiants_html(info, rows), elements_html(einfo, std::vector{erow})}) {
    EXPECT_EQ(occurrences(html, "<script"), 2u);
    EXPECT_EQ(occurrences(html, "</script>"), 2u);
    EXPECT_EQ(occurrences(html, "<style"), 1u);
    EXPECT_EQ(occurrences(html, "<img"), 0u);
    EXPECT_EQ(occurrences(html, "<iframe"), 0u);
    EXPECT_EQ(occurrences(html, "<!--"), 0u);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  }
}

TEST(ReportHtml, NeedsNothingFromOutsideThePage) {
  elements_row erow;
  erow.line = 1;
  for (const std::string& html :
       {radiants_html(radiants_info("showers.cat"), radiants_rows()), elements_html(elements_run_info{}, std::vector{erow})}) {
    met::test_support::expect_self_contained(html);
  }
}

// The plots are drawn by the page's script from the rows and the "plots" member; a computed
// value that is not a number stays in the data as "NaN".
TEST(ElementsHtml, DataHoldWhatThePlotsAreDrawnFrom) {
  std::vector<elements_row> rows(2);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    rows[k].line = static_cast<std::int32_t>(k + 1);
    rows[k].shower.iau = 4;
    rows[k].shower.adno = static_cast<std::int32_t>(k);
    rows[k].shower.orbit = orbit_elements{{0.9, 0.7, 170, 280, 70}};
    rows[k].computed = orbit_elements{{0.95, 0.72, 171, 280.5, 71}};
  }
  rows[1].computed[1] = std::numeric_limits<double>::quiet_NaN();
  rows[1].out[0] = true;
  elements_run_info info;
  info.tolerances = {0.02, 0.03, 2, 1, 1};
  const std::string html = elements_html(info, rows);
  EXPECT_EQ(occurrences(html, "data-figure=\"scatter\""), 5u);
  EXPECT_NE(html.find("\"plots\":[{\"key\":\"q\",\"rec\":\"q_rec\",\"label\":\"q\",\"unit\":\"au\",\"tol\":0.020000,"
                      "\"flag\":0,\"wrap\":-1,\"dec\":5}"),
            std::string::npos);
  EXPECT_NE(html.find("{\"key\":\"node\",\"rec\":\"node_rec\",\"label\":\"\u03a9\",\"unit\":\"deg\",\"tol\":1.000000,"
                      "\"flag\":3,\"wrap\":1,\"dec\":3,\"lo\":0,\"hi\":360,\"step\":60}"),
            std::string::npos);
  // Each element's catalogue value, computed value and difference side by side.
  EXPECT_NE(html.find(",0.90000,0.95000,0.00000,0.70000,\"NaN\",0.00000,170.000,171.000,0.000,"), std::string::npos);
  EXPECT_NE(html.find(",1,0]"), std::string::npos);  // shower 2: q out of tolerance, no mark
}

// The node of IAU 128 in the published list: 359.7 in the catalogue, 1.572 computed. The
// deviation list compares them as plain numbers (-358.128, beyond a tolerance of 2 deg);
// the short way round they are 1.872 deg apart.
TEST(ElementsHtml, FlagsOnlyFromTheWrapAndImpossibleValues) {
  elements_row r;
  r.shower.vg = 30;
  r.shower.orbit = orbit_elements{{0.9, 0.7, 0.5, 359.7, 70}};
  r.computed = orbit_elements{{0.9, 0.7, 359.0, 1.572, 70}};
  for (std::size_t j = 0; j < 5; ++j) r.diff[j] = r.computed[j] - r.shower.orbit[j];
  r.out = {false, false, true, true, false};
  const std::array<double, 5> tol{0.05, 0.05, 5, 2, 2};
  const reduced_angle_differences d = angle_differences_reduced(r);
  EXPECT_NEAR(d.node, 1.872, 1e-9);
  EXPECT_NEAR(d.peri, -1.5, 1e-9);
  elements_marks m = row_marks(r, tol);
  EXPECT_TRUE(m.node_wrap_only);
  EXPECT_TRUE(m.peri_wrap_only);
  EXPECT_FALSE(m.vg_impossible || m.e_impossible || m.e_rec_impossible);

  r.computed[3] = 3.0;  // 3.3 deg the short way: beyond the tolerance however compared
  r.diff[3] = r.computed[3] - r.shower.orbit[3];
  r.shower.vg = 80;
  r.shower.orbit[1] = 868;
  r.computed[1] = 11;
  m = row_marks(r, tol);
  EXPECT_FALSE(m.node_wrap_only);
  EXPECT_TRUE(m.vg_impossible && m.e_impossible && m.e_rec_impossible);

  std::vector<elements_row> rows{r};
  rows[0].line = 1;
  elements_run_info info;
  info.tolerances = tol;
  const std::string html = elements_html(info, rows);
  EXPECT_NE(html.find(",12,29]"), std::string::npos);  // flags peri and node; marks peri wrap, Vg, e, e computed
}

}  // namespace
}  // namespace met::report
