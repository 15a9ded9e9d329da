#include "report/charts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace met::report {

namespace {

// The magnitude below which at least 95 % of the finite values lie, and at least `floor`.
double covering_magnitude(std::span<const double> values, double floor) {
  std::vector<double> magnitudes;
  for (const double v : values)
    if (std::isfinite(v)) magnitudes.push_back(std::abs(v));
  std::sort(magnitudes.begin(), magnitudes.end());
  double half = floor;
  if (!magnitudes.empty()) {
    const std::size_t k = (magnitudes.size() * 95 + 99) / 100 - 1;  // 95th percentile
    half = std::max(half, magnitudes[k]);
  }
  return half > 0 ? half : 1;
}

// A marked value on the x axis of a histogram: a dashed line, the label beside the last one.
struct x_mark {
  double x;
  bool labelled;
};

// The histogram of the values over the axis x (40 bins from x.lo to x.hi), the values beyond
// counted at either end, the marks drawn as dashed lines.
std::string histogram(std::span<const double> values, const axis_scale& x, const std::vector<x_mark>& marks,
                      std::string_view mark_label, std::string_view title, std::string_view id) {
  constexpr double width = 460, height = 250;
  chart_frame f{56, 12, 380, 180, x, {}};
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
      const int b = std::min(bins - 1, static_cast<int>((v - f.x.lo) / bin_width));
      ++counts[static_cast<std::size_t>(b)];
    }
  }
  const std::size_t peak = *std::max_element(counts.begin(), counts.end());
  f.y = nice_scale(0, 1.08 * static_cast<double>(std::max<std::size_t>(peak, 1)), 5);  // room above the peak
  f.y.lo = 0;
  f.y.decimals = 0;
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
  for (const x_mark& m : marks) {
    if (m.x < f.x.lo || m.x > f.x.hi) continue;
    const double px = f.px(m.x);
    s += segment({px, f.top}, {px, f.top + f.height}, "tol");
    if (m.labelled) s += text_at({px + 3, f.top + 12}, "start", "tol-label", mark_label);
  }
  if (below > 0) s += text_at({f.left + 3, f.top + 26}, "start", "beyond", "\u2190 " + std::to_string(below) + " beyond");
  if (above > 0)
    s += text_at({f.left + f.width - 3, f.top + 26}, "end", "beyond", std::to_string(above) + " beyond \u2192");
  s += "</svg>";
  return s;
}

}  // namespace

std::string deviation_histogram(std::span<const double> values, double tolerance, std::string_view title,
                                std::string_view id) {
  const double half = covering_magnitude(values, tolerance > 0 ? 2 * tolerance : 0);
  std::vector<x_mark> marks;
  if (tolerance > 0) marks = {{-tolerance, false}, {tolerance, true}};
  return histogram(values, nice_scale(-half, half, 8), marks, "tolerance", title, id);
}

std::string magnitude_histogram(std::span<const double> values, double threshold, std::string_view label,
                                std::string_view title, std::string_view id) {
  const double top = covering_magnitude(values, threshold > 0 ? 2 * threshold : 0);
  axis_scale x = nice_scale(0, top, 8);
  x.lo = 0;
  std::vector<x_mark> marks;
  if (threshold > 0) marks = {{threshold, true}};
  return histogram(values, x, marks, label, title, id);
}

}  // namespace met::report
