#pragma once
// Comma-separated values as spreadsheets and data-frame readers load them: one record per
// line, fields quoted only where they must be (RFC 4180: a field holding a comma, a double
// quote, a carriage return or a line feed is put between double quotes, a double quote
// inside doubled), numbers with 17 significant digits so that each reads back to the same
// double.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/records.hpp"
#include "report/identity.hpp"

namespace met::report {

// A field as it stands in a record: quoted when it holds a comma, a double quote, CR or LF.
std::string csv_field(std::string_view text);

// A double with 17 significant digits in the shortest of fixed or exponent form ("0.55000000000000004",
// "1.0000000000000001e-05", "1111"); NaN is "nan" and the infinities "inf" and "-inf".
std::string csv_number(double v);

// One field of a record as its writer gave it, before it is turned into text: a value that
// does not exist (empty), an integer, a number, a flag or a text. Readers of the record that
// want the values themselves (the Python package) take them from here, so that they see
// exactly what the CSV file shows.
using csv_value = std::variant<std::monostate, std::int64_t, double, bool, std::string>;

// One record built field by field; str() writes it, ending it with a line feed, and
// values() gives its fields as they were given.
class csv_record {
 public:
  csv_record& text(std::string_view s);
  csv_record& integer(std::int64_t v);
  csv_record& number(double v);
  csv_record& flag(bool v);                      // 1 or 0
  csv_record& empty();                           // a value that does not exist
  csv_record& number_or_empty(std::optional<double> v);
  std::string str() const;
  std::span<const csv_value> values() const { return values_; }

 private:
  std::vector<csv_value> values_;
};

// The columns both programs' CSV files begin with: the shower's line in the catalogue, its
// numbers and name, and the record as the catalogue gives it (line, iau, adno, code, name,
// status, parent, ls, ra, dec, vg, q, e, peri, node, incl, lp); a part of the name that the
// run does not know is an empty field.
void catalogue_header(csv_record& h);
void catalogue_fields(csv_record& c, std::int32_t line, const shower_record& s, const shower_identity& id);

}  // namespace met::report
