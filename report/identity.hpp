#pragma once
// The name of a shower as the published list of all meteor showers gives it, for the
// reports and CSV files: shown beside the catalogue's IAU number and additional number when
// the run was given the list, and left empty when it was not; and the columns every
// report's table begins with.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "common/run_warnings.hpp"
#include "report/table_data.hpp"
#include "shower_list/list_showers.hpp"

namespace met::report {

struct shower_identity {
  std::string code;    // the list's three-letter code ("GEM"); empty when unknown
  std::string name;    // the shower's name ("Geminids")
  std::string status;  // the list's activity status of the solution
  std::string parent;  // the parent body the list names
  bool listed = false; // a solution of the list has the record's keys
};

// The identities of a catalogue's showers, from the published list.
//
// Given:    list            the list read whole (shower_list::read_list_contents, any rules:
//                           a solution names its shower whether its values are complete or not)
//           list_name       the list's file name as messages show it
//           catalogue_name  the catalogue's, likewise
//           catalogue       the records, in catalogue order
// Returned: one identity per record, in catalogue order: the code, name, status and parent
//           of the solution whose IAU number, AdNo and LP are the record's IAU, AdNo and
//           last integer (the first such solution, should the list repeat them), empty where
//           none is; warnings  one per record that no solution matches, naming the record's
//           position in the catalogue and its three keys, in catalogue order
std::vector<shower_identity> join_identities(const shower_list::list_contents& list, const std::string& list_name,
                                             const std::string& catalogue_name, std::span<const shower_record> catalogue,
                                             run_warnings& warnings);

// The same with the list read from its file (shower_list::read_list_file; its faults are a
// file_fault as they are for mdc-import).
std::vector<shower_identity> identities_from_list(const std::string& list_file, const std::string& catalogue_file,
                                                  std::span<const shower_record> catalogue, run_warnings& warnings);

// How many of a report's rows the list named.
template <typename Row>
std::size_t listed_rows(std::span<const Row> rows) {
  std::size_t n = 0;
  for (const Row& r : rows) n += r.identity.listed;
  return n;
}

// The columns every report's table begins with: the record's position in the catalogue,
// IAU, AdNo, the four of the identity (code, name, status, parent; the script leaves out
// one no shower has a value in), and the catalogue radiant LS, RA, DEC (deg) and Vg (km/s).
// vg_mark: the bit of the row's mark mask that marks a Vg no orbit can have.
std::vector<table_column> leading_columns(int vg_mark);

// A shower's values in those columns, in that order; an empty text of the identity is
// written as a value that does not exist.
std::vector<table_value> leading_values(std::int32_t line, const shower_record& s, const shower_identity& id);

}  // namespace met::report
