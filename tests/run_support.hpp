#pragma once
// TEST-ONLY: whole runs of both programs for callers that have no use for the warnings
// (tests, benchmarks).

#include <string>

#include "common/extra_request.hpp"
#include "common/run_warnings.hpp"
#include "elements/elements.hpp"
#include "radiants/radiants.hpp"

namespace met::test_support {

inline void run_radiants(const run_settings& settings, const extra_request& extras = {}) {
  run_warnings dropped(0);
  met::run_radiants(settings, dropped, extras);
}

inline void run_elements(const std::string& parameter_file = "inparams.ele", const extra_request& extras = {}) {
  run_warnings dropped(0);
  met::run_elements(parameter_file, dropped, extras);
}

}  // namespace met::test_support
