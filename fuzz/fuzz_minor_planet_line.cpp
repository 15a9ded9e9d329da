// The reader of the MPC's one-line minor-planet elements over arbitrary bytes, taken as the
// text of a minor-planet file (one line or many, with or without MPCORB.DAT's header); see
// orbit_text_checks.hpp for what is checked beside the sanitizers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "orbit_text_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  met::fuzz::check_orbit_text(std::string(reinterpret_cast<const char*>(data), size),
                              met::bodies::orbit_format::minor_planet);
  return 0;
}
