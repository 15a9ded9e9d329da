#pragma once
// The drawing of the reports' histograms as SVG text: the numbers of coordinates and axes
// with evenly spaced ticks. Every routine returns markup and writes nothing.

#include <string>
#include <string_view>
#include <vector>

#include "report/markup.hpp"

namespace met::report {

// A pixel position, x to the right and y downwards.
struct pixel {
  double x;
  double y;
};

// A pixel coordinate with one decimal, without a negative zero ("12.5", "-3.0", "0.0").
std::string coord(double v);

// The interval shown on a chart axis and its labelled ticks.
struct axis_scale {
  double lo = 0;
  double hi = 1;
  std::vector<double> ticks;  // lo <= tick <= hi, increasing
  int decimals = 0;           // decimals the tick labels need
};

// An axis that covers [lo, hi] with about `count` ticks at a step of 1, 2 or 5 times a
// power of ten, the ends moved out to whole steps. A degenerate or non-finite interval
// becomes one around its value (or [0, 1]).
axis_scale nice_scale(double lo, double hi, int count);

// A rectangular chart area in pixels with a linear scale on each axis.
struct chart_frame {
  double left;
  double top;
  double width;
  double height;
  axis_scale x;
  axis_scale y;
  double px(double xv) const;  // pixel column of an x value
  double py(double yv) const;  // pixel row of a y value
};

// The frame, light grid lines at the ticks, tick labels and the two axis titles of a chart.
std::string chart_axes(const chart_frame& f, std::string_view x_title, std::string_view y_title);

// A straight line between two pixels.
std::string segment(pixel a, pixel b, std::string_view classes);

// Text at a pixel; anchor is start, middle or end; content is escaped.
std::string text_at(pixel p, std::string_view anchor, std::string_view classes, std::string_view content);

// The opening tag of an SVG image of the given size in pixels that scales with the width of
// its container and keeps its shape.
std::string svg_open(double width, double height, std::string_view id, std::string_view classes,
                     std::string_view label);

}  // namespace met::report
