#pragma once
// The HTML report of the parents program: the run's settings and counts, the sky map of
// every predicted radiant with the catalogued radiants of its candidate showers joined to
// it, and a table of one row per body and node, on the page skeleton of the other reports.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bodies/body_record.hpp"
#include "matching/shower_match.hpp"
#include "parents/body_outcome.hpp"
#include "report/html.hpp"

namespace met::parents {

// What the report keeps of one node of a body while the run goes on: a few numbers, not
// the whole prediction. Its candidates stay in the run's matches of the body, whose ranks
// are known only at the end.
//
// body      index of the body among those read (and of its candidates among the matches)
// node      1 (the node after perihelion) or 2 (before)
// moid      closest approach of that half of the orbit to the Earth's orbit, au; none within
//           the search's limit: none
// method    letter of the chosen method, '-' when no method reached the node; solution 1 or 2
//           (0 with '-')
// ls ... d  the chosen solution: LS, RA, DEC (deg), Vg (km/s) and its change measure
// check     the consistency check that ended the body's prediction, as one line; empty when
//           none did
struct report_row {
  std::size_t body = 0;
  int node = 1;
  std::optional<double> moid;
  char method = '-';
  int solution = 0;
  double ls = 0, ra = 0, dec = 0, vg = 0, d = 0;
  std::string check;

  bool has_prediction() const { return solution != 0; }
};

// The two rows of a body that is not beyond the MOID limit.
std::vector<report_row> report_rows(std::size_t body, const body_outcome& o);

// What the report states of the run.
struct parents_run_info {
  std::vector<std::string> orbit_files;
  std::optional<std::string> showers_file;  // the list or catalogue matched against
  bool from_list = false;                   // that file is the published list
  std::size_t showers = 0;                  // its showers
  double max_moid_au = 0.2;                 // infinity: every body
  match_settings match;
  std::size_t bodies_read = 0, predicted = 0, beyond_moid = 0, skipped = 0, stopped = 0, lines_not_read = 0;
  std::size_t candidates = 0;
  std::string date;     // of the run, UTC
  std::string program;  // program name and version
};

// The whole HTML report.
//
// Given:    info     the run's settings and counts
//           bodies   the bodies read, in the order of the files
//           rows     the report rows of the bodies not beyond the MOID limit, in that order
//           matches  each body's candidates, ranked (rank_matches); empty without showers
//           showers  the known showers the candidates index, or nullptr
// Returned: the page; each row shows its best candidate (the first of its node's, by the
//           ranking D) and lists all of them, and the map joins every predicted radiant to
//           the catalogued radiants of its node's candidates
std::string parents_html(const parents_run_info& info, std::span<const bodies::body_record> bodies,
                         std::span<const report_row> rows, std::span<const std::vector<shower_match>> matches,
                         const known_showers* showers);

}  // namespace met::parents
