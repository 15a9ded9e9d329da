#pragma once
// The checks both orbit-line fuzz targets make on a text read in one format: every line is
// accounted for, every message is one printable line naming the file and a line, and every
// body read has a printable designation and possible, finite elements. And the detection
// of the format finds one wherever a line read as an orbit.

#include <algorithm>
#include <cmath>
#include <string>

#include "bodies/designation.hpp"
#include "bodies/line_fields.hpp"
#include "bodies/orbit_file.hpp"

namespace met::fuzz {

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

inline bool printable_line(const std::string& m) {
  for (const char c : m) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) return false;
  }
  return true;
}

inline void check_orbit_text(const std::string& text, bodies::orbit_format format) {
  const bodies::orbit_file_result r = bodies::read_orbit_text("fuzz.txt", text, format, 4);
  check(r.format == format);
  check(r.lines == r.bodies.size() + r.passed_over + r.faults.count() + r.skipped.count());
  for (const run_warnings* list : {&r.faults, &r.skipped}) {
    check(list->kept().size() == std::min<std::size_t>(list->count(), 4));
    for (const std::string& m : list->kept()) check(m.rfind("fuzz.txt: line ", 0) == 0 && printable_line(m));
  }
  std::size_t previous_line = 0;
  for (const bodies::body_record& b : r.bodies) {
    check(b.format == format && b.file == "fuzz.txt" && b.line > previous_line && b.line <= r.lines);
    previous_line = b.line;
    check(!b.designation.empty() && bodies::printable_name(b.designation) && bodies::printable_name(b.name));
    check(!bodies::full_name(b).empty());
    for (const double v : b.orbit) check(std::isfinite(v));
    check(b.orbit[el::q] > 0 && b.orbit[el::e] >= 0 && b.orbit[el::incl] <= 180);
    check(!b.perihelion_jd || std::isfinite(*b.perihelion_jd));
    check(!b.epoch_jd || std::isfinite(*b.epoch_jd));
  }
  if (!r.bodies.empty()) check(bodies::detect_format(text).has_value());
}

}  // namespace met::fuzz
