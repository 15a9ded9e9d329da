#include "common/inputs.hpp"

#include <cmath>
#include <new>

#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"

namespace met {

namespace {

using textio::record_reader;
using textio::shown_name;
using textio::shown_text;

// "<file>: line <n>", the head of a message about one line.
std::string at_line(const record_reader& in, int line) {
  return shown_name(in.file_name()) + ": line " + std::to_string(line);
}

// A file name as read, without the trailing blanks that a padded name would carry.
std::string trimmed_name(std::string name) {
  const std::size_t last = name.find_last_not_of(' ');
  name.erase(last == std::string::npos ? 0 : last + 1);
  return name;
}

// Reads a parameter file one line at a time, and keeps what its user must hear of: values
// that the free-format rules cut short, and empty lines, which put every later line out of
// place.
class parameter_lines {
 public:
  parameter_lines(record_reader& in, run_warnings& warnings)
      : in_(in), warnings_(warnings), source_(warnings.new_source()) {}

  // A comment line: one text item, thrown away. Only its first word is read, so it must
  // hold a non-blank character or the read takes the next line instead.
  void comment() {
    std::string text;
    read({record_reader::text_item{&text}});
  }

  std::string name() {
    std::string name;
    read({record_reader::text_item{&name}});
    const record_reader::read_extent& ex = in_.last_read();
    const int line = ex.first_line;
    if (!ex.last_quoted && !ex.attached.empty() && ex.attached[0] == '/') {
      warn(line, at_line(in_, line) + ": \"" + shown_text(ex.last_value + ex.attached) + "\" is read as the name \"" +
                     shown_text(name) + "\"; a name with a slash must be written between apostrophes");
    }
    name = trimmed_name(std::move(name));
    if (name.empty()) throw file_fault(at_line(in_, line) + ": empty file name");
    return name;
  }

  // A comment line, then a line holding one real.
  double real_after_comment() {
    comment();
    double v = 0.0;
    read({&v});
    check_decimal_comma();
    return v;
  }

  std::int32_t integer_after_comment() {
    comment();
    std::int32_t v = 0;
    read({&v});
    check_decimal_comma();
    return v;
  }

  // Reads the file with read_all. A fault after an empty line was passed over names that
  // line: the reads after it took each line for the one before, so the fault they met is
  // only its consequence. Without a fault, the empty line is a warning.
  template <class F>
  auto layout(F&& read_all) {
    try {
      auto result = read_all();
      if (empty_line_ != 0) {
        warn(empty_line_, at_line(in_, empty_line_) +
                              ": an empty line was passed over, and every value after it was read from one line "
                              "further down");
      }
      return result;
    } catch (const file_fault&) {
      if (empty_line_ == 0) throw;
      throw file_fault(at_line(in_, empty_line_) +
                       ": a line is missing or empty here (a comment must hold at least one word), so the lines after "
                       "it were read out of place");
    }
  }

 private:
  void read(std::initializer_list<record_reader::item> items) {
    try {
      in_.read(items);
    } catch (const file_fault&) {
      note_empty_line();
      throw;
    }
    note_empty_line();
  }

  void note_empty_line() {
    const record_reader::read_extent& ex = in_.last_read();
    if (empty_line_ == 0 && ex.first_line > ex.start_line) empty_line_ = ex.start_line;
  }

  // "1,5" reads as 1: the comma separates, and the 5 is passed over with the rest of the line.
  void check_decimal_comma() {
    const record_reader::read_extent& ex = in_.last_read();
    if (ex.attached.size() >= 2 && ex.attached[0] == ',' && textio::is_digit(ex.attached[1])) {
      warn(ex.first_line, at_line(in_, ex.first_line) + ": \"" + shown_text(ex.last_value + ex.attached) +
                              "\" is read as " + shown_text(ex.last_value) + "; a decimal comma must be written as a point");
    }
  }

  void warn(int line, std::string text) { warnings_.add({source_, line}, std::move(text)); }

  record_reader& in_;
  run_warnings& warnings_;
  std::size_t source_;  // the place of this file's warnings among the run's
  int empty_line_ = 0;  // the first empty line passed over, 0 while there is none
};

// The first six lines both parameter files share: comment, catalogue, comment, table,
// comment, deviation list.
void read_file_names(parameter_lines& lines, std::string& catalogue, std::string& table, std::string& deviations) {
  lines.comment();
  catalogue = lines.name();
  lines.comment();
  table = lines.name();
  lines.comment();
  deviations = lines.name();
}

// ---------------------------------------------------------------------------------------
// Catalogue warnings.

constexpr std::size_t RECORD_VALUES = 12;

using textio::counted;
using textio::shortest_real;

// Records that run on into the next line and take its first values: warned once, at the
// first, with their number.
struct run_on_records {
  std::size_t count = 0;
  int first_line = 0;
  int next_line = 0;
  std::size_t left = 0;
};

// What the read of one record passed over, and values no shower can have.
void check_record(const record_reader& in, const shower_record& r, std::size_t source, run_on_records& run_on,
                  run_warnings& warnings) {
  const record_reader::read_extent& ex = in.last_read();
  const auto warn = [&](int line, std::string text) { warnings.add({source, line}, at_line(in, line) + ": " + text); };
  const bool run_on_record = !ex.slash && ex.values_left > 0 && ex.first_line < ex.last_line;
  if (ex.slash && ex.filled < RECORD_VALUES) {
    std::string text = "a slash ended the record after " + std::to_string(ex.filled) + " of 12 values; the other fields are 0";
    if (ex.values_left > 0) text += ", and " + counted(ex.values_left, "value", "values") + " after the slash were ignored";
    warn(ex.last_line, std::move(text));
  } else if (run_on_record) {
    if (run_on.count++ == 0) {
      run_on.first_line = ex.first_line;
      run_on.next_line = ex.last_line;
      run_on.left = ex.values_left;
    }
  }
  const std::string after_record =
      counted(ex.values_left, "value after the record was ignored", "values after the record were ignored");
  if (ex.decimal_comma.line != 0) {
    // Every value after the split number was read one item on; the fault is the comma.
    std::string text = ex.decimal_comma.described(ex.decimal_comma.line);
    if (ex.values_left > 0 && !ex.slash && !run_on_record) text += ", and " + after_record;
    warn(ex.decimal_comma.line, text + "; a decimal comma must be written as a point");
  } else if (ex.values_left > 0 && !ex.slash && !run_on_record) {
    warn(ex.last_line, after_record);
  }

  const auto impossible = [&](std::size_t item, const std::string& what) {
    const int line = ex.item_lines[item] != 0 ? ex.item_lines[item] : ex.first_line;
    warn(line, what + "; the record is used as it stands");
  };
  if (!(r.orbit[el::q] > 0.0)) impossible(6, "q = " + shortest_real(r.orbit[el::q]) + " au is not above 0");
  if (r.orbit[el::e] < 0.0) impossible(7, "e = " + shortest_real(r.orbit[el::e]) + " is below 0");
  if (std::fabs(r.dec) > 90.0) impossible(4, "DEC = " + shortest_real(r.dec) + " deg lies beyond a pole");
  if (!(r.vg > 0.0)) impossible(5, "Vg = " + shortest_real(r.vg) + " km/s is not above 0");
}

}  // namespace

// Run parameters of the radiants program.
//
// Given:    file_name  the parameter file (inparams.rad in the working directory)
// Returned: the three file names (whole, trailing blanks removed), the tolerances of LS, RA,
//           DEC (deg) and Vg (km/s), and the log switch
//
// Notes: 16 lines, one plain free-format read each, the odd ones comments; whatever follows
// the value on its line is a remark and is ignored. A missing or short file, a value that
// is not of its type or an empty file name is a file_fault.
radiants_parameters read_radiants_parameters(const std::string& file_name, run_warnings& warnings) {
  record_reader in = record_reader::open(file_name);
  return read_radiants_parameters(in, warnings);
}

radiants_parameters read_radiants_parameters(record_reader& in, run_warnings& warnings) {
  parameter_lines lines(in, warnings);
  return lines.layout([&] {
    radiants_parameters p;
    read_file_names(lines, p.catalogue_file, p.table_file, p.deviation_file);
    p.tol_LS = lines.real_after_comment();
    p.tol_RA = lines.real_after_comment();
    p.tol_DEC = lines.real_after_comment();
    p.tol_Vg = lines.real_after_comment();
    p.debug_flag = lines.integer_after_comment();
    return p;
  });
}

// Run parameters of the elements program.
//
// Given:    file_name  the parameter file (inparams.ele in the working directory)
// Returned: the three file names (whole, trailing blanks removed) and the tolerances of
//           q (au), e, arg, node and i (deg), in this order of reading
//
// Notes: the layout of inparams.rad with the last five values replaced by five reals.
elements_parameters read_elements_parameters(const std::string& file_name, run_warnings& warnings) {
  record_reader in = record_reader::open(file_name);
  return read_elements_parameters(in, warnings);
}

elements_parameters read_elements_parameters(record_reader& in, run_warnings& warnings) {
  parameter_lines lines(in, warnings);
  return lines.layout([&] {
    elements_parameters p;
    read_file_names(lines, p.catalogue_file, p.table_file, p.deviation_file);
    p.tol_q = lines.real_after_comment();
    p.tol_e = lines.real_after_comment();
    p.tol_arg = lines.real_after_comment();
    p.tol_node = lines.real_after_comment();
    p.tol_i = lines.real_after_comment();
    return p;
  });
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
std::vector<shower_record> load_catalogue(const std::string& file_name, run_warnings& warnings) {
  record_reader in = record_reader::open(file_name);
  return load_catalogue(in, warnings);
}

std::vector<shower_record> load_catalogue(record_reader& in, run_warnings& warnings) {
  const std::size_t source = warnings.new_source();
  std::vector<shower_record> catalogue;
  run_on_records run_on;
  try {
    for (;;) {
      shower_record r{};
      orbit_elements& o = r.orbit;
      if (!in.read_or_end({&r.iau, &r.adno, &r.ls, &r.ra, &r.dec, &r.vg, &o[el::q], &o[el::e], &o[el::arg],
                           &o[el::node], &o[el::incl], &r.trailing_int})) {
        const record_reader::read_extent& ex = in.last_read();
        if (ex.filled > 0) {
          warnings.add({source, ex.first_line}, at_line(in, ex.first_line) + ": the file ends inside this record (" +
                                                    std::to_string(ex.filled) + " of 12 values), which was dropped");
        }
        break;
      }
      check_record(in, r, source, run_on, warnings);
      catalogue.push_back(r);
    }
  } catch (const std::bad_alloc&) {
    throw file_fault(shown_name(in.file_name()) + ": too many records to hold in memory");
  }
  if (run_on.count > 0) {
    // Values moved from one record to the next: always shown, however many other warnings.
    std::string text = at_line(in, run_on.first_line) + ": fewer than 12 values: the record took the first values of line " +
                       std::to_string(run_on.next_line) + ", and the " +
                       counted(run_on.left, "value left there was ignored", "values left there were ignored");
    if (run_on.count > 1) text += " (" + std::to_string(run_on.count) + " records were read this way)";
    warnings.add({source, run_on.first_line}, std::move(text), run_warnings::showing::always);
  }
  return catalogue;
}

}  // namespace met
