#pragma once
// The Earth time window of the radiants program.

#include "common/earth.hpp"

namespace met {

// The window over which every shower's searches run (the closest approach and the node
// dates of the W-, A- and H-methods): the calendar year 2000, from 2000 January 1.0 to
// 2001 January 1.0, with the grids of Earth states that are the same for every shower.
//
// Given:    nothing
// Returned: the window, its two ends the Julian dates of those calendar dates (julian)
earth_window year_2000_window();

}  // namespace met
