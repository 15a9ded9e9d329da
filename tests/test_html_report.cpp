// The HTML reports: text from input escaped wherever it enters the page, a page that needs
// nothing from outside itself, and the markers, counts and data of both reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "elements/elements_report.hpp"
#include "report/html.hpp"
#include "report/markup.hpp"
#include "radiants/radiants_report.hpp"

namespace met::report {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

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
    r.moid2 = 1111.0;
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

TEST(RadiantsHtml, OnePairOfMarkersPerShowerWithAPredictionOnEachMap) {
  const std::vector<radiants_row> rows = radiants_rows();
  const std::string html = radiants_html(radiants_info("showers.cat"), rows);
  for (const radiants_row& r : rows) {
    SCOPED_TRACE(r.line);
    const std::string ids = " data-line=\"" + std::to_string(r.line) + "\" data-iau=\"" + std::to_string(r.shower.iau) +
                            "\" data-adno=\"" + std::to_string(r.shower.adno) + "\"";
    // Markers of a class whose attributes end with the shower's identity.
    const auto n = [&](const std::string& cls) {
      std::size_t found = 0;
      const std::string open = "<circle class=\"" + cls + "\"";
      for (std::size_t p = html.find(open); p != std::string::npos; p = html.find(open, p + 1)) {
        const std::size_t end = html.find("/>", p);
        found += html.compare(end - ids.size(), ids.size(), ids) == 0;
      }
      return found;
    };
    EXPECT_EQ(n("cat"), 2u);  // one on each map
    EXPECT_EQ(n("pred"), r.has_prediction() ? 2u : 0u);
  }
  // Classes tell the method and whether the shower is out of tolerance.
  EXPECT_EQ(count(html, "<g class=\"s mH ok\">"), 2u);
  EXPECT_EQ(count(html, "<g class=\"s mQ out\">"), 2u);
  EXPECT_EQ(count(html, "<g class=\"s none\">"), 2u);
  // The out-of-tolerance pair straddles the edge of the equatorial map: its join is cut in
  // two there, while on the Sun-centred map it is one segment; shower 1 has one on each.
  EXPECT_EQ(count(html, "class=\"join\""), 2u + 3u);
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

TEST(RadiantsHtml, TableDataHoldsEveryShowerWithItsFlags) {
  const std::string html = radiants_html(radiants_info("showers.cat"), radiants_rows());
  // line, iau, adno, ls, ra, dec, vg, method, ls_pred, ra_pred, dec_pred, vg_pred, d, deviations, moids, mask.
  EXPECT_NE(html.find("[1,100,0,120.000,300.000,-10.000,23.000,\"H1\",120.500,301.000,-10.500,22.500,0.0000,"
                      "0.000,0.000,0.000,0.000,0.0100,null,0]"),
            std::string::npos);
  EXPECT_NE(html.find("[3,102,2,120.000,300.000,-10.000,23.000,\"-\",null,null,null,null,null,null,null,null,null,"
                      "0.0100,null,1]"),
            std::string::npos);
  EXPECT_NE(html.find(",8]"), std::string::npos);  // shower 2: Vg out of tolerance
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
  for (const std::string& html : {radiants_html(info, radiants_rows()), elements_html(einfo, std::vector{erow})}) {
    EXPECT_EQ(count(html, "<script"), 2u);
    EXPECT_EQ(count(html, "</script>"), 2u);
    EXPECT_EQ(count(html, "<style"), 1u);
    EXPECT_EQ(count(html, "<img"), 0u);
    EXPECT_EQ(count(html, "<iframe"), 0u);
    EXPECT_EQ(count(html, "<!--"), 0u);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  }
}

TEST(ReportHtml, NeedsNothingFromOutsideThePage) {
  elements_row erow;
  erow.line = 1;
  for (const std::string& html :
       {radiants_html(radiants_info("showers.cat"), radiants_rows()), elements_html(elements_run_info{}, std::vector{erow})}) {
    EXPECT_EQ(html.find("http:"), std::string::npos);
    EXPECT_EQ(html.find("https:"), std::string::npos);
    EXPECT_EQ(html.find("//"), html.find("// Interaction"));  // only the script's own comments
    EXPECT_EQ(html.find(" src="), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("@import"), std::string::npos);
    EXPECT_EQ(html.find("@font-face"), std::string::npos);
    EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'"),
              std::string::npos);
  }
}

TEST(ElementsHtml, ScatterPlotsCarryOneMarkerPerFiniteShower) {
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
  EXPECT_EQ(count(html, "<svg id=\"scatter-"), 5u);
  EXPECT_EQ(count(html, "class=\"band\""), 5u);
  EXPECT_EQ(count(html, "class=\"identity\""), 5u);
  EXPECT_EQ(count(html, "data-line=\"1\""), 5u);
  EXPECT_EQ(count(html, "data-line=\"2\""), 4u);  // its eccentricity is not a number
  EXPECT_EQ(count(html, "<circle class=\"pt out\""), 1u);
}

}  // namespace
}  // namespace met::report
