#pragma once
// The data of a report as its script reads it: the columns (key, label, decimals, which
// out-of-tolerance flag and which other mark apply to them), one array of values per shower,
// and further members (tooltip layout, what the charts draw) that each program adds.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace met::report {

struct table_column {
  std::string_view key;    // name the script looks values up by
  std::string_view label;  // column heading
  std::string_view title;  // longer description shown on hover over the heading
  int decimals = -1;       // -1: integer or text
  int flag = -1;           // bit of the row's flag mask that marks the value, -1: none
  int mark = -1;           // bit of the row's mark mask that marks the value, -1: none
  bool hidden = false;     // in the data for charts and tooltips, not a column of the table
  std::string_view beside; // key of a value shown beside this one where its mark is set

  table_column(std::string_view key, std::string_view label, std::string_view title, int decimals = -1, int flag = -1,
               int mark = -1, bool hidden = false, std::string_view beside = {})
      : key(key), label(label), title(title), decimals(decimals), flag(flag), mark(mark), hidden(hidden), beside(beside) {}
};

// One value of a row: an integer, a number to be shown with its column's decimals (nullopt
// when it does not exist), or a text.
using table_value = std::variant<long long, std::optional<double>, std::string>;

// Builds {"kind":..., "columns":[...], "rows":[[v, ..., flags, marks], ...], ...} with every
// value written for JSON and for the inside of a script element.
class table_data {
 public:
  table_data(std::string_view kind, std::vector<table_column> columns);

  // Appends one row; values in column order, flags the out-of-tolerance bits, marks the
  // bits of the other marks (the report's "marks" member says what each means).
  void add_row(const std::vector<table_value>& values, unsigned flags, unsigned marks = 0);

  // A further member of the top-level object, its value already JSON.
  void add_member(std::string_view key, std::string json_value);

  std::string json() const;

 private:
  std::string kind_;
  std::vector<table_column> columns_;
  std::string rows_;
  std::string members_;
};

}  // namespace met::report
