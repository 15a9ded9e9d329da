// The pieces of the elements program apart from its run: which rebuilt elements are listed
// (each against its own tolerance, strictly beyond it, angles unwrapped) and the lines of the
// table and the deviation list.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/inputs.hpp"
#include "common/records.hpp"
#include "elements/table_text.hpp"
#include "elements/shower_compute.hpp"

namespace met {
namespace {

// Five different tolerances; each case's difference lies between some of them, so that an
// element held against another element's tolerance changes a flag.
elements_parameters tolerances() {
  elements_parameters par;
  par.tol_q = 0.01;
  par.tol_e = 0.02;
  par.tol_arg = 3.0;
  par.tol_node = 1.0;
  par.tol_i = 2.0;
  return par;
}

TEST(ElementDeviations, EachElementAgainstItsOwnTolerance) {
  const orbit_elements cat{{0.5, 0.6, 100.0, 200.0, 30.0}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    orbit_elements rebuilt;
    element_deviations expected;  // q, e, arg, node, incl
  } cases[] = {
      // Each difference lies beyond some other element's tolerance: e beyond q's, arg beyond
      // node's and i's, i beyond node's.
      {"all within", {{0.505, 0.615, 102.5, 200.5, 31.5}}, {false, false, false, false, false}},
      {"q beyond its tolerance, within e's", {{0.515, 0.6, 100.0, 200.0, 30.0}}, {true, false, false, false, false}},
      {"e beyond its tolerance, within arg's", {{0.5, 0.63, 100.0, 200.0, 30.0}}, {false, true, false, false, false}},
      {"arg beyond its tolerance", {{0.5, 0.6, 96.5, 200.0, 30.0}}, {false, false, true, false, false}},
      {"node beyond its tolerance, within i's", {{0.5, 0.6, 100.0, 201.5, 30.0}}, {false, false, false, true, false}},
      {"i beyond its tolerance, within arg's", {{0.5, 0.6, 100.0, 200.0, 32.5}}, {false, false, false, false, true}},
      {"equal to the tolerance is not beyond", {{0.5, 0.6, 103.0, 199.0, 32.0}}, {false, false, false, false, false}},
      {"not a number is never beyond", {{nan, nan, nan, nan, nan}}, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const element_deviations d = find_element_deviations(cat, c.rebuilt, tolerances());
    EXPECT_EQ(d.q, c.expected.q);
    EXPECT_EQ(d.e, c.expected.e);
    EXPECT_EQ(d.arg, c.expected.arg);
    EXPECT_EQ(d.node, c.expected.node);
    EXPECT_EQ(d.incl, c.expected.incl);
  }
}

// A node just below 360 deg against one just above 0 deg is listed: the angles are compared
// as plain numbers.
TEST(ElementDeviations, AnglesAreNotWrapped) {
  const orbit_elements cat{{0.5, 0.6, 359.8, 359.9, 30.0}};
  const orbit_elements rebuilt{{0.5, 0.6, 0.1, 0.2, 30.0}};
  const element_deviations d = find_element_deviations(cat, rebuilt, tolerances());
  EXPECT_TRUE(d.arg);
  EXPECT_TRUE(d.node);
}

shower_record shower() {
  shower_record s;
  s.iau = 4;
  s.adno = 1;
  s.orbit = orbit_elements{{0.141, 0.898, 324.2, 261.6, 23.5}};
  return s;
}

TEST(ElementReports, TableLines) {
  EXPECT_EQ(orbit_table_header(),
            "ser.No. IAU AdNo   q        e       arg.     node       i\n"
            "-----------------------------------------------------------\n");
  const orbit_elements rebuilt{{0.13414223732794459, 0.89654, 324.9876, 261.5432, 23.456}};
  EXPECT_EQ(orbit_table_lines(12, shower(), rebuilt),
            "   12     4  1  0.14100  0.89800  324.200  261.600   23.500\n"
            "                0.13414  0.89654  324.988  261.543   23.456\n"
            "\n");
}

// The lines come in the order q, e, i, arg, node, whatever the order of the elements.
TEST(ElementReports, DeviationLinesInTheirOrder) {
  const orbit_elements rebuilt{{0.2, 0.7, 330.0, 250.0, 40.0}};
  EXPECT_EQ(orbit_deviation_lines(shower(), rebuilt, {true, true, true, true, true}),
            "IAU No. =    4 AdNo. =  1    q_orig = 0.141    q_rec. = 0.200\n"
            "IAU No. =    4 AdNo. =  1    e_orig = 0.898    e_rec. = 0.700\n"
            "IAU No. =    4 AdNo. =  1    i_orig =  23.5    i_rec. =  40.0\n"
            "IAU No. =    4 AdNo. =  1  arg_orig = 324.2  arg_rec. = 330.0\n"
            "IAU No. =    4 AdNo. =  1  nod_orig = 261.6  nod_rec. = 250.0\n");
  EXPECT_EQ(orbit_deviation_lines(shower(), rebuilt, {.incl = true}),
            "IAU No. =    4 AdNo. =  1    i_orig =  23.5    i_rec. =  40.0\n");
  EXPECT_EQ(orbit_deviation_lines(shower(), rebuilt, {}), "");
}

}  // namespace
}  // namespace met
