#pragma once
// What the parents program makes of one comet or asteroid: its predicted showers, the known
// showers it may feed, and the lines every output shows of it, made where the body is
// computed so that bodies can be computed on worker threads and written in file order.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bodies/body_record.hpp"
#include "common/records.hpp"
#include "geometry/earth_window.hpp"
#include "matching/body_prediction.hpp"
#include "matching/shower_match.hpp"
#include "report/csv.hpp"
#include "report/identity.hpp"

namespace met::parents {

// The showers the bodies are matched against: the published list's usable solutions or a
// catalogue's records, with the list's code and name where it gives them.
struct known_showers {
  std::string file;                               // where they were read from
  std::vector<shower_record> records;             // in the order of the file; trailing_int is the list's LP
  std::vector<report::shower_identity> identity;  // one per record (empty texts for a catalogue)
  bool from_list = false;                         // the published list (LP, code and name known)
};

// What every body of a run is computed with.
struct body_settings {
  const earth_window* win = nullptr;        // the Earth time window, shared read-only
  const known_showers* showers = nullptr;   // nullptr: predictions only
  double max_moid_au = 0.2;                 // bodies whose orbit never comes this close are skipped; inf: none
  match_settings match;
  bool csv = false;                         // make the CSV records
};

// One body.
//
// beyond_moid  the orbit never comes within max_moid_au of the Earth's orbit: nothing else
//              is computed, and the body has no rows
// prediction   its predicted showers (when not beyond_moid)
// matches      the known showers it may feed, by its ranking D (rank not yet set)
// table        its two lines of the table on standard output, one per node
// csv          its two CSV records, one per node, when asked for
// stop         the lines of the consistency check that ended its prediction, if one did
struct body_outcome {
  bool beyond_moid = false;
  body_prediction prediction;
  std::vector<shower_match> matches;
  std::string table;
  std::string csv;
  std::optional<std::vector<std::string>> stop;
};

// Given:    body  as an orbit file gives it; settings  the run's window, showers and limits
// Returned: the body's outcome; a consistency check inside a method is recorded in it and
//           ends nothing but this body's prediction
body_outcome compute_body(const bodies::body_record& body, const body_settings& settings);

// The message of a consistency check as one line: its lines without their leading and
// trailing blanks, joined by "; " (as the table, the CSV file and the report give it).
std::string check_message(const std::vector<std::string>& lines);

// The closest approach of half k (1 after perihelion, 2 before) of an orbit, au; none when
// that half has none.
std::optional<double> moid_of(const closest_approaches& a, int k);

// The header of the table on standard output (with its line of hyphens): the last column
// is the D of the criterion that ranks the candidates.
std::string body_table_header(criterion ranked_by);

// The CSV file of the bodies: its header, and the record of node k (1 or 2) of a body that
// is not beyond the MOID limit (body_outcome::csv holds both), as texts and as the values
// they are written from (the Python package builds its frames of these).
std::string bodies_csv_header();
report::csv_record bodies_csv_columns();
report::csv_record body_csv_values(const bodies::body_record& body, const body_outcome& o, int k);

// The CSV file of the candidates: its header and one ranked candidate's record.
std::string matches_csv_header();
report::csv_record matches_csv_columns();
std::string match_csv_record(const bodies::body_record& body, const shower_match& m, const known_showers& showers);
report::csv_record match_csv_values(const bodies::body_record& body, const shower_match& m, const known_showers& showers);

}  // namespace met::parents
