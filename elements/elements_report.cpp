#include "elements/elements_report.hpp"

#include <algorithm>
#include <cmath>

#include "report/csv.hpp"
#include "report/html.hpp"
#include "report/markup.hpp"
#include "report/orbit_limits.hpp"
#include "report/sky.hpp"
#include "report/table_data.hpp"

namespace met::report {

reduced_angle_differences angle_differences_reduced(const elements_row& r) {
  return {reduced_difference_deg(r.diff[2]), reduced_difference_deg(r.diff[3])};
}

elements_marks row_marks(const elements_row& r, const std::array<double, 5>& tolerances) {
  const reduced_angle_differences d = angle_differences_reduced(r);
  elements_marks m;
  m.peri_wrap_only = r.out[2] && !(std::abs(d.peri) > tolerances[2]);
  m.node_wrap_only = r.out[3] && !(std::abs(d.node) > tolerances[3]);
  m.vg_impossible = impossible_speed(r.shower.vg);
  m.e_impossible = impossible_eccentricity(r.shower.orbit[1]);
  m.e_rec_impossible = impossible_eccentricity(r.computed[1]);
  return m;
}

namespace {

struct element_info {
  std::string_view key;    // CSV and data name
  std::string_view label;  // as a heading
  std::string_view unit;
  int decimals;            // as the fixed-column table prints it
  double fixed_lo, fixed_hi;  // axis of the scatter plot; lo > hi: from the data
};

constexpr std::array<element_info, 5> elements{{
    {"q", "q", "au", 5, 1, 0},
    {"e", "e", "", 5, 1, 0},
    {"peri", "\u03c9", "deg", 3, 0, 360},
    {"node", "\u03a9", "deg", 3, 0, 360},
    {"incl", "i", "deg", 3, 0, 180},
}};

unsigned out_mask(const elements_row& r) {
  unsigned m = 0;
  for (std::size_t j = 0; j < 5; ++j)
    if (r.out[j]) m |= 1u << j;
  return m;
}

// Bits of the mark mask, in the order of the report's "marks" member.
enum mark_bit : int { PERI_WRAP = 0, NODE_WRAP = 1, VG_IMPOSSIBLE = 2, E_IMPOSSIBLE = 3, E_REC_IMPOSSIBLE = 4 };

unsigned mark_mask(const elements_marks& m) {
  return (m.peri_wrap_only ? 1u << PERI_WRAP : 0u) | (m.node_wrap_only ? 1u << NODE_WRAP : 0u) |
         (m.vg_impossible ? 1u << VG_IMPOSSIBLE : 0u) | (m.e_impossible ? 1u << E_IMPOSSIBLE : 0u) |
         (m.e_rec_impossible ? 1u << E_REC_IMPOSSIBLE : 0u);
}

std::vector<table_column> elements_columns() {
  std::vector<table_column> c = leading_columns(VG_IMPOSSIBLE);
  static constexpr std::array<std::string_view, 5> cat_titles{
      "catalogue perihelion distance, au", "catalogue eccentricity", "catalogue argument of perihelion, deg",
      "catalogue longitude of the ascending node, deg", "catalogue inclination, deg"};
  static constexpr std::array<std::string_view, 5> rec_keys{"q_rec", "e_rec", "peri_rec", "node_rec", "incl_rec"};
  static constexpr std::array<std::string_view, 5> rec_labels{"q comp", "e comp", "\u03c9 comp", "\u03a9 comp",
                                                              "i comp"};
  static constexpr std::array<std::string_view, 5> diff_keys{"dq", "de", "dperi", "dnode", "dincl"};
  static constexpr std::array<std::string_view, 5> diff_labels{"\u0394q", "\u0394e", "\u0394\u03c9", "\u0394\u03a9",
                                                               "\u0394i"};
  static constexpr std::array<int, 5> cat_marks{-1, E_IMPOSSIBLE, -1, -1, -1};
  static constexpr std::array<int, 5> rec_marks{-1, E_REC_IMPOSSIBLE, -1, -1, -1};
  static constexpr std::array<int, 5> diff_marks{-1, -1, PERI_WRAP, NODE_WRAP, -1};
  static constexpr std::array<std::string_view, 5> beside{"", "", "dperi_reduced", "dnode_reduced", ""};
  // Each element's catalogue value, computed value and difference side by side.
  for (std::size_t j = 0; j < 5; ++j) {
    c.push_back({elements[j].key, elements[j].label, cat_titles[j], elements[j].decimals, -1, cat_marks[j]});
    c.push_back({rec_keys[j], rec_labels[j], "computed from the radiant", elements[j].decimals, static_cast<int>(j),
                 rec_marks[j]});
    c.push_back({diff_keys[j], diff_labels[j], "computed minus catalogue", elements[j].decimals, static_cast<int>(j),
                 diff_marks[j], false, beside[j]});
  }
  c.push_back({"dperi_reduced", "\u0394\u03c9 \u00b1180", "difference of the argument of perihelion the short way round, deg",
               3, -1, -1, true});
  c.push_back({"dnode_reduced", "\u0394\u03a9 \u00b1180", "difference of the node the short way round, deg", 3, -1, -1,
               true});
  return c;
}

std::string tip_layout() {
  return "{\"lines\":[],\"head\":[\"q\",\"e\",\"\u03c9\",\"\u03a9\",\"i\"],"
         "\"rows\":[[\"catalogue\",[\"q\",\"e\",\"peri\",\"node\",\"incl\"]],"
         "[\"computed\",[\"q_rec\",\"e_rec\",\"peri_rec\",\"node_rec\",\"incl_rec\"]],"
         "[\"difference\",[\"dq\",\"de\",\"dperi\",\"dnode\",\"dincl\"]]]}";
}

std::string marks_json() {
  return "[{\"cls\":\"wrap\",\"text\":\"listed only because the angles were compared as plain numbers across 0/360 deg; "
         "beside it the difference the short way round\"},"
         "{\"cls\":\"wrap\",\"text\":\"listed only because the angles were compared as plain numbers across 0/360 deg; "
         "beside it the difference the short way round\"},"
         "{\"cls\":\"impossible\",\"text\":\"above 72 km/s: no orbit about the Sun has this geocentric speed\"},"
         "{\"cls\":\"impossible\",\"text\":\"above 10: no meteoroid orbit has this eccentricity\"},"
         "{\"cls\":\"impossible\",\"text\":\"above 10: no meteoroid orbit has this eccentricity\"}]";
}

// What the script needs to draw the five plots: for each element its keys, label, unit,
// tolerance, the bit of its flag, and the axis when it is fixed (angles over their range).
std::string plots_json(const elements_run_info& info) {
  static constexpr std::array<int, 5> wrap_bit{-1, -1, PERI_WRAP, NODE_WRAP, -1};
  std::string s = "[";
  for (std::size_t j = 0; j < 5; ++j) {
    const element_info& el = elements[j];
    if (j > 0) s += ",";
    s += "{\"key\":" + json_string(el.key) + ",\"rec\":" + json_string(std::string(el.key) + "_rec") +
         ",\"label\":" + json_string(el.label) + ",\"unit\":" + json_string(el.unit) +
         ",\"tol\":" + json_fixed(info.tolerances[j], 6) + ",\"flag\":" + std::to_string(j) +
         ",\"wrap\":" + std::to_string(wrap_bit[j]) + ",\"dec\":" + std::to_string(el.decimals);
    if (el.fixed_lo < el.fixed_hi) {
      s += ",\"lo\":" + json_fixed(el.fixed_lo, 0) + ",\"hi\":" + json_fixed(el.fixed_hi, 0) +
           ",\"step\":" + std::string(el.fixed_hi > 200 ? "60" : "30");
    }
    s += "}";
  }
  return s + "]";
}

std::vector<labelled_text> elements_glossary() {
  return {
      {"q, e, \u03c9, \u03a9, i",
       "Perihelion distance (au), eccentricity, argument of perihelion, longitude of the ascending node and "
       "inclination (deg, ecliptic J2000.0). \"comp\" is the orbit computed from the catalogue radiant and Vg at the "
       "solar longitude LS; \u0394 is computed minus catalogue."},
      {"Marks in the table",
       "A red value is out of tolerance (the deviation list lists it). The deviation list compares \u03c9 and \u03a9 "
       "as plain numbers, so 359.7 against 1.6 is a difference of -358.1: such a value carries \u21bb and, beside it, "
       "the difference the short way round, which is within the tolerance. A value with \u26a0 no orbit about the Sun "
       "can have (Vg above 72 km/s, e above 10)."},
      {"Plots",
       "Catalogue value across, computed value up; the line is computed = catalogue and the shaded band the "
       "tolerance about it. Red points are out of tolerance; amber points are out of tolerance only across 0/360 deg; "
       "hollow points lie beyond the frame and are drawn on its edge. The plots show the showers the table's filter "
       "and search select. The wheel zooms about the pointer, dragging pans, double-click or Reset restores."},
  };
}

}  // namespace

csv_record elements_csv_columns() {
  csv_record h;
  catalogue_header(h);
  for (const char* name : {"q_rec", "e_rec", "peri_rec", "node_rec", "incl_rec", "dq", "de", "dperi", "dnode", "dincl",
                           "dperi_reduced", "dnode_reduced", "out_q", "out_e", "out_peri", "out_node", "out_incl"})
    h.text(name);
  return h;
}

std::string elements_csv_header() { return elements_csv_columns().str(); }

csv_record elements_csv_values(const elements_row& r) {
  csv_record c;
  catalogue_fields(c, r.line, r.shower, r.identity);
  for (const double v : r.computed) c.number(v);
  for (const double v : r.diff) c.number(v);
  const reduced_angle_differences d = angle_differences_reduced(r);
  c.number(d.peri).number(d.node);
  for (const bool b : r.out) c.flag(b);
  return c;
}

std::string elements_csv_record(const elements_row& r) { return elements_csv_values(r).str(); }

std::string elements_html(const elements_run_info& info, std::span<const elements_row> rows) {
  std::array<std::size_t, 5> out{};
  std::size_t out_any = 0, not_finite = 0, wrap_only = 0, impossible = 0;
  for (const elements_row& r : rows) {
    for (std::size_t j = 0; j < 5; ++j) out[j] += r.out[j];
    out_any += out_mask(r) != 0;
    not_finite += std::any_of(r.computed.begin(), r.computed.end(), [](double v) { return !std::isfinite(v); });
    const elements_marks m = row_marks(r, info.tolerances);
    wrap_only += m.peri_wrap_only || m.node_wrap_only;
    impossible += m.vg_impossible || m.e_impossible || m.e_rec_impossible;
  }

  std::string body;
  body += "<section id=\"counts\"><h2>Out of tolerance</h2><div class=\"count-tables\"><table class=\"counts\"><thead>"
          "<tr><th>element</th><th>showers</th></tr></thead><tbody>";
  for (std::size_t j = 0; j < 5; ++j)
    body += "<tr><td>" + escape_markup(elements[j].label) + "</td><td>" + std::to_string(out[j]) + "</td></tr>";
  body += "<tr><td>any of them</td><td id=\"out-any\">" + std::to_string(out_any) + "</td></tr></tbody></table>";
  body += "<table class=\"counts\"><thead><tr><th>marked</th><th>showers</th></tr></thead><tbody>";
  body += "<tr><td>\u03c9 or \u03a9 listed only across 0/360 \u21bb</td><td id=\"wrap-only\">" +
          std::to_string(wrap_only) + "</td></tr>";
  body += "<tr><td>a value no orbit can have \u26a0</td><td>" + std::to_string(impossible) + "</td></tr>";
  body += "<tr><td>computed orbit not a number</td><td>" + std::to_string(not_finite) +
          "</td></tr></tbody></table></div></section>\n";

  body += "<section id=\"plots\" class=\"figure-section\"><h2>Catalogue against computed elements</h2>"
          "<div class=\"charts scatter-grid\">";
  for (std::size_t j = 0; j < 5; ++j)
    body += "<figure class=\"figure\" id=\"fig-" + std::string(elements[j].key) + "\" data-figure=\"scatter\" data-plot=\"" +
            std::to_string(j) + "\"></figure>";
  body += "</div></section>\n";

  table_data data("elements", elements_columns());
  for (const elements_row& r : rows) {
    const shower_record& s = r.shower;
    std::vector<table_value> v = leading_values(r.line, s, r.identity);
    for (std::size_t j = 0; j < 5; ++j)
      for (const double x : {s.orbit[j], r.computed[j], r.diff[j]}) v.push_back(std::optional<double>(x));
    const reduced_angle_differences d = angle_differences_reduced(r);
    v.push_back(std::optional<double>(d.peri));
    v.push_back(std::optional<double>(d.node));
    data.add_row(v, out_mask(r), mark_mask(row_marks(r, info.tolerances)));
  }
  data.add_member("tip", tip_layout());
  data.add_member("marks", marks_json());
  data.add_member("plots", plots_json(info));

  std::vector<labelled_text> tolerances;
  for (std::size_t j = 0; j < 5; ++j)
    tolerances.push_back({"tolerance " + std::string(elements[j].label), tolerance_text(info.tolerances[j], elements[j].unit)});
  report_page page = run_page("Elements", "Elements: orbits rebuilt from the radiants", info, rows.size(),
                              listed_rows(rows), tolerances);
  page.sections = body;
  page.glossary = elements_glossary();
  page.data_json = data.json();
  return html_page(page);
}

}  // namespace met::report
