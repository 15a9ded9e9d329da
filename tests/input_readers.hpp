#pragma once
// TEST-ONLY: the readings of the parameter files and the catalogue for callers that have no
// use for the warnings (tests, fuzz targets).

#include <string>
#include <vector>

#include "common/inputs.hpp"

namespace met::test_support {

template <typename Source>
radiants_parameters read_radiants_parameters(Source&& in) {
  run_warnings dropped(0);
  return met::read_radiants_parameters(in, dropped);
}
template <typename Source>
elements_parameters read_elements_parameters(Source&& in) {
  run_warnings dropped(0);
  return met::read_elements_parameters(in, dropped);
}
template <typename Source>
std::vector<shower_record> load_catalogue(Source&& in) {
  run_warnings dropped(0);
  return met::load_catalogue(in, dropped);
}

}  // namespace met::test_support
