// Elements no real orbit can have (contract in element_check.hpp).

#include "bodies/element_check.hpp"

#include <limits>

#include "common/textio_list.hpp"

namespace met::bodies {

namespace {

using textio::shortest_real;

void add(std::string& problems, const std::string& problem) {
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

bool within(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

std::string element_problems(const body_record& body) {
  std::string problems;
  const orbit_elements& o = body.orbit;
  if (!(o[el::q] > 0.0)) {
    if (body.semi_major_axis_au) {
      add(problems, "a = " + shortest_real(*body.semi_major_axis_au) + " au and e = " + shortest_real(o[el::e]) +
                        " give q = " + shortest_real(o[el::q]) + " au, not above 0");
    } else {
      add(problems, "q = " + shortest_real(o[el::q]) + " au is not above 0");
    }
  }
  if (o[el::q] == std::numeric_limits<double>::infinity()) add(problems, "q = inf au is not finite");
  if (!(o[el::e] >= 0.0)) add(problems, "e = " + shortest_real(o[el::e]) + " is below 0");
  if (o[el::e] == std::numeric_limits<double>::infinity()) add(problems, "e = inf is not finite");
  struct angle {
    double value;
    double high;
    const char* name;
  };
  const angle angles[] = {
      {o[el::arg], 360.0, "argument of perihelion"},
      {o[el::node], 360.0, "node"},
      {o[el::incl], 180.0, "inclination"},
      {body.mean_anomaly_deg.value_or(0.0), 360.0, "mean anomaly"},
  };
  for (const angle& a : angles) {
    if (!within(a.value, 0.0, a.high)) {
      add(problems,
          std::string(a.name) + " " + shortest_real(a.value) + " deg lies outside 0.." + shortest_real(a.high));
    }
  }
  return problems;
}

}  // namespace met::bodies
