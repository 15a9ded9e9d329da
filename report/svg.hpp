#pragma once
// The drawing of the reports as SVG text: the numbers of coordinates, axes with evenly spaced ticks, the grid of a sky map, and the
// markers that carry a shower's identity. Every routine returns markup and writes nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/markup.hpp"
#include "report/sky.hpp"

namespace met::report {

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

// An axis over exactly [lo, hi] with ticks every step from lo (angles: 0 to 360 by 60).
axis_scale fixed_scale(double lo, double hi, double step);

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

// A longitude marked by name above the frame of a sky map (the apex of the Earth's way).
struct named_longitude {
  double lon_deg;
  std::string name;
};

// The frame of a sky map with meridians and parallels every 30 deg (the central meridian
// and the equator of the map drawn stronger), longitudes labelled below the frame and
// latitudes to its left, the two axis titles, and the named longitudes above the frame.
std::string sky_grid(const sky_frame& f, std::string_view lon_title, std::string_view lat_title,
                     const std::vector<named_longitude>& names);

// The identity of a shower as its markers carry it.
struct shower_ids {
  std::int32_t line;  // position in the catalogue, 1-based
  std::int32_t iau;
  std::int32_t adno;
};

// ' data-line="L" data-iau="I" data-adno="A"'.
std::string data_attributes(const shower_ids& ids);

// A circle marker with the shower's data attributes and the given classes.
std::string circle_marker(pixel p, double r, std::string_view classes, const shower_ids& ids);

// A straight line between two pixels.
std::string segment(pixel a, pixel b, std::string_view classes);

// Text at a pixel; anchor is start, middle or end; content is escaped.
std::string text_at(pixel p, std::string_view anchor, std::string_view classes, std::string_view content);

// The opening tag of an SVG image of the given size in pixels that scales with the width of
// its container and keeps its shape.
std::string svg_open(double width, double height, std::string_view id, std::string_view classes,
                     std::string_view label);

}  // namespace met::report
