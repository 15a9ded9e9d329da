#include "report/svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace met::report {

namespace {

// Decimals that show every multiple of step exactly (0.25: 2, 5: 0), at most 10.
int decimals_of_step(double step) {
  // Multiplies by ten until the value is whole within a tolerance that absorbs binary rounding:
  // 0.25 becomes 2.5, then 25, which gives 2.
  int d = 0;
  double scaled = step;
  while (d < 10 && std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::abs(scaled))) {
    scaled *= 10;
    ++d;
  }
  return d;
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // "-0", "-0.0": a tick or a coordinate at zero is written without a sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace

std::string coord(double v) { return fixed(v, 1); }

axis_scale nice_scale(double lo, double hi, int count) {
  axis_scale a;
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0;
    hi = 1;
  }
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo <= std::abs(hi) * 1e-12) {  // one value: a unit interval around it
    // A tenth of the value goes to each side, so 50 becomes 45 to 55; zero has no size to scale by
    // and takes half a unit. The widening keeps hi - lo above zero, as log10 below needs.
    const double half = hi == 0 ? 0.5 : std::abs(hi) * 0.1;
    lo -= half;
    hi += half;
  }
  const double raw = (hi - lo) / std::max(1, count);
  // The largest power of ten not above raw, so a factor up to 10 reaches raw. For 0 to 47 with
  // count 5, raw is 9.4, power 1 and step 10, and the axis ends at 50.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  const double first = std::floor(lo / step);
  const double last = std::ceil(hi / step);
  a.lo = first * step;
  a.hi = last * step;
  // k counts whole steps, so rounding errors do not pile up from tick to tick as they would by
  // adding step repeatedly.
  for (double k = first; k <= last; k += 1) a.ticks.push_back(k * step);
  a.decimals = decimals_of_step(step);
  return a;
}

// The limits of the scale must differ, since their difference divides. Values beyond them are not
// clipped and land outside the frame.
double chart_frame::px(double xv) const { return left + (xv - x.lo) / (x.hi - x.lo) * width; }
// Pixel rows grow downwards, so y.lo falls on the bottom edge and y.hi on the top.
double chart_frame::py(double yv) const { return top + height - (yv - y.lo) / (y.hi - y.lo) * height; }

std::string chart_axes(const chart_frame& f, std::string_view x_title, std::string_view y_title) {
  std::string s;
  const double bottom = f.top + f.height;
  const double right = f.left + f.width;
  for (const double t : f.x.ticks) {
    const double x = f.px(t);
    s += segment({x, f.top}, {x, bottom}, "grid");
    s += text_at({x, bottom + 15}, "middle", "tick", fixed(t, f.x.decimals));
  }
  for (const double t : f.y.ticks) {
    const double y = f.py(t);
    s += segment({f.left, y}, {right, y}, "grid");
    s += text_at({f.left - 5, y + 4}, "end", "tick", fixed(t, f.y.decimals));
  }
  // Comes after the grid lines because SVG paints in document order, which puts the frame over
  // their ends.
  s += "<rect class=\"frame\" x=\"" + coord(f.left) + "\" y=\"" + coord(f.top) + "\" width=\"" + coord(f.width) +
       "\" height=\"" + coord(f.height) + "\"/>";
  s += text_at({f.left + f.width / 2, bottom + 33}, "middle", "title", x_title);
  const pixel yt{f.left - 42, f.top + f.height / 2};
  // The text has no x or y: it is turned about the origin first, to read upwards, and then moved
  // to yt.
  s += "<text class=\"title\" text-anchor=\"middle\" transform=\"translate(" + coord(yt.x) + " " + coord(yt.y) +
       ") rotate(-90)\">" + escape_markup(y_title) + "</text>";
  return s;
}

std::string segment(pixel a, pixel b, std::string_view classes) {
  return "<line class=\"" + escape_markup(classes) + "\" x1=\"" + coord(a.x) + "\" y1=\"" + coord(a.y) +
         "\" x2=\"" + coord(b.x) + "\" y2=\"" + coord(b.y) + "\"/>";
}

std::string text_at(pixel p, std::string_view anchor, std::string_view classes, std::string_view content) {
  return "<text class=\"" + escape_markup(classes) + "\" x=\"" + coord(p.x) + "\" y=\"" + coord(p.y) +
         "\" text-anchor=\"" + escape_markup(anchor) + "\">" + escape_markup(content) + "</text>";
}

std::string svg_open(double width, double height, std::string_view id, std::string_view classes,
                     std::string_view label) {
  return "<svg id=\"" + escape_markup(id) + "\" class=\"" +
         escape_markup(classes) + "\" viewBox=\"0 0 " + coord(width) + " " + coord(height) +
         "\" role=\"img\" aria-label=\"" + escape_markup(label) + "\">";
}

}  // namespace met::report
