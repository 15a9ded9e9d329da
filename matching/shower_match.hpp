#pragma once
// Which known showers a comet or asteroid may feed: its orbit set beside the mean orbit of
// every catalogued shower by an orbital-similarity criterion, and the showers close enough
// ranked, per shower, among the candidates of all bodies.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/records.hpp"
#include "matching/body_prediction.hpp"

namespace met {

// The criterion that decides and ranks the candidates.
//   southworth_hawkins  D_SH (Southworth and Hawkins 1963), the core's dcrit
//   drummond            D' (Drummond 1981)
//   jopek               D_H (Jopek 1993)
enum class criterion { southworth_hawkins, drummond, jopek };

// The criterion of a command line's name: "sh", "d" or "h"; nothing for any other text.
std::optional<criterion> criterion_by_name(std::string_view name);
// The name as criterion_by_name takes it.
std::string_view criterion_name(criterion c);
// The symbol of the criterion in tables and reports: "D_SH", "D'" or "D_H".
std::string_view criterion_symbol(criterion c);

struct match_settings {
  double max_d = 0.25;                           // a shower is a candidate when its D is at most this
  criterion ranked_by = criterion::southworth_hawkins;
};

// One candidate: a known shower that a body may feed, through one of its nodes.
//
// shower         index of the shower among those given to match_body
// node           the body's node (1 after perihelion, 2 before) whose predicted shower lies
//                nearer the catalogued one in solar longitude (a tie: node 1)
// d_sh, d_d, d_h the body's orbit against the shower's mean orbit: D_SH, D', D_H
// d_sh_adjusted  D_SH between the orbit the chosen method of that node adjusted the body's
//                orbit to and the shower's
// sep            great-circle angle between the predicted and the catalogued radiant, deg
// dls            predicted minus catalogue solar longitude, reduced to [-180, 180) deg
// dvg            predicted minus catalogue geocentric speed, km/s
// rank           1 for the candidate of the shower with the smallest ranking D among all
//                bodies' candidates of that shower (rank_matches); 0 until ranked
struct shower_match {
  std::size_t shower = 0;
  int node = 1;
  double d_sh = 0, d_d = 0, d_h = 0;
  double d_sh_adjusted = 0;
  double sep = 0, dls = 0, dvg = 0;
  std::size_t rank = 0;

  // The D of the criterion that ranks.
  double ranking(criterion c) const { return c == criterion::drummond ? d_d : c == criterion::jopek ? d_h : d_sh; }
};

// The candidates of one body.
//
// Given:    orbit     the body's orbit: q (au), e, arg. of perihelion, node, inclination (deg)
//           p         its prediction (predict_body)
//           showers   the known showers, each with its radiant (LS, RA, DEC, Vg) and mean orbit
//           settings  the criterion and its largest accepted value
// Returned: every shower whose D (of the ranking criterion, the body's orbit against the
//           shower's) is at most max_d, ordered by that D, ties in the order of the showers;
//           nothing when no node of the body has a prediction
//
// Notes: a D that is not a number never makes a candidate; a pair whose D_SH fails dcrit's
// consistency checks (only for a non-number in an orbit) is passed over.
std::vector<shower_match> match_body(const orbit_elements& orbit, const body_prediction& p,
                                     std::span<const shower_record> showers, const match_settings& settings);

// Ranks the candidates of all bodies.
//
// Given:    by_body  each body's candidates (match_body), in the order of the bodies;
//           shower_count  the number of showers; c  the ranking criterion
// Returned: rank set in every candidate: for each shower, 1, 2, ... in the order of the
//           ranking D, ties in the order of the bodies
void rank_matches(std::span<std::vector<shower_match>> by_body, std::size_t shower_count, criterion c);

}  // namespace met
