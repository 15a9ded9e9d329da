#pragma once
// Searches over the Earth time window shared by the W-, A- and H-methods: the date at which
// the Earth passes a node, and the first date at which an orbit can reach the Earth's
// distance.

#include <optional>

#include "geometry/earth_window.hpp"

namespace met {

// The best moment of a node date search: the Earth's heliocentric longitude there and the
// date.
struct node_moment {
  double earth_lon_deg = 0.0;  // quadrant angle of y over x, deg, [0, 360]
  double jd = 0.0;             // Julian date
};

// What a node date search found.
struct node_capture {
  std::optional<node_moment> moment;    // absent when no pass accepted a moment
  double r = 0.0;                       // Earth's heliocentric distance sqrt((x*x + y*y) + z*z), au
  double vx = 0.0, vy = 0.0, vz = 0.0;  // its velocity rotated to equatorial J2000.0, au/day
};

// Two-pass search of the window for the moment at which the Earth's heliocentric ecliptic
// longitude L (quadrant angle of y over x) comes closest to the target longitude.
//
// Given:    win  window [jd1, jd2] with its coarse step, cached coarse states and
//           longitudes, and its fine store (grids filled here on first use);
//           target_rad  longitude sought (rad; not reduced, so a target outside [0, 2*pi)
//           is matched only from one side); keep_best  true: the best difference carries
//           over from the coarse into the fine pass (W, H); false: it starts again at 4*pi
//           in each pass (A); fallback_jd  the date the fine pass is centred on when the
//           coarse pass accepts no moment
// Returned: the best moment of the last pass that accepted one, the Earth's distance (au)
//           and equatorial velocity (au/day) there; zeros and no moment when no pass
//           accepted one
//
// Notes: a moment qualifies when |L - target| <= best (a tie takes the later moment); the
// difference is not wrapped across 0/2*pi. Pass 1 covers the whole window with the coarse
// step; pass 2 covers +-step around the best moment (or fallback_jd) with step 0.01*step.
// The search ends when half the coarse step exceeds the current step (for any positive
// finite step: two passes).
node_capture node_date_search(const earth_window& win, double target_rad, bool keep_best, double fallback_jd);

// The distance scan that starts the A- and H-methods: the first date of the half-step grid
// jd1 + j*(step/2) at which the node cosine c = ((q*(1 + e))/R - 1)/e satisfies |c| <= 1.
//
// Given:    win  window with its cached half-step Earth states; q  perihelion distance (au);
//           e  eccentricity
// Returned: for that date the Earth's distance R (au) and c; none when no date of the window
//           qualifies
struct distance_point {
  double r = 0.0;  // Earth's heliocentric distance at that date, au
  double c = 0.0;  // the node cosine belonging to it
};
std::optional<distance_point> distance_scan(const earth_window& win, double q, double e);

}  // namespace met
