#include "report/table_data.hpp"

#include "report/html.hpp"
#include "report/markup.hpp"

namespace met::report {

// The columns hold string_views, so the texts behind them must outlive the last use of this
// object; kind is copied.
table_data::table_data(std::string_view kind, std::vector<table_column> columns)
    : kind_(kind), columns_(std::move(columns)) {}

void table_data::add_row(const std::vector<table_value>& values, unsigned flags, unsigned marks) {
  if (!rows_.empty()) rows_ += ",\n";
  rows_ += '[';
  for (std::size_t c = 0; c < values.size(); ++c) {
    const int decimals = c < columns_.size() ? columns_[c].decimals : -1;
    if (const auto* i = std::get_if<long long>(&values[c])) {
      rows_ += std::to_string(*i);
    } else if (const auto* d = std::get_if<std::optional<double>>(&values[c])) {
      rows_ += json_fixed(*d, decimals < 0 ? 0 : decimals);
    } else {
      rows_ += json_string(std::get<std::string>(values[c]));
    }
    rows_ += ',';
  }
  rows_ += std::to_string(flags);
  rows_ += ',';
  rows_ += std::to_string(marks);
  rows_ += ']';
}

void table_data::add_member(std::string_view key, std::string json_value) {
  // The leading comma is right even for the first member, since members_ follows the rows array in
  // json().
  members_ += ",\n" + json_string(key) + ":" + json_value;
}

std::string table_data::json() const {
  std::string s = "{\"kind\":" + json_string(kind_) + ",\n\"columns\":[";
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const table_column& col = columns_[c];
    if (c > 0) s += ",\n";
    s += "{\"key\":" + json_string(col.key) + ",\"label\":" + json_string(col.label) +
         ",\"title\":" + json_string(col.title) + ",\"dec\":" + std::to_string(col.decimals) +
         ",\"flag\":" + std::to_string(col.flag) + ",\"mark\":" + std::to_string(col.mark) +
         ",\"hidden\":" + (col.hidden ? "1" : "0") + (col.beside.empty() ? "" : ",\"beside\":" + json_string(col.beside)) +
         "}";
  }
  s += "],\n\"rows\":[\n" + rows_ + "]";
  s += members_;
  s += "}";
  return s;
}

}  // namespace met::report
