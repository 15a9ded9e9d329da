#include "common/inputs.hpp"

#include "common/textio.hpp"

namespace met {

namespace {

using textio::record_reader;

// A file name as read, without the trailing blanks that a padded name would carry.
std::string trimmed_name(std::string name) {
  const std::size_t last = name.find_last_not_of(' ');
  name.erase(last == std::string::npos ? 0 : last + 1);
  return name;
}

// A comment line: one text item, thrown away. Only its first word is read, so it must hold
// a non-blank character or the read takes the next line instead.
void skip_comment(record_reader& in) {
  std::string comment;
  in.read({record_reader::text_item{&comment}});
}

std::string read_name(record_reader& in) {
  std::string name;
  in.read({record_reader::text_item{&name}});
  return trimmed_name(std::move(name));
}

// A comment line, then a line holding one real.
double read_real_after_comment(record_reader& in) {
  skip_comment(in);
  double v = 0.0;
  in.read({&v});
  return v;
}

// The first six lines both parameter files share: comment, catalogue, comment, table,
// comment, deviation list.
void read_file_names(record_reader& in, std::string& catalogue, std::string& table, std::string& deviations) {
  skip_comment(in);
  catalogue = read_name(in);
  skip_comment(in);
  table = read_name(in);
  skip_comment(in);
  deviations = read_name(in);
}

}  // namespace

// Run parameters of the radiants program.
//
// Given:    file_name  the parameter file (inparams.rad in the working directory)
// Returned: the three file names (whole, trailing blanks removed), the tolerances of LS, RA,
//           DEC (deg) and Vg (km/s), and the log switch
//
// Notes: 16 lines, one plain free-format read each, the odd ones comments; whatever follows
// the value on its line is a remark and is ignored. A missing or short file or a value that
// is not of its type is a file_fault.
radiants_parameters read_radiants_parameters(const std::string& file_name) {
  record_reader in = record_reader::open(file_name);
  return read_radiants_parameters(in);
}

radiants_parameters read_radiants_parameters(record_reader& in) {
  radiants_parameters p;
  read_file_names(in, p.catalogue_file, p.table_file, p.deviation_file);
  p.tol_LS = read_real_after_comment(in);
  p.tol_RA = read_real_after_comment(in);
  p.tol_DEC = read_real_after_comment(in);
  p.tol_Vg = read_real_after_comment(in);
  skip_comment(in);
  in.read({&p.debug_flag});
  return p;
}

// Run parameters of the elements program.
//
// Given:    file_name  the parameter file (inparams.ele in the working directory)
// Returned: the three file names (whole, trailing blanks removed) and the tolerances of
//           q (au), e, arg, node and i (deg), in this order of reading
//
// Notes: the layout of inparams.rad with the last five values replaced by five reals.
elements_parameters read_elements_parameters(const std::string& file_name) {
  record_reader in = record_reader::open(file_name);
  return read_elements_parameters(in);
}

elements_parameters read_elements_parameters(record_reader& in) {
  elements_parameters p;
  read_file_names(in, p.catalogue_file, p.table_file, p.deviation_file);
  p.tol_q = read_real_after_comment(in);
  p.tol_e = read_real_after_comment(in);
  p.tol_arg = read_real_after_comment(in);
  p.tol_node = read_real_after_comment(in);
  p.tol_i = read_real_after_comment(in);
  return p;
}

// The whole shower catalogue, in file order.
//
// Given:    file_name  the catalogue file, as named in the parameter file
// Returned: one shower_record per record; the serial number of a shower is its 1-based
//           position in this list
//
// Notes: each record is one end-aware free-format read of its twelve fields and starts from
// zeros, so a null value or a slash leaves a field at zero and never at the value of the
// record before. A record cut short by the end of the file is dropped. A missing file or a
// value that is not of its field's type is a file_fault.
std::vector<shower_record> load_catalogue(const std::string& file_name) {
  record_reader in = record_reader::open(file_name);
  return load_catalogue(in);
}

std::vector<shower_record> load_catalogue(record_reader& in) {
  std::vector<shower_record> catalogue;
  for (;;) {
    shower_record r{};
    orbit_elements& o = r.orbit;
    if (!in.read_or_end({&r.iau, &r.adno, &r.ls, &r.ra, &r.dec, &r.vg, &o[el::q], &o[el::e], &o[el::arg],
                         &o[el::node], &o[el::incl], &r.trailing_int})) {
      break;
    }
    catalogue.push_back(r);
  }
  return catalogue;
}

}  // namespace met
