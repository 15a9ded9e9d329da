#include "parents/parents_report.hpp"

#include "common/textio_messages.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/textio.hpp"
#include "methods/prediction.hpp"
#include "report/markup.hpp"
#include "report/sky.hpp"
#include "report/table_data.hpp"

namespace met::parents {

namespace {

using report::json_fixed;
using report::json_string;
using report::labelled_text;
using report::table_column;
using report::table_value;

// Bits of a row's mark mask: what the table's filter and the map select by. No column is
// marked by them.
enum mark_bit : unsigned { HAS_CANDIDATE = 1u, CHECK_FAILED = 2u, BEST_RANKED_FIRST = 4u };


std::string_view criterion_title(criterion c) {
  return c == criterion::drummond ? "Drummond's D' of the body's orbit and the best candidate's"
         : c == criterion::jopek  ? "Jopek's D_H of the body's orbit and the best candidate's"
                                  : "Southworth-Hawkins D_SH of the body's orbit and the best candidate's";
}

std::vector<table_column> parents_columns(criterion c) {
  return {
      {"line", "Row", "row of the report", -1, -1, -1, true},
      {"body", "Designation", "the body's designation", -1, -1},
      {"node", "Node", "1: the node the body reaches after perihelion, 2: before", -1, -1},
      {"name", "Name", "the body's name, where its file gives one", -1, -1},
      {"moid", "MOID", "closest approach of this half of the orbit to the Earth's orbit, au", 4, -1},
      {"method", "Method", "chosen method and solution", -1, -1},
      {"ls_pred", "LS", "predicted solar longitude, deg", 3, -1},
      {"ra_pred", "RA", "predicted right ascension, deg (J2000.0)", 3, -1},
      {"dec_pred", "DEC", "predicted declination, deg (J2000.0)", 3, -1},
      {"vg_pred", "Vg", "predicted geocentric speed, km/s", 3, -1},
      {"d_pred", "D", "change measure of the chosen solution", 4, -1},
      {"iau", "IAU", "IAU number of the best candidate", -1, -1},
      {"code", "Code", "code of the best candidate in the published list", -1, -1},
      {"shower", "Shower", "name of the best candidate in the published list", -1, -1},
      {"d", criterion_symbol(c), criterion_title(c), 4, -1},
      {"rank", "Rank", "the body's rank among all bodies' candidates of that shower (1: closest)", -1, -1},
      {"sep", "Sep", "great-circle angle between the predicted radiant and the best candidate's, deg", 3, -1},
      {"ncand", "Cands", "number of candidates of this node", -1, -1},
      {"cands", "Candidates", "every candidate of this node by its code, in the order of the ranking D (\u00d7n: n solutions of that shower)", -1, -1},
      {"check", "Check", "the consistency check that ended the body's prediction", -1, -1},
      {"q", "q", "perihelion distance, au", 4, -1, -1, true},
      {"e", "e", "eccentricity", 4, -1, -1, true},
      {"incl", "i", "inclination, deg", 3, -1, -1, true},
      {"lam_pred", "\u03bb\u2212\u03bb\u2609", "Sun-centred ecliptic longitude of the predicted radiant, deg", 3, -1, -1,
       true},
      {"beta_pred", "\u03b2", "ecliptic latitude of the predicted radiant, deg", 3, -1, -1, true},
  };
}

// How the script names a row, which columns stay in place or are left out when empty, how
// it searches, counts and filters the rows.
void add_table_behaviour(report::table_data& data, bool candidates) {
  data.add_member("naming", "{\"parts\":[[\"\",\"body\"],[\" \",\"name\"],[\", node \",\"node\"]],\"line\":false}");
  data.add_member("find", "{\"number\":[],\"exact\":[],\"part\":[\"body\",\"name\"],\"candidates\":true}");
  data.add_member("sticky", "[\"body\",\"node\"]");
  data.add_member("optional",
                  "[\"name\",\"iau\",\"code\",\"shower\",\"d\",\"rank\",\"sep\",\"ncand\",\"cands\",\"check\"]");
  data.add_member("long", "[\"body\",\"name\",\"shower\",\"cands\",\"check\"]");
  data.add_member("noun", "[\"row\",\"rows\"]");
  data.add_member("counted", candidates ? "{\"marks\":1,\"text\":\"with a candidate\"}" : "null");
  data.add_member("filters", "{\"cand\":{\"marks\":1},\"first\":{\"marks\":4},\"check\":{\"marks\":2}}");
}

std::string method_letters_text() {
  std::string s;
  for (const auto& m : method_table) s += m.letter;
  return s;
}

std::string tip_layout() {
  return "{\"lines\":[[\"MOID of this half, au\",\"moid\"],[\"method and solution\",\"method\"],[\"change D\",\"d_pred\"],"
         "[\"q, au\",\"q\"],[\"e\",\"e\"],[\"i, deg\",\"incl\"],[\"check\",\"check\"]],"
         "\"head\":[\"LS\",\"RA\",\"DEC\",\"Vg\"],"
         "\"rows\":[[\"predicted\",[\"ls_pred\",\"ra_pred\",\"dec_pred\",\"vg_pred\"]]],\"candidates\":6}";
}

std::string sky_json(const parents_run_info& info) {
  const double moid_top =
      std::isfinite(info.max_moid_au) && info.max_moid_au > 0 ? info.max_moid_au : 0.2;
  const std::string d = std::string(criterion_symbol(info.match.ranked_by));
  std::string s =
      "{\"point\":{\"sun\":[\"lam_pred\",\"beta_pred\"],\"eq\":[\"ra_pred\",\"dec_pred\"]},"
      "\"letters\":" +
      json_string(method_letters_text()) +
      ",\"colour\":\"moid\",\"scales\":{"
      "\"moid\":{\"key\":\"moid\",\"lo\":0,\"hi\":" +
      json_fixed(moid_top, 6) +
      ",\"title\":\"MOID (au)\",\"reverse\":true,\"dec\":2},"
      "\"vg\":{\"key\":\"vg_pred\",\"lo\":10,\"hi\":72,\"title\":\"predicted Vg (km/s)\",\"dec\":0},"
      "\"d\":{\"key\":\"d\",\"lo\":0,\"hi\":" +
      json_fixed(info.match.max_d > 0 && std::isfinite(info.match.max_d) ? info.match.max_d : 0.25, 6) +
      ",\"title\":" + json_string(d + " of the best candidate") +
      ",\"reverse\":true,\"dec\":2}},"
      "\"strong\":{\"marks\":1,\"text\":" +
      std::string(info.showers_file ? "\"with a candidate\",\"faint\":\"no candidate\"" : "null,\"faint\":\"predicted radiant\"") +
      "},"
      "\"label\":{\"key\":\"d\",\"order\":1,\"marks\":4,\"text\":[\"body\",\"code\"],\"n\":15},"
      "\"title\":\"predicted radiants\",\"ecliptic\":[";
  bool first = true;
  for (const report::sky_curve_point& p : report::ecliptic_in_equatorial(2.0)) {
    if (!first) s += ',';
    first = false;
    s += "[" + json_fixed(p.lon_deg, 2) + "," + json_fixed(p.lat_deg, 2) + "]";
  }
  s += "]}";
  return s;
}

std::vector<labelled_text> parents_glossary(const parents_run_info& info) {
  const std::string d(criterion_symbol(info.match.ranked_by));
  return {
      {"Node 1, 2",
       "The two places where the body's orbit crosses the ecliptic, each of which may give a shower: node 1 is the "
       "node the body reaches after perihelion (true anomaly 0 to 180 deg), node 2 the one before. Each node has its "
       "row."},
      {"MOID",
       "Minimum orbit intersection distance: the closest approach of this half of the body's orbit (after "
       "perihelion for node 1, before it for node 2) to the Earth's orbit, au; empty when there is none within "
       "100 au. A body whose orbit never comes within --max-moid of the Earth's has no row."},
      {"Q, B, W, A, H, P",
       "The six methods of the radiants program that make the orbit meet the Earth's orbit and predict the radiant "
       "there: Q changes only q; B changes q and e together; W turns the orbit in its plane; A turns it about its "
       "line of apsides; H slides it along the ecliptic meridian; P puts the meteoroid at the Earth at the closest "
       "approach. Q and B take the Earth when it stands at the node's heliocentric longitude. \"H1\" in the Method "
       "column is the H-method's solution at node 1."},
      {"D", "The change the chosen method needed (as in the radiants program): |q - q'| for Q, the distance in the "
            "(q, e) plane for B, the Southworth-Hawkins D between the body's orbit and the adjusted one for W, A, H "
            "and P. Each node's prediction is the solution of that node with the smallest D over all methods."},
      {"D_SH, D', D_H",
       "Orbital similarity of the body's orbit and a catalogued shower's mean orbit: Southworth and Hawkins (1963), "
       "Drummond (1981), Jopek (1993). A shower is a candidate of the body when the ranking criterion (here " +
           d + ") is at most --max-d; it is a candidate of the node whose predicted solar longitude lies nearer the "
               "shower's."},
      {"Candidates, rank",
       "The candidates of a node in the order of " + d +
           "; the row shows the first (the best candidate) and lists all. Rank: the body's place among the "
           "candidates of all bodies of the run for that shower, by " +
           d + " (1: no body of the run comes closer)."},
      {"Sep", "The great-circle angle between the predicted radiant and the best candidate's catalogued radiant, deg."},
      {"Markers on the map",
       "The filled shape is the predicted radiant of a row, its shape telling the chosen method (legend) and its "
       "colour the MOID (or the predicted Vg, the best candidate's D, the method: the colour choice). A faint ring "
       "is the catalogued radiant of a candidate, a faint line joins each predicted radiant to its candidates. Rows "
       "with a candidate are drawn strong (outlined, on top), the others faint. A highlighted row shows its "
       "candidates' radiants and codes. Labels name the 15 shown rows whose best candidate ranks first with the "
       "smallest D. The map shows the rows the table's filter and search select."},
      {"Map",
       "Sun-centred: ecliptic longitude minus the solar longitude (\u03bb \u2212 \u03bb\u2609) against ecliptic "
       "latitude \u03b2, the apex of the Earth's way (270 deg) in the middle. Equatorial: RA against DEC, the ecliptic "
       "dashed. Hammer-Aitoff is equal-area; equirectangular draws longitude and latitude as straight axes. "
       "Longitude grows to the left. The wheel zooms about the pointer, dragging pans, double-click or Reset restores "
       "the whole sky."},
  };
}

// The codes of a node's candidates, in the order of their D, each once: "PER \u00d76" for six
// solutions of the Perseids.
std::string code_list(const std::vector<std::string>& codes) {
  std::vector<std::pair<std::string, std::size_t>> seen;
  for (const std::string& c : codes) {
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == c; });
    if (it == seen.end()) {
      seen.push_back({c, 1});
    } else {
      ++it->second;
    }
  }
  std::string s;
  for (const auto& [code, n] : seen) {
    if (!s.empty()) s += ", ";
    s += code;
    if (n > 1) s += " \u00d7" + std::to_string(n);
  }
  return s;
}

std::string joined(const std::vector<std::string>& items, std::string_view sep) {
  std::string s;
  for (const std::string& item : items) {
    if (!s.empty()) s += sep;
    s += item;
  }
  return s;
}

}  // namespace

std::vector<report_row> report_rows(std::size_t body, const body_outcome& o) {
  std::vector<report_row> rows;
  const std::string check = o.stop ? check_message(*o.stop) : std::string();
  for (int k = 1; k <= 2; ++k) {
    report_row r;
    r.body = body;
    r.node = k;
    r.moid = moid_of(o.prediction.runs.approaches, k);
    if (const std::optional<prediction>& p = o.prediction.node(k)) {
      r.method = method_table[p->row].letter;
      r.solution = p->solution;
      r.ls = p->ls;
      r.ra = p->ra;
      r.dec = p->dec;
      r.vg = p->vg;
      r.d = p->change;
    }
    r.check = check;
    rows.push_back(std::move(r));
  }
  return rows;
}

std::string parents_html(const parents_run_info& info, std::span<const bodies::body_record> bodies,
                         std::span<const report_row> rows, std::span<const std::vector<shower_match>> matches,
                         const known_showers* showers) {
  const criterion by = info.match.ranked_by;
  const std::size_t shower_count = showers ? showers->records.size() : 0;
  // The showers that are a candidate of some row, in the order of the file, numbered for the data.
  std::vector<long long> used(shower_count, -1);
  std::vector<std::size_t> used_order;

  const auto candidates_of = [&](const report_row& r) {
    std::vector<const shower_match*> of;
    if (r.body < matches.size())
      for (const shower_match& m : matches[r.body])
        if (m.node == r.node) of.push_back(&m);
    return of;
  };

  // Counts.
  std::array<std::size_t, 6> chosen{};
  std::size_t none = 0, with_candidate = 0, first_ranked = 0, checked = 0;

  report::table_data data("parents", parents_columns(by));
  std::string links = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const report_row& r = rows[i];
    const bodies::body_record& b = bodies[r.body];
    const bool p = r.has_prediction();
    const auto pred = [p](double v) { return p ? std::optional<double>(v) : std::nullopt; };
    const std::vector<const shower_match*> cands = candidates_of(r);
    const shower_match* best = cands.empty() ? nullptr : cands.front();

    if (!p) {
      ++none;
    } else {
      for (std::size_t m = 0; m < method_table.size(); ++m)
        if (method_table[m].letter == r.method) ++chosen[m];
    }
    unsigned marks = 0;
    if (best) {
      marks |= HAS_CANDIDATE;
      ++with_candidate;
      if (best->rank == 1) {
        marks |= BEST_RANKED_FIRST;
        ++first_ranked;
      }
    }
    if (!r.check.empty()) {
      marks |= CHECK_FAILED;
      ++checked;
    }

    std::vector<std::string> codes;
    if (i > 0) links += ",\n";
    links += '[';
    for (std::size_t c = 0; c < cands.size(); ++c) {
      const shower_match& m = *cands[c];
      if (used[m.shower] < 0) {
        used[m.shower] = static_cast<long long>(used_order.size());
        used_order.push_back(m.shower);
      }
      const report::shower_identity& id = showers->identity[m.shower];
      codes.push_back(id.code.empty() ? "IAU " + std::to_string(showers->records[m.shower].iau) : id.code);
      if (c > 0) links += ',';
      links += '[' + std::to_string(used[m.shower]) + ',' + json_fixed(m.ranking(by), 4) + ',' +
               std::to_string(m.rank) + ',' + json_fixed(m.sep, 3) + ']';
    }
    links += ']';

    const auto text_or_none = [](const std::string& s) -> table_value {
      if (s.empty()) return std::optional<double>();
      return s;
    };
    const report::ecliptic_direction e = report::ecliptic_from_equatorial(r.ra, r.dec);
    std::vector<table_value> v{
        static_cast<long long>(i + 1),
        b.designation,
        static_cast<long long>(r.node),
        text_or_none(b.name),
        r.moid,
        p ? std::string(1, r.method) + std::to_string(r.solution) : "-",
        pred(r.ls),
        pred(r.ra),
        pred(r.dec),
        pred(r.vg),
        pred(r.d),
    };
    if (best) {
      const shower_record& s = showers->records[best->shower];
      const report::shower_identity& id = showers->identity[best->shower];
      v.emplace_back(static_cast<long long>(s.iau));
      v.push_back(text_or_none(id.code));
      v.push_back(text_or_none(id.name));
      v.emplace_back(std::optional<double>(best->ranking(by)));
      v.emplace_back(static_cast<long long>(best->rank));
      v.emplace_back(std::optional<double>(best->sep));
      v.emplace_back(static_cast<long long>(cands.size()));
      v.emplace_back(code_list(codes));
    } else {
      for (int k = 0; k < 8; ++k) v.emplace_back(std::optional<double>());
    }
    v.push_back(text_or_none(r.check));
    v.emplace_back(std::optional<double>(b.orbit[0]));
    v.emplace_back(std::optional<double>(b.orbit[1]));
    v.emplace_back(std::optional<double>(b.orbit[4]));
    v.push_back(pred(report::sun_centred_longitude(e.lon_deg, r.ls)));
    v.push_back(pred(e.lat_deg));
    data.add_row(v, 0, marks);
  }
  links += "]";

  // The candidate showers: identity and catalogued radiant in both frames.
  std::string list = "[";
  for (std::size_t k = 0; k < used_order.size(); ++k) {
    const shower_record& s = showers->records[used_order[k]];
    const report::shower_identity& id = showers->identity[used_order[k]];
    const report::ecliptic_direction e = report::ecliptic_from_equatorial(s.ra, s.dec);
    if (k > 0) list += ",\n";
    list += '[' + std::to_string(s.iau) + ',' + std::to_string(s.adno) + ',' +
            (id.code.empty() ? "null" : json_string(id.code)) + ',' + (id.name.empty() ? "null" : json_string(id.name)) +
            ',' + json_fixed(s.ls, 3) + ',' + json_fixed(s.ra, 3) + ',' + json_fixed(s.dec, 3) + ',' +
            json_fixed(s.vg, 3) + ',' + json_fixed(report::sun_centred_longitude(e.lon_deg, s.ls), 3) + ',' +
            json_fixed(e.lat_deg, 3) + ']';
  }
  list += "]";
  data.add_member("links", "{\"columns\":[\"iau\",\"adno\",\"code\",\"name\",\"ls\",\"ra\",\"dec\",\"vg\",\"lam\",\"beta\"],"
                           "\"showers\":" +
                               list + ",\n\"of\":" + links + "}");
  data.add_member("tip", tip_layout());
  data.add_member("marks", "[]");
  data.add_member("sky", sky_json(info));
  add_table_behaviour(data, info.showers_file.has_value());

  // The page.
  const std::string files = joined(info.orbit_files, ", ");
  report::report_page page;
  page.title = "Parents report: " + files;
  page.heading = "Parents: the showers of comets and asteroids" +
                 std::string(info.showers_file ? " against the known showers" : "");
  page.catalogue_file = files + (info.showers_file ? " against " + *info.showers_file : std::string());
  page.showers = rows.size();
  const auto n = [](std::size_t v) { return std::to_string(v); };
  const bool all_bodies = info.max_moid_au == std::numeric_limits<double>::infinity();
  page.settings = {
      {"orbit files", files},
      {"bodies read", n(info.bodies_read)},
      {"bodies predicted", n(info.predicted) + " (" + textio::counted(rows.size(), "row", "rows") + ", one per node)"},
  };
  if (!all_bodies)
    page.settings.push_back({"never within --max-moid", textio::counted(info.beyond_moid, "body", "bodies") + " (no rows)"});
  page.settings.push_back({"ended by a consistency check", textio::counted(info.stopped, "body", "bodies")});
  if (info.skipped) page.settings.push_back({"impossible elements, skipped", textio::counted(info.skipped, "body", "bodies")});
  if (info.lines_not_read) page.settings.push_back({"lines of the orbit files not read", n(info.lines_not_read)});
  if (info.showers_file) {
    page.settings.push_back({info.from_list ? "published list" : "catalogue",
                             *info.showers_file + " (" +
                                 (info.from_list ? textio::counted(info.showers, "usable solution", "usable solutions")
                                                 : textio::counted(info.showers, "shower", "showers")) +
                                 ")"});
  }
  page.settings.push_back({"--max-moid", all_bodies ? "inf (every body)" : report::tolerance_text(info.max_moid_au, "au")});
  if (info.showers_file) {
    page.settings.push_back({"--max-d", report::tolerance_text(info.match.max_d, "")});
    page.settings.push_back({"criterion", std::string(criterion_symbol(by)) + " (--criterion " + std::string(criterion_name(by)) + ")"});
    page.settings.push_back({"candidates", n(info.candidates)});
  }
  page.settings.push_back({"date of the run", info.date});
  page.settings.push_back({"program", info.program});

  std::string body;
  body += "<section id=\"counts\"><h2>Counts</h2><div class=\"count-tables\"><table class=\"counts\"><thead><tr>"
          "<th>method</th><th>rows</th></tr></thead><tbody>";
  for (std::size_t m = 0; m < method_table.size(); ++m) {
    const std::string letter(1, method_table[m].letter);
    body += "<tr data-method=\"" + letter + "\"><td><span class=\"swatch m" + letter + "\"></span>" + letter +
            "</td><td>" + n(chosen[m]) + "</td></tr>";
  }
  body += "<tr data-method=\"-\"><td><span class=\"swatch none\"></span>no solution</td><td>" + n(none) +
          "</td></tr></tbody></table>";
  body += "<table class=\"counts\"><thead><tr><th>rows (body and node)</th><th>rows</th></tr></thead><tbody>";
  body += "<tr><td>all</td><td id=\"rows-all\">" + n(rows.size()) + "</td></tr>";
  if (info.showers_file) {
    body += "<tr><td>with a candidate</td><td id=\"rows-cand\">" + n(with_candidate) + "</td></tr>";
    body += "<tr><td>best candidate ranked first</td><td id=\"rows-first\">" + n(first_ranked) + "</td></tr>";
  }
  body += "<tr><td>ended by a consistency check</td><td id=\"rows-check\">" + n(checked) + "</td></tr>";
  body += "</tbody></table></div></section>\n";

  body += "<section id=\"maps\" class=\"figure-section\"><h2>Sky map of the predicted radiants</h2>"
          "<div class=\"controls map-controls\">"
          "<div class=\"switch\" role=\"group\" aria-label=\"map\"><button type=\"button\" data-frame=\"sun\" "
          "aria-pressed=\"true\">Sun-centred ecliptic</button><button type=\"button\" data-frame=\"eq\" "
          "aria-pressed=\"false\">Equatorial</button></div>"
          "<label>projection <select id=\"projection\"><option value=\"hammer\">Hammer-Aitoff (equal-area)</option>"
          "<option value=\"plate\">equirectangular</option></select></label>"
          "<label>colour <select id=\"colour-by\"><option value=\"moid\">by MOID</option>"
          "<option value=\"vg\">by predicted Vg</option>";
  if (info.showers_file)
    body += "<option value=\"d\">by " + report::escape_markup(std::string(criterion_symbol(by))) +
            " of the best candidate</option>";
  body += "<option value=\"method\">by method</option></select></label>"
          "</div><figure class=\"figure\" id=\"fig-map\" data-figure=\"map\"></figure></section>\n";
  page.sections = body;

  page.table_title = "Bodies and nodes";
  page.all_label = "all rows";
  if (info.showers_file) {
    page.filters = {{"cand", "with a candidate"}, {"first", "best candidate ranked first"}};
  }
  page.filters.push_back({"check", "ended by a consistency check"});
  page.find_hint = "designation, name or shower code";
  page.find_label = "find a body by designation or name, or its candidates by a shower's code or name";
  page.glossary = parents_glossary(info);
  page.data_json = data.json();
  return report::html_page(page);
}

}  // namespace met::parents
