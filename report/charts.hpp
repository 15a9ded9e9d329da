#pragma once
// The histograms of the reports: signed deviations with the tolerance marked on both sides,
// and magnitudes (angular separations) from zero with a threshold marked.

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

// A histogram of magnitudes (values >= 0, such as angular separations) as a complete SVG
// image.
//
// Given:    values     the magnitudes (values that are not finite are left out)
//           threshold  marked by a dashed line when it is positive; label  its name there
//           title      the x axis title (unit included); id  the element id
// Returned: the SVG; the bins span [0, x] with x holding the threshold twice over and at
//           least 95 % of the values; the values beyond are counted at the right end
std::string magnitude_histogram(std::span<const double> values, double threshold, std::string_view label,
                                std::string_view title, std::string_view id);

}  // namespace met::report
