/*
 * Builds SVG text for the reports from plain numbers. The histogram first fixes its x range from
 * the tolerance and the sizes of the values, then counts into bins, and only then can set the y
 * scale from the fullest bin. The sky markers are drawn as one group in map coordinates. Values
 * that are not finite are left out in both.
 */
#include "report/charts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace met::report {

std::string deviation_histogram(std::span<const double> values, double tolerance, std::string_view title,
                                std::string_view id) {
  std::vector<double> magnitudes;
  for (const double v : values)
    if (std::isfinite(v)) magnitudes.push_back(std::abs(v));
  std::sort(magnitudes.begin(), magnitudes.end());

  double half = tolerance > 0 ? 2 * tolerance : 0;
  if (!magnitudes.empty()) {
    // The rank is rounded up: 40 values give 3899 / 100 = 38, so index 37, and 38 of the 40
    // magnitudes lie within it. One value gives index 0.
    const std::size_t k = (magnitudes.size() * 95 + 99) / 100 - 1;  // 95th percentile
    half = std::max(half, magnitudes[k]);
  }
  // With no finite values, or only zeros, and no tolerance, the interval would have no width and
  // bin_width would be zero.
  if (half <= 0) half = 1;

  constexpr double width = 460, height = 250;
  chart_frame f{56, 12, 380, 180, nice_scale(-half, half, 8), {}};
  constexpr int bins = 40;
  const double bin_width = (f.x.hi - f.x.lo) / bins;
  std::vector<std::size_t> counts(bins, 0);
  std::size_t below = 0, above = 0;
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    if (v < f.x.lo) {
      ++below;
    } else if (v > f.x.hi) {
      ++above;
    } else {
      // A value equal to the upper end would compute bin 40, one past the last, so it is put in
      // bin 39.
      const int b = std::min(bins - 1, static_cast<int>((v - f.x.lo) / bin_width));
      ++counts[static_cast<std::size_t>(b)];
    }
  }
  const std::size_t peak = *std::max_element(counts.begin(), counts.end());
  f.y = nice_scale(0, 1.08 * static_cast<double>(std::max<std::size_t>(peak, 1)), 5);  // room above the peak
  f.y.lo = 0;
  f.y.decimals = 0;
  // Counts are whole numbers, and a low peak can bring ticks such as 0.5, which would print
  // wrongly with no decimals.
  std::erase_if(f.y.ticks, [](double t) { return t != std::floor(t); });

  std::string s = svg_open(width, height, id, "chart histogram", title);
  s += chart_axes(f, title, "showers");
  for (int b = 0; b < bins; ++b) {
    const std::size_t n = counts[static_cast<std::size_t>(b)];
    if (n == 0) continue;
    const double x0 = f.px(f.x.lo + b * bin_width);
    const double x1 = f.px(f.x.lo + (b + 1) * bin_width);
    const double y = f.py(static_cast<double>(n));
    s += "<rect class=\"bar\" x=\"" + coord(x0) + "\" y=\"" + coord(y) + "\" width=\"" + coord(x1 - x0) +
         "\" height=\"" + coord(f.top + f.height - y) + "\"><title>" + std::to_string(n) + "</title></rect>";
  }
  if (tolerance > 0) {
    for (const double t : {-tolerance, tolerance}) {
      if (t < f.x.lo || t > f.x.hi) continue;
      const double x = f.px(t);
      s += segment({x, f.top}, {x, f.top + f.height}, "tol");
    }
    s += text_at({f.px(tolerance) + 3, f.top + 12}, "start", "tol-label", "tolerance");
  }
  if (below > 0) s += text_at({f.left + 3, f.top + 26}, "start", "beyond", "\u2190 " + std::to_string(below) + " beyond");
  if (above > 0)
    s += text_at({f.left + f.width - 3, f.top + 26}, "end", "beyond", std::to_string(above) + " beyond \u2192");
  s += "</svg>";
  return s;
}

std::string radiant_markers(const sky_frame& f, sky_point cat, const sky_point* pred, std::string_view group_classes,
                            const shower_ids& ids) {
  if (!std::isfinite(cat.lon_deg) || !std::isfinite(cat.lat_deg)) return {};
  std::string s = "<g class=\"" + escape_markup(group_classes) + "\">";
  const bool paired = pred != nullptr && std::isfinite(pred->lon_deg) && std::isfinite(pred->lat_deg);
  if (paired) {
    for (const auto& piece : map_path(cat, *pred, f.centre_deg))
      s += segment(f.project(piece[0].lon_deg, piece[0].lat_deg), f.project(piece[1].lon_deg, piece[1].lat_deg),
                   "join");
  }
  // The markers come after the joining line so that they cover its ends, and the predicted one
  // lies on top where the two overlap.
  s += circle_marker(f.project_absolute(cat), 2.8, "cat", ids);
  if (paired) s += circle_marker(f.project_absolute(*pred), 2.8, "pred", ids);
  s += "</g>";
  return s;
}

}  // namespace met::report
