/*
 * Builds the text of the progress line, the result table, the deviation list and the log as
 * strings; nothing is written to a file here. The table and the deviation list take the chosen
 * prediction, while the log blocks show a method's raw output slots beside the catalogue values.
 * The fixed formats are built once, on first use, and then reused.
 */
#include "radiants/reports.hpp"

#include <array>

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
  // The catalogue LS in the table is derived from the node, not read from s.ls, whereas the
  // deviation list compares and prints s.ls. The two can therefore differ for one shower.
  const double ls_cat = catalogue_line_ls(s.orbit[el::node], p.ls);
  // A view of the parameter itself, valid only until this function returns, so it must be
  // formatted before then.
  const std::string_view letter_text(&letter, 1);
  // The 14 blanks that open the prediction line equal the widths 5 + 6 + 3 of serial, IAU and
  // AdNo, which puts each predicted value under its catalogue value.
  return catalogue_fmt.write({serial, s.iau, s.adno, ls_cat, s.ra, s.dec, s.vg}) +
         prediction_fmt.write({p.ls, p.ra, p.dec, p.vg, letter_text});
}

std::string deviation_lines(const shower_record& s, const prediction& p, const radiants_parameters& par) {
  static const fixed_format ls_fmt("('IAU No. =',i5,'  AdNo. =',i3,'   LS_orig =',f7.2,'   LS_rec. =',f7.2)");
  static const fixed_format ra_fmt("('IAU No. =',i5,'  AdNo. =',i3,'   RA_orig =',f7.2,'   RA_rec. =',f7.2)");
  static const fixed_format dec_fmt("('IAU No. =',i5,'  AdNo. =',i3,'  DEC_orig =',f7.2,'  DEC_rec. =',f7.2)");
  static const fixed_format vg_fmt("('IAU No. =',i5,'  AdNo. =',i3,'  V_g_orig =',f7.3,'  V_g_rec. =',f7.3)");
  // One line for each quantity out of tolerance, so a shower within all four gives an empty
  // string. The values are printed unshifted: LS 359 against 2 appears as such, although the test
  // used a difference of 3.
  const deviations d = find_deviations(s, p, par);
  std::string text;
  if (d.ls) text += ls_fmt.write({s.iau, s.adno, s.ls, p.ls});
  if (d.ra) text += ra_fmt.write({s.iau, s.adno, s.ra, p.ra});
  if (d.dec) text += dec_fmt.write({s.iau, s.adno, s.dec, p.dec});
  if (d.vg) text += vg_fmt.write({s.iau, s.adno, s.vg, p.vg});
  return text;
}

std::string log_heading(const shower_record& s) {
  static const fixed_format fmt("('IAU No. =',i4,'  AdNo. =',i3)");
  return fmt.write({s.iau, s.adno});
}

std::string moid_line(const approach_result& app1, const approach_result& app2) {
  static const fixed_format fmt("('   MOID:   ',8x,2f8.4)");
  return fmt.write({app1[ap::dist], app2[ap::dist]});
}

std::string method_block(std::string_view heading, const shower_record& s, const method_outputs& out) {
  static const fixed_format pair_fmt("(a11,8x,2f8.3)");
  static const fixed_format triple_fmt("(a11,3f8.3)");
  static constexpr std::array<std::string_view, 5> element_labels{"q:         ", "e:         ", "arg.:      ",
                                                                 "node:      ", "i:         "};
  static constexpr std::array<std::string_view, 4> radiant_labels{"lambda_sun:", "R.A.:      ", "DEC.:      ",
                                                                 "V_g:       "};
  // Same order as radiant_labels and as the leading positions of res1 and res2, because one index
  // j runs through all of them below.
  const std::array<double, 4> catalogue_radiant{s.ls, s.ra, s.dec, s.vg};

  std::string text = list_line().text(heading).str();
  text += pair_fmt.write({std::string_view("D_1, D_2:  "), out.d1, out.d2});
  // The labels follow the element order of the orbit record; reordering either one alone would
  // mislabel the values.
  for (std::size_t j = 0; j < element_labels.size(); ++j)
    text += triple_fmt.write({element_labels[j], s.orbit[j], out.eb1[j], out.eb2[j]});
  for (std::size_t j = 0; j < radiant_labels.size(); ++j)
    text += triple_fmt.write({radiant_labels[j], catalogue_radiant[j], out.res1[j], out.res2[j]});
  // The catalogue has no heliocentric speed, so pair_fmt leaves its 8-character column blank and
  // keeps both solutions aligned with the rows above.
  text += pair_fmt.write({std::string_view("V_h(calc.):"), out.res1[rr::vh], out.res2[rr::vh]});
  return text;
}

std::string log_end() { return list_line().text("").str(); }

}  // namespace met
