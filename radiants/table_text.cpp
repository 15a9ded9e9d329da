#include "radiants/table_text.hpp"

#include <string_view>

#include "common/textio.hpp"

namespace met {

using textio::fixed_format;
using textio::list_line;

std::string progress_line(const shower_record& s) {
  return list_line().text("METEOR SHOWER - IAU No., AdNo. = ").integer(s.iau).integer(s.adno).str();
}

std::string table_header() {
  return "ser.No. IAU AdNo  LS       RA      DEC      Vg   method\n"
         "-------------------------------------------------------\n";
}

std::string table_lines(std::int32_t serial, const shower_record& s, const prediction& p, char letter) {
  static const fixed_format catalogue_fmt("(i5,i6,i3,3f9.3,f8.3)");
  static const fixed_format prediction_fmt("(14x,3f9.3,f8.3,3x,a1,/)");
  const double ls_cat = catalogue_line_ls(s.orbit[el::node], p.ls);
  const std::string_view letter_text(&letter, 1);
  return catalogue_fmt.write({serial, s.iau, s.adno, ls_cat, s.ra, s.dec, s.vg}) +
         prediction_fmt.write({p.ls, p.ra, p.dec, p.vg, letter_text});
}

std::string deviation_lines(const shower_record& s, const prediction& p, const shower_deviations& d) {
  static const fixed_format ls_fmt("('IAU No. =',i5,'  AdNo. =',i3,'   LS_orig =',f7.2,'   LS_rec. =',f7.2)");
  static const fixed_format ra_fmt("('IAU No. =',i5,'  AdNo. =',i3,'   RA_orig =',f7.2,'   RA_rec. =',f7.2)");
  static const fixed_format dec_fmt("('IAU No. =',i5,'  AdNo. =',i3,'  DEC_orig =',f7.2,'  DEC_rec. =',f7.2)");
  static const fixed_format vg_fmt("('IAU No. =',i5,'  AdNo. =',i3,'  V_g_orig =',f7.3,'  V_g_rec. =',f7.3)");
  std::string text;
  if (d.ls) text += ls_fmt.write({s.iau, s.adno, s.ls, p.ls});
  if (d.ra) text += ra_fmt.write({s.iau, s.adno, s.ra, p.ra});
  if (d.dec) text += dec_fmt.write({s.iau, s.adno, s.dec, p.dec});
  if (d.vg) text += vg_fmt.write({s.iau, s.adno, s.vg, p.vg});
  return text;
}

}  // namespace met
