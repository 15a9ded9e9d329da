#include "elements/elements_run.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "common/earth.hpp"
#include "common/inputs.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "elements/elems.hpp"

namespace met {

orbit_elements orbit_from_radiant(const shower_record& shower) {
  // Moment of the encounter, Julian centuries from J2000.0.
  const double t = 10 * millennia_from_longitude(earth_longitude_deg(shower.ls));

  const earth_state earth = earthrv(t);

  // Geocentric velocity towards the radiant, equatorial, au/day.
  const double alpha = shower.ra * RAD;
  const double delta = shower.dec * RAD;
  const double vg = shower.vg * KMS_TO_AU_PER_DAY;
  const double gx = (vg * std::cos(alpha)) * std::cos(delta);
  const double gy = (vg * std::sin(alpha)) * std::cos(delta);
  const double gz = vg * std::sin(delta);

  // The same vector in the ecliptic frame.
  const vector3 g_ecl = ecliptic_from_equatorial(gx, gy, gz, obliquity());

  // The meteoroid recedes from its radiant.
  const double vx = earth.vx - g_ecl.x;
  const double vy = earth.vy - g_ecl.y;
  const double vz = earth.vz - g_ecl.z;

  return elems(t, earth.x, earth.y, earth.z, vx, vy, vz);
}

namespace {

using textio::fixed_format;

// One deviations check: the catalogue value against the rebuilt one, a line only when their
// difference is strictly beyond the tolerance (a NaN difference never is).
void check_deviation(textio::output_file& out, const fixed_format& format, const shower_record& shower,
                     double catalogue, double rebuilt, double tolerance) {
  if (std::abs(catalogue - rebuilt) > tolerance) {
    out.write(format.write({shower.iau, shower.adno, catalogue, rebuilt}));
  }
}

}  // namespace

void run_elements(const std::string& parameter_file) {
  const elements_parameters params = read_elements_parameters(parameter_file);
  const std::vector<shower_record> catalogue = load_catalogue(params.catalogue_file);

  const fixed_format header("('ser.No. IAU AdNo   q        e       arg.     node       i')");
  const fixed_format rule("('-----------------------------------------------------------')");
  const fixed_format catalogue_line("(i5,i6,i3,2f9.5,3f9.3)");
  const fixed_format rebuilt_line("(14x,2f9.5,3f9.3,/)");
  const fixed_format q_line("('IAU No. =',i5,' AdNo. =',i3,'    q_orig =',f6.3,'    q_rec. =',f6.3)");
  const fixed_format e_line("('IAU No. =',i5,' AdNo. =',i3,'    e_orig =',f6.3,'    e_rec. =',f6.3)");
  const fixed_format i_line("('IAU No. =',i5,' AdNo. =',i3,'    i_orig =',f6.1,'    i_rec. =',f6.1)");
  const fixed_format arg_line("('IAU No. =',i5,' AdNo. =',i3,'  arg_orig =',f6.1,'  arg_rec. =',f6.1)");
  const fixed_format node_line("('IAU No. =',i5,' AdNo. =',i3,'  nod_orig =',f6.1,'  nod_rec. =',f6.1)");

  textio::output_file table(params.table_file);
  textio::output_file deviations(params.deviation_file);
  textio::require_distinct(table, deviations);
  table.write(header.write({}));
  table.write(rule.write({}));

  try {
    std::int32_t serial = 0;
    for (const shower_record& shower : catalogue) {
      ++serial;
      const orbit_elements eb = orbit_from_radiant(shower);
      const orbit_elements& cat = shower.orbit;

      table.write(catalogue_line.write({serial, shower.iau, shower.adno, cat[el::q], cat[el::e], cat[el::arg],
                                        cat[el::node], cat[el::incl]}));
      table.write(rebuilt_line.write({eb[el::q], eb[el::e], eb[el::arg], eb[el::node], eb[el::incl]}));

      // Listed in the order q, e, i, arg, node; angles compared as plain numbers, unwrapped.
      check_deviation(deviations, q_line, shower, cat[el::q], eb[el::q], params.tol_q);
      check_deviation(deviations, e_line, shower, cat[el::e], eb[el::e], params.tol_e);
      check_deviation(deviations, i_line, shower, cat[el::incl], eb[el::incl], params.tol_i);
      check_deviation(deviations, arg_line, shower, cat[el::arg], eb[el::arg], params.tol_arg);
      check_deviation(deviations, node_line, shower, cat[el::node], eb[el::node], params.tol_node);
    }
  } catch (const consistency_stop&) {
    // The run ends here; the lines of the showers done so far stay in both files.
    table.close();
    deviations.close();
    throw;
  }

  table.close();
  deviations.close();
  textio::write_stdout(textio::list_line().text("Program successfully terminated.").str());
}

}  // namespace met
