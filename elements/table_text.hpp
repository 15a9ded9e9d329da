#pragma once
// The text of every line the elements program writes to its files: the table of the
// catalogue orbit beside the rebuilt one and the deviation list. Each routine returns
// complete lines, each ending with a line feed; none writes anything.

#include <cstdint>
#include <string>

#include "common/records.hpp"
#include "elements/shower_compute.hpp"

namespace met {

// The two header lines of the table: the column titles and a rule of 59 minus signs.
std::string orbit_table_header();

// The two table lines of a shower and the empty line after them.
//
// Given:    serial  position of the record in the catalogue (1-based); s  catalogue entry;
//           rebuilt  orbit from orbit_from_radiant
// Returned: the catalogue line (serial, IAU, AdNo, q, e, arg, node, i) and the rebuilt
//           line with its five elements under the catalogue's columns
std::string orbit_table_lines(std::int32_t serial, const shower_record& s, const orbit_elements& rebuilt);

// Deviation lines of a shower in the order q, e, i, arg, node, one for each element that d
// flags, with the catalogue and the rebuilt value. May be empty.
std::string orbit_deviation_lines(const shower_record& s, const orbit_elements& rebuilt, const element_deviations& d);

}  // namespace met
