#include "report/elements_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "report/csv.hpp"
#include "report/html.hpp"
#include "report/svg.hpp"
#include "report/table_data.hpp"

namespace met::report {

namespace {

struct element_info {
  std::string_view key;    // CSV and data name
  std::string_view label;  // as a heading
  std::string_view unit;
  int decimals;            // as the fixed-column table prints it
  double fixed_lo, fixed_hi;  // axis of the scatter plot; lo > hi: from the data
};

// The order must match the orbit arrays, which are read with the same index. For q and e the
// limits 1 and 0 are reversed on purpose, which sends element_axis to the data for a range.
constexpr std::array<element_info, 5> elements{{
    {"q", "q", "au", 5, 1, 0},
    {"e", "e", "", 5, 1, 0},
    {"peri", "\u03c9", "deg", 3, 0, 360},
    {"node", "\u03a9", "deg", 3, 0, 360},
    {"incl", "i", "deg", 3, 0, 180},
}};

// Packs the flags into one number, bit j for element j: peri and incl out of tolerance give 4 + 16
// = 20. Zero means that the shower is within tolerance in all five.
unsigned out_mask(const elements_row& r) {
  unsigned m = 0;
  for (std::size_t j = 0; j < 5; ++j)
    if (r.out[j]) m |= 1u << j;
  return m;
}

// The axis of one element's plot: angles over their whole range; q and e from zero to the
// largest value, leaving out only values more than twice the 99th percentile (a catalogue e
// of several hundred), which are then drawn on the edge of the frame instead of squashing
// every other shower into a corner.
axis_scale element_axis(std::span<const elements_row> rows, std::size_t j) {
  const element_info& el = elements[j];
  if (el.fixed_lo < el.fixed_hi) return fixed_scale(el.fixed_lo, el.fixed_hi, el.fixed_hi > 200 ? 60 : 30);
  std::vector<double> v;
  for (const elements_row& r : rows)
    for (const double x : {r.shower.orbit[j], r.computed[j]})
      if (std::isfinite(x)) v.push_back(x);
  if (v.empty()) return nice_scale(0, 1, 5);
  std::sort(v.begin(), v.end());
  // With 200 values this reads index 198. If that is 1.1 and the last value is 300, the limit is
  // 2.2 and the axis is fitted to 1.1. With 100 values or fewer the index is that of the largest
  // value, so nothing is cut off.
  const double limit = 2 * std::abs(v[v.size() * 99 / 100]);
  const auto last_within = std::upper_bound(v.begin(), v.end(), limit);
  // upper_bound gives the first value above the limit, so the one before it is the largest to
  // keep. The test against begin prevents a step back out of the vector.
  const double hi = last_within == v.begin() ? v.back() : *(last_within - 1);
  return nice_scale(std::min(0.0, v.front()), hi, 6);
}

std::string scatter_plot(std::span<const elements_row> rows, std::size_t j, double tolerance) {
  const element_info& el = elements[j];
  const axis_scale a = element_axis(rows, j);
  chart_frame f{60, 26, 300, 300, a, a};
  const std::string key(el.key);
  const std::string unit = el.unit.empty() ? "" : " (" + std::string(el.unit) + ")";
  std::string s = svg_open(380, 374, "scatter-" + key, "chart scatter", std::string(el.label) + ": catalogue against computed");
  // The identifier holds the element key because the five plots stand in one page, where a shared
  // identifier would make them all refer to the same clip rectangle.
  s += "<clipPath id=\"clip-" + key + "\"><rect x=\"" + coord(f.left) + "\" y=\"" + coord(f.top) + "\" width=\"" +
       coord(f.width) + "\" height=\"" + coord(f.height) + "\"/></clipPath>";
  s += chart_axes(f, "catalogue " + std::string(el.label) + unit, "computed " + std::string(el.label) + unit);
  s += "<g clip-path=\"url(#clip-" + key + ")\">";
  if (tolerance > 0) {
    // The band |computed - catalogue| <= tolerance about the identity line.
    const double x0 = f.x.lo, x1 = f.x.hi;
    // The corners run along the lower edge from left to right and back along the upper edge, so
    // the outline does not cross itself. They reach past the frame by the tolerance, which is why
    // the band is drawn inside the clipped group.
    s += "<polygon class=\"band\" points=\"" + coord(f.px(x0)) + "," + coord(f.py(x0 - tolerance)) + " " +
         coord(f.px(x1)) + "," + coord(f.py(x1 - tolerance)) + " " + coord(f.px(x1)) + "," +
         coord(f.py(x1 + tolerance)) + " " + coord(f.px(x0)) + "," + coord(f.py(x0 + tolerance)) + "\"/>";
  }
  s += segment({f.px(f.x.lo), f.py(f.x.lo)}, {f.px(f.x.hi), f.py(f.x.hi)}, "identity");
  // The clipped group ends before the points are drawn, so that a marker sitting on the frame's
  // edge is not cut in half.
  s += "</g>";
  // Showers within tolerance first, those out of it on top; a point beyond the frame is
  // drawn hollow on its edge.
  std::size_t beyond = 0;
  // SVG paints later elements over earlier ones, so two passes over the rows put the points out of
  // tolerance on top.
  for (int layer = 0; layer < 2; ++layer) {
    for (const elements_row& r : rows) {
      const bool out = r.out[j];
      if (out != (layer == 1)) continue;
      const double x = r.shower.orbit[j], y = r.computed[j];
      // Without this test a NaN would fail the comparison cx == x below and be counted as a shower
      // beyond the frame.
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      // On an axis ending at 1.2, a catalogue e of 300 is drawn at 1.2. Since the clamped value
      // then differs from the real one, the point gets the class off and is counted in the note
      // above the frame.
      const double cx = std::clamp(x, f.x.lo, f.x.hi), cy = std::clamp(y, f.y.lo, f.y.hi);
      const bool inside = cx == x && cy == y;
      beyond += !inside;
      std::string classes = out ? "pt out" : "pt ok";
      if (!inside) classes += " off";
      s += circle_marker({f.px(cx), f.py(cy)}, 2.6, classes, {r.line, r.shower.iau, r.shower.adno});
    }
  }
  if (beyond > 0)
    s += text_at({f.left + f.width, f.top - 8}, "end", "beyond",
                 std::to_string(beyond) + (beyond == 1 ? " shower" : " showers") + " beyond the frame, drawn on its edge");
  s += "</svg>";
  return s;
}

// Describes the 22 table columns: seven catalogue values, then five each of catalogue elements,
// computed elements and differences. elements_html fills its rows by position, so a column added
// or moved here needs the same change there.
std::vector<table_column> elements_columns() {
  std::vector<table_column> c = {
      {"line", "Line", "position in the catalogue", -1, -1},
      {"iau", "IAU", "IAU number", -1, -1},
      {"adno", "AdNo", "additional number", -1, -1},
      {"ls", "LS", "catalogue solar longitude, deg", 3, -1},
      {"ra", "RA", "catalogue right ascension, deg", 3, -1},
      {"dec", "DEC", "catalogue declination, deg", 3, -1},
      {"vg", "Vg", "catalogue geocentric speed, km/s", 3, -1},
  };
  static constexpr std::array<std::string_view, 5> cat_titles{
      "catalogue perihelion distance, au", "catalogue eccentricity", "catalogue argument of perihelion, deg",
      "catalogue longitude of the ascending node, deg", "catalogue inclination, deg"};
  static constexpr std::array<std::string_view, 5> rec_keys{"q_rec", "e_rec", "peri_rec", "node_rec", "incl_rec"};
  static constexpr std::array<std::string_view, 5> rec_labels{"q comp", "e comp", "\u03c9 comp", "\u03a9 comp",
                                                              "i comp"};
  static constexpr std::array<std::string_view, 5> diff_keys{"dq", "de", "dperi", "dnode", "dincl"};
  static constexpr std::array<std::string_view, 5> diff_labels{"\u0394q", "\u0394e", "\u0394\u03c9", "\u0394\u03a9",
                                                               "\u0394i"};
  for (std::size_t j = 0; j < 5; ++j) c.push_back({elements[j].key, elements[j].label, cat_titles[j], elements[j].decimals, -1});
  // The last value ties the column to bit j of the mask given with each row. The catalogue columns
  // carry -1 instead, since they have no bit.
  for (std::size_t j = 0; j < 5; ++j)
    c.push_back({rec_keys[j], rec_labels[j], "computed from the radiant", elements[j].decimals, static_cast<int>(j)});
  for (std::size_t j = 0; j < 5; ++j)
    c.push_back({diff_keys[j], diff_labels[j], "computed minus catalogue", elements[j].decimals, static_cast<int>(j)});
  return c;
}

}  // namespace

csv_record elements_csv_columns() {
  csv_record h;
  catalogue_header(h);
  for (const char* name : {"q_rec", "e_rec", "peri_rec", "node_rec", "incl_rec", "dq", "de", "dperi", "dnode", "dincl",
                           "out_q", "out_e", "out_peri", "out_node", "out_incl"})
    h.text(name);
  return h;
}

std::string elements_csv_header() { return elements_csv_columns().str(); }

csv_record elements_csv_values(const elements_row& r) {
  csv_record c;
  catalogue_fields(c, r.line, r.shower);
  for (const double v : r.computed) c.number(v);
  for (const double v : r.diff) c.number(v);
  for (const bool b : r.out) c.flag(b);
  return c;
}

std::string elements_csv_record(const elements_row& r) { return elements_csv_values(r).str(); }

std::string elements_html(const elements_run_info& info, std::span<const elements_row> rows) {
  std::string body;
  // The file name is free text, so characters such as & and < have to be escaped before it goes
  // into the markup.
  body += "<header><h1>Elements: orbits rebuilt from the radiants</h1><p class=\"sub\">" +
          escape_markup(info.catalogue_file) + "</p></header>\n";
  if (info.stop) body += incomplete_notice(rows.size(), *info.stop);

  std::array<std::size_t, 5> out{};
  std::size_t out_any = 0, not_finite = 0;
  for (const elements_row& r : rows) {
    // A true flag adds 1. A shower out in both q and node raises out[0] and out[3] by one each,
    // but out_any only once, so the per-element counts can add up to more than the total.
    for (std::size_t j = 0; j < 5; ++j) out[j] += r.out[j];
    out_any += out_mask(r) != 0;
    // Counts showers, not values: one with several computed elements that are not finite still
    // adds 1. Infinities count here as well as NaN.
    not_finite += std::any_of(r.computed.begin(), r.computed.end(), [](double v) { return !std::isfinite(v); });
  }

  body += "<section id=\"run\"><h2>Run</h2>";
  std::vector<std::pair<std::string, std::string>> settings{
      {"catalogue", info.catalogue_file},
      {"showers in the catalogue", std::to_string(info.catalogue_size)},
      {"showers in this report", std::to_string(rows.size()) + (info.stop ? " (incomplete run)" : "")},
  };
  for (std::size_t j = 0; j < 5; ++j)
    settings.push_back({"tolerance " + std::string(elements[j].label), tolerance_text(info.tolerances[j], elements[j].unit)});
  settings.push_back({"date of the run", info.date});
  settings.push_back({"program", info.program});
  body += settings_list(settings);
  body += "</section>\n";

  body += "<section id=\"counts\"><h2>Out of tolerance</h2><table class=\"counts\"><thead><tr><th>element</th>"
          "<th>showers</th></tr></thead><tbody>";
  for (std::size_t j = 0; j < 5; ++j)
    body += "<tr><td>" + escape_markup(elements[j].label) + "</td><td>" + std::to_string(out[j]) + "</td></tr>";
  body += "<tr><td>any of them</td><td id=\"out-any\">" + std::to_string(out_any) + "</td></tr>";
  body += "<tr><td>not a number</td><td>" + std::to_string(not_finite) + "</td></tr></tbody></table></section>\n";

  body += "<section id=\"plots\"><h2>Catalogue against computed elements</h2><p class=\"note\">The line is "
          "computed = catalogue; the shaded band is the tolerance; showers out of tolerance are drawn in red.</p><p id=\"selected\"></p>"
          "<div class=\"charts\">";
  for (std::size_t j = 0; j < 5; ++j) body += "<figure>" + scatter_plot(rows, j, info.tolerances[j]) + "</figure>";
  body += "</div></section>\n";

  body += showers_table_section();

  table_data data("elements", elements_columns());
  for (const elements_row& r : rows) {
    const shower_record& s = r.shower;
    // The order follows elements_columns. The casts choose which form of table_value is stored, a
    // whole number for the identifiers and an optional double for the measured quantities.
    std::vector<table_value> v{static_cast<long long>(r.line), static_cast<long long>(s.iau),
                               static_cast<long long>(s.adno), std::optional<double>(s.ls),
                               std::optional<double>(s.ra), std::optional<double>(s.dec),
                               std::optional<double>(s.vg)};
    for (const double x : s.orbit) v.push_back(std::optional<double>(x));
    for (const double x : r.computed) v.push_back(std::optional<double>(x));
    for (const double x : r.diff) v.push_back(std::optional<double>(x));
    data.add_row(v, out_mask(r));
  }
  return html_page("Elements report: " + info.catalogue_file, body, data.json());
}

}  // namespace met::report
