// Parameter-file loading of both programs over arbitrary bytes, from memory. The first byte
// picks the program. Loading either gives the parameters or throws file_fault; besides the
// sanitizers this checks that file names carry no line end and no trailing blank and are
// never empty, that every tolerance is finite, and that every warning is one line naming
// the file.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/inputs.hpp"
#include "common/run_stop.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void check_name(const std::string& name) {
  check(name.find('\n') == std::string::npos);
  check(!name.empty() && name.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool radiants = data[0] % 2 == 0;
  met::textio::record_reader in(radiants ? "inparams.rad" : "inparams.ele", text);
  met::run_warnings warnings;
  const char* name = radiants ? "inparams.rad: " : "inparams.ele: ";
  try {
    if (radiants) {
      const met::radiants_parameters p = met::read_radiants_parameters(in, warnings);
      check_name(p.catalogue_file);
      check_name(p.table_file);
      check_name(p.deviation_file);
      check(std::isfinite(p.tol_LS) && std::isfinite(p.tol_RA) && std::isfinite(p.tol_DEC) &&
            std::isfinite(p.tol_Vg));
    } else {
      const met::elements_parameters p = met::read_elements_parameters(in, warnings);
      check_name(p.catalogue_file);
      check_name(p.table_file);
      check_name(p.deviation_file);
      check(std::isfinite(p.tol_q) && std::isfinite(p.tol_e) && std::isfinite(p.tol_arg) &&
            std::isfinite(p.tol_node) && std::isfinite(p.tol_i));
    }
    for (const std::string& w : warnings.kept()) {
      check(w.compare(0, std::strlen(name), name) == 0);
      check(w.find('\n') == std::string::npos);
    }
  } catch (const met::file_fault& fault) {
    check(std::strncmp(fault.what(), name, std::strlen(name)) == 0);
    check(std::strchr(fault.what(), '\n') == nullptr);
  }
  return 0;
}
