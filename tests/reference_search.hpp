#pragma once
// TEST-ONLY reference: the closest-approach search written pair by pair, with one earthrv
// call for every (true anomaly, date) pair it visits and nothing cached. It is slow on
// purpose; tests and benchmarks compare the production approach() against it bit for bit.
// Do not link it into the programs.

#include <cmath>
#include <optional>

#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/records.hpp"
#include "geometry/geometry.hpp"
#include "reference_node_search.hpp"

namespace met::reference {

// Closest approach of orbit eb to the Earth over [jd1, jd2], both halves; same contract as
// met::approach (half 1 from 0 deg upwards, half 2 from 359 deg downwards; a half whose
// last pass accepted nothing within 100 au has none).
inline closest_approaches approach_literal(double jd1, double jd2, const orbit_elements& eb) {
  const double q = eb[0], e = eb[1], w = eb[2], node = eb[3], incl = eb[4];

  // a: date, distance, -, -, anomaly, as the search has always kept them.
  auto search = [&](double v_start, double v_end, double v_step) -> std::optional<approach_point> {
    double a[5] = {0, 0, 0, 0, 0};
    double s_v = v_start, e_v = v_end, h = v_step;
    double s_t = jd1, e_t = jd2, k = (jd2 - jd1) / 365.25;
    double t_b = (jd1 + jd2) / 2;
    double prev = 0;
    bool coarse = true;
    for (;;) {
      a[1] = 1111.0;
      bool accepted = false;
      const long long nv = grid_steps_literal(s_v, e_v, h);
      const long long nt = grid_steps_literal(s_t, e_t, k);
      for (long long iv = 0; iv <= nv; ++iv) {
        const double v = s_v + static_cast<double>(iv) * h;
        const double p = q * (1 + e);
        const double den = 1 + e * std::cos(v * RAD);
        double r;
        if (den < 1e-12) {
          r = 1e6;
        } else {
          r = p / den;
        }
        const double u = (w + v) * RAD;
        const double x = r * (std::cos(u) * std::cos(node * RAD) -
                              std::sin(u) * std::cos(incl * RAD) * std::sin(node * RAD));
        const double y = r * (std::cos(u) * std::sin(node * RAD) +
                              std::sin(u) * std::cos(incl * RAD) * std::cos(node * RAD));
        const double z = r * std::sin(u) * std::sin(incl * RAD);
        for (long long it = 0; it <= nt; ++it) {
          const double t = s_t + static_cast<double>(it) * k;
          const earth_state es = earthrv((t - 2451545.0) / 36525.0);
          const double dx = x - es.x, dy = y - es.y, dz = z - es.z;
          const double d = std::sqrt((dx * dx + dy * dy) + dz * dz);
          if (d > 100) goto pass_ended;
          if (d < a[1]) {
            a[1] = d;
            a[4] = v;
            t_b = t;
            accepted = true;
          }
        }
      }
    pass_ended:
      if (coarse && !accepted) return std::nullopt;
      if (!(std::abs(h) > 0.5 || std::abs(a[1] - prev) >= 1e-5)) break;
      s_v = a[4] - h;
      e_v = a[4] + h;
      s_t = t_b - k;
      e_t = t_b + k;
      h = 0.01 * h;
      k = 0.01 * k;
      prev = a[1];
      coarse = false;
    }
    if (!(a[1] <= 100)) return std::nullopt;
    a[0] = t_b;
    return approach_point{a[0], a[1], a[4]};
  };

  closest_approaches found;
  found.after_perihelion = search(0.0, 179.0, 1.0);
  found.before_perihelion = search(359.0, 181.0, -1.0);
  return found;
}

}  // namespace met::reference
