#pragma once
// A table computed row by row on worker threads and handed to Python column by column: the
// values of each row are the fields of a CSV record as its writer gave them (csv_value), so a
// data frame shows exactly what the programs' CSV files show, under the same column names.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "report/csv.hpp"

namespace met::python {

// The names of a header record (a record of texts).
std::vector<std::string> column_names(const report::csv_record& header);

// What a column holds: fixed per column, so that a data frame has the same column types
// whatever its rows hold.
enum class column_kind : std::uint8_t { number, integer, flag, text };

// The kinds of the columns of a record writer, from a specimen record in which every field
// exists (a field empty even there is taken as a number).
std::vector<column_kind> column_kinds(const report::csv_record& specimen);

class table_store {
 public:
  // Given: names, kinds  the columns, in order; rows  the number of rows, every value empty
  //        at first; leading  how many leading columns every row has (the catalogue record)
  table_store(std::vector<std::string> names, std::vector<column_kind> kinds, std::size_t rows,
              std::size_t leading = 0);

  // Row k from the fields of a record: field pick[j] goes to column j (with pick empty,
  // field j to column j for every field there is). Rows may be written from several threads
  // at once as long as each row is written by one of them.
  void set_row(std::size_t k, std::span<const report::csv_value> fields, std::span<const std::size_t> pick = {});
  // Why row k has no computed values (a failed consistency check, an input not a number).
  void set_status(std::size_t k, std::string status) { status_[k] = std::move(status); }
  // Keeps the rows k with keep[k] != 0 (one flag per row), in their order, and drops the others:
  // for a table whose rows are known only once every row has been computed.
  void keep_rows(const std::vector<std::uint8_t>& keep);

  std::size_t rows() const { return rows_; }
  const std::vector<std::string>& names() const { return names_; }

  // A dict: "names" the column names; "columns" one tuple (kind, values, mask) per column;
  // "status" an object array of one text per row, empty where the row was computed in full.
  // kind and the arrays, by the column's kind:
  //   "number"   float64, an empty value NaN (mask None);
  //   "integer"  int64, and a bool mask of the empty values: always for a column after the
  //              leading ones, which a row may lack; for a leading one only when a value is
  //              empty, else None;
  //   "flag"     bool, with its mask as for integers;
  //   "text"     object array of str, None where empty.
  // A field of another kind than its column's is converted (an integer or flag to a number,
  // any to its text). The interpreter's lock must be held.
  pybind11::dict to_python() const;

 private:
  enum kind : std::uint8_t { empty = 0, integer, number, flag, text };
  struct cell {
    kind k = empty;
    union {
      std::int64_t i;
      double x;
      std::uint32_t text_index;  // into the row's texts
    };
  };

  std::vector<std::string> names_;
  std::vector<column_kind> kinds_;
  std::size_t rows_;
  std::size_t leading_;
  std::vector<cell> cells_;                      // row-major: rows x columns
  std::vector<std::vector<std::string>> texts_;  // per row, the texts of its cells
  std::vector<std::string> status_;
};

}  // namespace met::python
