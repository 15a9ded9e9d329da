// criteria_values: the orbit criteria of pairs of orbits, straight from the C++ routines,
// for the Python tests to compare the package's values with, bit for bit.
//
// Reads lines of ten numbers from standard input, "q e peri node incl q e peri node incl"
// (au, deg; anything strtod reads, hexadecimal floats and nan included), the two orbits of
// a pair; writes one line per pair with the Southworth-Hawkins
// D (dcrit), Drummond's D' (dcrit_drummond) and Jopek's D_H (dcrit_jopek) as C hexadecimal
// floats (exact), "stop" for a criterion that ended in a consistency check.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/records.hpp"
#include "common/run_stop.hpp"
#include "geometry/dcrit_criteria.hpp"
#include "geometry/geometry.hpp"

namespace {

using criterion = double (*)(const met::orbit_elements&, const met::orbit_elements&);

std::string value_of(criterion f, const met::orbit_elements& a, const met::orbit_elements& b) {
  try {
    char text[64];
    std::snprintf(text, sizeof text, "%a", f(a, b));
    return text;
  } catch (const met::consistency_stop&) {
    return "stop";
  }
}

}  // namespace

int main() {
  std::string token[10];
  while (std::cin >> token[0] >> token[1] >> token[2] >> token[3] >> token[4] >> token[5] >> token[6] >> token[7] >>
         token[8] >> token[9]) {
    met::orbit_elements a, b;
    for (std::size_t j = 0; j < 5; ++j) {
      a[j] = std::strtod(token[j].c_str(), nullptr);
      b[j] = std::strtod(token[j + 5].c_str(), nullptr);
    }
    std::cout << value_of(met::dcrit, a, b) << ' ' << value_of(met::dcrit_drummond, a, b) << ' '
              << value_of(met::dcrit_jopek, a, b) << '\n';
  }
  return 0;
}
