#pragma once
// The data of a report's table as its script reads it: the columns (key, label, decimals,
// which out-of-tolerance flag marks them) and one array of values per shower.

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
};

// One value of a row: an integer, a number to be shown with its column's decimals (nullopt
// when it does not exist), or a text.
using table_value = std::variant<long long, std::optional<double>, std::string>;

// Builds {"kind":..., "columns":[...], "rows":[[v, ..., mask], ...], "extra": {...}} with
// every value written for JSON and for the inside of a script element.
class table_data {
 public:
  table_data(std::string_view kind, std::vector<table_column> columns);

  // Appends one row; values in column order, mask the out-of-tolerance bits.
  void add_row(const std::vector<table_value>& values, unsigned mask);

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
