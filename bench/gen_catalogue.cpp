// Generates a catalogue of plausible meteor showers for the whole-run benchmark, one
// twelve-field record per line (IAU, AdNo, LS, RA, DEC, Vg, q, e, arg. of perihelion, node,
// inclination, trailing integer), on standard output.
//
// Usage: gen_catalogue N [seed]
//
// The same N and seed give the same file on every platform: the numbers come from the raw
// output of a 64-bit Mersenne twister, whose sequence the C++ standard fixes, and are turned
// into uniform deviates here rather than by the library's distributions.
//
// The mix: perihelion distances mostly 0.05..1.1 au (a few beyond, which cannot meet the
// Earth's orbit); eccentricities 0.1..0.98, a fifth of them 0.98..1, a few exactly parabolic
// and a few hyperbolic up to 1.05; inclinations 0..180 deg, the other angles 0..360 deg.
// The solar longitude is the one at which the Earth passes the node that lies nearer
// perihelion, and the geocentric speed is a rough estimate from the orbit's speed at 1 au
// and its inclination, both with some scatter; RA and DEC are spread over the sphere.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

double uniform(std::mt19937_64& g, double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(g() >> 11) * 0x1.0p-53);
}

double wrap360(double a) {
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  return a;
}

struct shower {
  double ls, ra, dec, vg, q, e, arg, node, incl;
};

shower make_shower(std::mt19937_64& g) {
  constexpr double pi = 3.141592653589793;
  constexpr double rad = pi / 180;
  constexpr double earth_speed = 29.78;  // km/s at 1 au

  shower s{};
  const double pick_q = uniform(g, 0, 1);
  s.q = pick_q < 0.93 ? uniform(g, 0.05, 1.1) : uniform(g, 1.1, 1.6);

  const double pick_e = uniform(g, 0, 1);
  if (pick_e < 0.72) {
    s.e = uniform(g, 0.1, 0.98);
  } else if (pick_e < 0.92) {
    s.e = uniform(g, 0.98, 1.0);
  } else if (pick_e < 0.95) {
    s.e = 1.0;
  } else {
    s.e = uniform(g, 1.0, 1.05);
  }

  s.incl = uniform(g, 0, 180);
  s.arg = uniform(g, 0, 360);
  s.node = uniform(g, 0, 360);

  // The node nearer perihelion: the ascending one for arg > 180, the descending one otherwise.
  const double ls_node = s.arg > 180 ? s.node : s.node + 180;
  s.ls = wrap360(ls_node + uniform(g, -2, 2));

  // Heliocentric speed at 1 au by vis-viva, combined with the Earth's as if the two crossed
  // at the inclination (the radial part is ignored).
  const double vh = earth_speed * std::sqrt(std::fmax(0.0, 2 - (1 - s.e) / s.q));
  const double vg2 = vh * vh + earth_speed * earth_speed - 2 * vh * earth_speed * std::cos(s.incl * rad);
  s.vg = std::fmin(72.0, std::fmax(10.0, std::sqrt(std::fmax(0.0, vg2)) + uniform(g, -2, 2)));

  s.ra = uniform(g, 0, 360);
  s.dec = std::asin(uniform(g, -1, 1)) / rad;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: gen_catalogue N [seed]\n");
    return 2;
  }
  const long n = std::strtol(argv[1], nullptr, 10);
  const unsigned long long seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 20000101ULL;
  if (n < 0) {
    std::fprintf(stderr, "gen_catalogue: N must not be negative\n");
    return 2;
  }
  std::mt19937_64 g(seed);
  for (long k = 1; k <= n; ++k) {
    const shower s = make_shower(g);
    const int adno = 1 + static_cast<int>(g() % 3);
    std::printf("%ld %d %.1f %.1f %.1f %.1f %.4f %.4f %.2f %.2f %.2f 0\n", k, adno, s.ls, s.ra, s.dec, s.vg, s.q,
                s.e, s.arg, s.node, s.incl);
  }
  return 0;
}
