#pragma once
// The inputs both programs share: the parameter files and the shower catalogue.

#include <cstdint>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "common/run_warnings.hpp"
#include "common/textio.hpp"

namespace met {

// inparams.rad: 16 lines, comments on the odd lines, then catalogue, table and deviation
// file names, the tolerances of LS, RA, DEC (deg) and Vg (km/s), and the log switch.
struct radiants_parameters {
  std::string catalogue_file;
  std::string table_file;
  std::string deviation_file;
  double tol_LS = 0.0;
  double tol_RA = 0.0;
  double tol_DEC = 0.0;
  double tol_Vg = 0.0;
  std::int32_t debug_flag = 0;  // 1: write debug.d
};

// inparams.ele: the same layout with the five element tolerances q (au), e, arg, node, i (deg).
struct elements_parameters {
  std::string catalogue_file;
  std::string table_file;
  std::string deviation_file;
  double tol_q = 0.0;
  double tol_e = 0.0;
  double tol_arg = 0.0;
  double tol_node = 0.0;
  double tol_i = 0.0;
};

// Each reads its 16 lines with one plain free-format read per line; whatever follows a value
// on its line is a remark and is ignored. A missing or short file, a bad value and an empty
// file name are a file_fault. File names are used whole, never cut to a length; only
// trailing blanks (possible inside quotes) are removed.
//
// Warnings (the values are read as before): a number followed directly by a comma and a
// digit ("1,5" is read as 1), a file name followed directly by a slash ("out/b.tab" is read
// as "out"), an empty line passed over. When a read fails after an empty line was passed
// over, the fault names that line: the lines after it were read out of place.
radiants_parameters read_radiants_parameters(const std::string& file_name, run_warnings& warnings);
elements_parameters read_elements_parameters(const std::string& file_name, run_warnings& warnings);

// Loads the whole catalogue: one end-aware free-format read of twelve items per record, each
// record starting from zeros; a record cut short by the end of the file is dropped. Storage
// grows with the file. A missing file, a bad value or a file too large for memory is a
// file_fault.
//
// Warnings (the records are loaded as before): values after a record on its last line (13
// values, two records on a line, decimal commas), given once for records that run on into
// the next line and take its first values (lines of 11 values); a slash that ends a record
// early; a record cut short by the end of the file; values no shower can have (q <= 0,
// e < 0, |DEC| > 90, Vg <= 0), which are kept as they are.
std::vector<shower_record> load_catalogue(const std::string& file_name, run_warnings& warnings);

// The same readings from a file already opened, or from text held in memory
// (textio::record_reader(name, contents)): the reader names the file in messages.
radiants_parameters read_radiants_parameters(textio::record_reader& in, run_warnings& warnings);
elements_parameters read_elements_parameters(textio::record_reader& in, run_warnings& warnings);
std::vector<shower_record> load_catalogue(textio::record_reader& in, run_warnings& warnings);

}  // namespace met
