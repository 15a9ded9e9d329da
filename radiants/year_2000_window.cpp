/*
 * Bounds the Earth window by two Julian dates 366 days apart.
 */
#include "radiants/year_2000_window.hpp"

#include "common/calendar.hpp"

namespace met {

earth_window year_2000_window() { return make_earth_window(julian(2000, 1, 1.0).jd, julian(2001, 1, 1.0).jd); }

}  // namespace met
