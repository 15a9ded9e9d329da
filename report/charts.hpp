#pragma once
// Charts shared by the reports: a histogram of deviations with the tolerance marked, and
// the markers of a shower on a sky map.

#include <span>
#include <string>
#include <string_view>

#include "report/svg.hpp"

namespace met::report {

// A histogram of signed deviations as a complete SVG image.
//
// Given:    values     the deviations (values that are not finite are left out)
//           tolerance  the largest accepted magnitude; dashed lines mark -tol and +tol
//                      when it is positive
//           title      the x axis title (unit included); id  the element id
// Returned: the SVG; the bins span a symmetric interval that holds the tolerance twice
//           over and at least 95 % of the values; the values beyond it are counted at
//           the two ends
std::string deviation_histogram(std::span<const double> values, double tolerance, std::string_view title,
                                std::string_view id);

// The markers of one shower on a sky map: the catalogue radiant (a ring, class cat) and,
// when there is one, the predicted radiant (a disc, class pred) joined to it by a line cut
// at the edge of the map; each marker carries the shower's data attributes.
//
// Given:    f  the map; cat, pred  absolute longitudes and latitudes (deg), pred null when
//           there is no prediction; group_classes  classes of the enclosing group
// Returned: the group, or nothing when the catalogue radiant is not a finite point
std::string radiant_markers(const sky_frame& f, sky_point cat, const sky_point* pred, std::string_view group_classes,
                            const shower_ids& ids);

}  // namespace met::report
