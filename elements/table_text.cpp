#include "elements/table_text.hpp"

#include "common/textio.hpp"

namespace met {

using textio::fixed_format;

std::string orbit_table_header() {
  return "ser.No. IAU AdNo   q        e       arg.     node       i\n"
         "-----------------------------------------------------------\n";
}

std::string orbit_table_lines(std::int32_t serial, const shower_record& s, const orbit_elements& rebuilt) {
  static const fixed_format catalogue_fmt("(i5,i6,i3,2f9.5,3f9.3)");
  static const fixed_format rebuilt_fmt("(14x,2f9.5,3f9.3,/)");
  const orbit_elements& cat = s.orbit;
  return catalogue_fmt.write({serial, s.iau, s.adno, cat[el::q], cat[el::e], cat[el::arg], cat[el::node], cat[el::incl]}) +
         rebuilt_fmt.write({rebuilt[el::q], rebuilt[el::e], rebuilt[el::arg], rebuilt[el::node], rebuilt[el::incl]});
}

std::string orbit_deviation_lines(const shower_record& s, const orbit_elements& rebuilt, const element_deviations& d) {
  static const fixed_format q_fmt("('IAU No. =',i5,' AdNo. =',i3,'    q_orig =',f6.3,'    q_rec. =',f6.3)");
  static const fixed_format e_fmt("('IAU No. =',i5,' AdNo. =',i3,'    e_orig =',f6.3,'    e_rec. =',f6.3)");
  static const fixed_format i_fmt("('IAU No. =',i5,' AdNo. =',i3,'    i_orig =',f6.1,'    i_rec. =',f6.1)");
  static const fixed_format arg_fmt("('IAU No. =',i5,' AdNo. =',i3,'  arg_orig =',f6.1,'  arg_rec. =',f6.1)");
  static const fixed_format node_fmt("('IAU No. =',i5,' AdNo. =',i3,'  nod_orig =',f6.1,'  nod_rec. =',f6.1)");
  const orbit_elements& cat = s.orbit;
  std::string text;
  if (d.q) text += q_fmt.write({s.iau, s.adno, cat[el::q], rebuilt[el::q]});
  if (d.e) text += e_fmt.write({s.iau, s.adno, cat[el::e], rebuilt[el::e]});
  if (d.incl) text += i_fmt.write({s.iau, s.adno, cat[el::incl], rebuilt[el::incl]});
  if (d.arg) text += arg_fmt.write({s.iau, s.adno, cat[el::arg], rebuilt[el::arg]});
  if (d.node) text += node_fmt.write({s.iau, s.adno, cat[el::node], rebuilt[el::node]});
  return text;
}

}  // namespace met
