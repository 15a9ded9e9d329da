// The reader of the MPC's one-line comet elements over arbitrary bytes, taken as the text of
// a comet file (one line or many); see orbit_text_checks.hpp for what is checked beside the
// sanitizers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "orbit_text_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  met::fuzz::check_orbit_text(std::string(reinterpret_cast<const char*>(data), size), met::bodies::orbit_format::comet);
  return 0;
}
