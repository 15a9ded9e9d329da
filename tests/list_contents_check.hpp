#pragma once
// Test-only: the comparison of the published list read whole (shower_list::read_list_contents)
// with what mdc-import made of the same list.

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "mdc_import/import_list.hpp"
#include "shower_list/list_showers.hpp"

namespace met::test_support {

// The two records hold the same integers and the same doubles to the bit (a NaN or -0.0
// too, which == would not tell apart).
inline bool same_bits(const shower_record& a, const shower_record& b) {
  const auto bits = [](const shower_record& r) {
    std::vector<std::uint64_t> v = {std::bit_cast<std::uint64_t>(r.ls), std::bit_cast<std::uint64_t>(r.ra),
                                    std::bit_cast<std::uint64_t>(r.dec), std::bit_cast<std::uint64_t>(r.vg)};
    for (const double x : r.orbit) v.push_back(std::bit_cast<std::uint64_t>(x));
    return v;
  };
  return a.iau == b.iau && a.adno == b.adno && a.trailing_int == b.trailing_int && bits(a) == bits(b);
}

// Checks the list read whole against what mdc-import made of the same list: the usable
// solutions' records are, in order, bit for bit those the catalogue loader read from the
// catalogue written (catalogue); the solutions left out are those of the list of solutions
// left out, with the same reasons (skipped, whose first four words are the keys); the fault
// messages and the notes of a derived e are the importer's (messages, all of them); the
// counts are the same.
inline void expect_same_as_import(const shower_list::list_contents& read, const std::vector<shower_record>& catalogue,
                                  const std::string& skipped, const std::vector<std::string>& messages,
                                  const mdc::import_counts& counts) {
  std::vector<std::string> faults, notes;
  for (const std::string& m : messages) (m.find(": e derived as ") != std::string::npos ? notes : faults).push_back(m);
  EXPECT_EQ(read.faults.kept(), faults);
  EXPECT_EQ(read.faults.count(), faults.size());

  std::vector<std::string> details;
  std::istringstream lines(skipped);
  for (std::string line; std::getline(lines, line);) {
    std::size_t at = 0;
    for (int word = 0; word < 4; ++word) at = line.find(' ', at) + 1;
    details.push_back(line.substr(at));
  }
  std::size_t usable = 0, left_out = 0, noted = 0;
  for (const shower_list::listed_solution& s : read.solutions) {
    SCOPED_TRACE("line " + std::to_string(s.line));
    EXPECT_NE(s.record.has_value(), s.left_out.has_value());
    if (s.record) {
      EXPECT_EQ(s.details, "");
      if (usable < catalogue.size()) {
        EXPECT_TRUE(same_bits(*s.record, catalogue[usable])) << "record " << usable + 1;
      }
      ++usable;
      if (s.e_derived) {
        if (noted < notes.size()) {
          EXPECT_EQ(*s.e_derived, notes[noted]);
        }
        ++noted;
      }
    } else {
      if (left_out < details.size()) {
        EXPECT_EQ(s.details, details[left_out]);
      }
      ++left_out;
      EXPECT_FALSE(s.e_derived);
    }
  }
  EXPECT_EQ(usable, catalogue.size());
  EXPECT_EQ(left_out, details.size());
  EXPECT_EQ(noted, notes.size());

  EXPECT_EQ(read.counts.lines_read, counts.lines_read);
  EXPECT_EQ(read.counts.has_list_layout, counts.has_list_layout);
  EXPECT_EQ(read.counts.written, counts.written);
  EXPECT_EQ(read.counts.e_derived, counts.e_derived);
  EXPECT_EQ(read.counts.faults, counts.faults);
  EXPECT_EQ(read.counts.left_out, counts.left_out);
}

}  // namespace met::test_support
