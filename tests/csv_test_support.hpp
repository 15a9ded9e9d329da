#pragma once
// Test-only reading of the CSV files the programs write: records of named fields, and the
// comparison of a CSV number with the digits a fixed-column file printed for it.

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/textio.hpp"

namespace met::test_support {

using csv_row = std::map<std::string, std::string>;

// Parses RFC 4180 text (quoted fields, doubled quotes, line feeds) into records keyed by
// the header's names. A record whose field count differs from the header's fails the test
// that reads it (the count is kept under the key "#fields").
inline std::vector<csv_row> parse_csv(const std::string& text) {
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  bool fresh = true;  // nothing read yet of the current record
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      records.back().push_back(field);
      field.clear();
      records.emplace_back();
      fresh = true;
      continue;
    } else {
      field += c;
    }
    fresh = false;
  }
  if (!fresh) records.back().push_back(field);
  if (records.back().empty()) records.pop_back();

  std::vector<csv_row> rows;
  if (records.empty()) return rows;
  const std::vector<std::string>& header = records.front();
  for (std::size_t r = 1; r < records.size(); ++r) {
    csv_row row;
    for (std::size_t k = 0; k < header.size() && k < records[r].size(); ++k) row[header[k]] = records[r][k];
    row["#fields"] = std::to_string(records[r].size());
    rows.push_back(row);
  }
  return rows;
}

// The CSV field as the fixed-column files print it in Fw.d; an empty field as the value
// `absent` (the tables print 0 for a prediction that does not exist).
inline std::string printed(const std::string& field, int w, int d, double absent = 0) {
  return textio::format_fixed(field.empty() ? absent : std::strtod(field.c_str(), nullptr), w, d);
}

}  // namespace met::test_support
