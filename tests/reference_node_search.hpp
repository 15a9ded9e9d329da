#pragma once
// TEST-ONLY reference: the node date search and the distance scan of the W-, A- and H-methods
// written literally, with one earthrv call for every moment they visit and nothing cached.
// Every date and every comparison is formed as the searches define them. Tests compare the
// production node_date_search() and distance_scan() against these bit for bit, and the
// benchmarks build a baseline program on them. Do not link them into the programs.

#include <cmath>

#include "common/earth.hpp"
#include "common/records.hpp"
#include "methods/window_search.hpp"

namespace met::reference {

inline constexpr double literal_pi = 3.141592653589793;

// Heliocentric ecliptic longitude (rad, [0, 2*pi)) of the Earth at position (x, y): the
// quadrant angle of y over x with the near-zero test 1e-12 on |x|.
inline double earth_longitude_literal(double y, double x) {
  const double two_pi = literal_pi + literal_pi;
  if (std::abs(x) < 1e-12) return y < 0 ? 3 * literal_pi / 2 : literal_pi / 2.0;
  const double theta = std::abs(std::atan(y / x));
  if (x < 0 && y >= 0) return literal_pi - theta;
  if (x < 0 && y < 0) return literal_pi + theta;
  if (x >= 0 && y < 0) return two_pi - theta;
  return theta;
}

// Number of steps of a time grid, trunc(((end + 1e-11) - start)/h); a count outside the
// 32-bit range (or not a number) visits nothing.
inline long long grid_steps_literal(double start, double end, double h) {
  const double q = (end + 1e-11 - start) / h;
  if (!(q > -2147483648.0 && q < 2147483648.0)) return -1;
  return static_cast<long long>(std::trunc(q));
}

// Two-pass search of [jd1, jd2] for the moment at which the Earth's longitude comes closest
// to lambda (rad); same contract as met::node_date_search.
inline node_capture node_date_search_literal(double jd1, double jd2, double lambda, bool keep_best,
                                             double fallback_jd) {
  const double rad = literal_pi / 180;
  const double two_pi = literal_pi + literal_pi;
  const double c = std::cos(rad * 23.439291);
  const double s = std::sin(rad * 23.439291);
  const double h0 = (jd2 - jd1) / 365.25;
  node_capture out;
  double best = two_pi + two_pi;
  double ta = jd1, tb = jd2, h = h0;
  double centre = fallback_jd;
  for (;;) {
    if (!keep_best) best = two_pi + two_pi;
    const long long n = grid_steps_literal(ta, tb, h);
    for (long long j = 0; j <= n; ++j) {
      const double t = static_cast<double>(j) * h + ta;
      const earth_state e = earthrv((t - 2451545.0) / 36525.0);
      const double l = earth_longitude_literal(e.y, e.x);
      if (std::abs(l - lambda) <= best) {
        out.r = std::sqrt((e.x * e.x + e.y * e.y) + e.z * e.z);
        out.vx = e.vx;
        out.vy = e.vy * c - e.vz * s;
        out.vz = e.vy * s + e.vz * c;
        out.moment = node_moment{l / rad, t};
        centre = t;
        best = std::abs(l - lambda);
      }
    }
    if (h0 / 2 > h) break;
    ta = centre - h;
    tb = centre + h;
    h = 0.01 * h;
  }
  return out;
}

// First date of the half-step grid over [jd1, jd2] at which ((q*(1 + e))/R - 1)/e lies in
// [-1, 1]; same contract as met::distance_scan.
inline std::optional<distance_point> distance_scan_literal(double jd1, double jd2, double q, double e) {
  const double half = (jd2 - jd1) / 365.25 / 2;
  const long long n = grid_steps_literal(jd1, jd2, half);
  for (long long j = 0; j <= n; ++j) {
    const earth_state st = earthrv((jd1 + static_cast<double>(j) * half - 2451545.0) / 36525.0);
    const double r = std::sqrt((st.x * st.x + st.y * st.y) + st.z * st.z);
    const double c = (q * (1 + e) / r - 1) / e;
    if (std::abs(c) <= 1) return distance_point{r, c};
  }
  return std::nullopt;
}

}  // namespace met::reference
