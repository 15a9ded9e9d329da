#include "parents/body_outcome.hpp"

#include <cmath>
#include <limits>

#include "bodies/designation.hpp"
#include "common/textio.hpp"
#include "geometry/geometry.hpp"
#include "methods/prediction.hpp"
#include "radiants/radiants_report.hpp"
#include "radiants/report_rows.hpp"
#include "report/csv.hpp"

namespace met::parents {

namespace {

using textio::format_fixed;
using textio::format_int;
using textio::right_justified;

constexpr std::size_t DESIGNATION_WIDTH = 24;

// The first candidate of node k: the one with the smallest ranking D.
const shower_match* best_of_node(const std::vector<shower_match>& matches, int k) {
  for (const shower_match& m : matches)
    if (m.node == k) return &m;
  return nullptr;
}

// A designation in its column: left-justified, cut to the column's width.
std::string designation_field(const std::string& designation) {
  std::string d = designation.substr(0, DESIGNATION_WIDTH);
  d.resize(DESIGNATION_WIDTH, ' ');
  return d;
}


std::string table_line(const bodies::body_record& body, const body_outcome& o, const body_settings& settings, int k) {
  std::string line = designation_field(bodies::full_name(body)) + format_int(k, 4);
  const std::optional<double> moid = moid_of(o.prediction.runs.approaches, k);
  line += moid ? format_fixed(*moid, 9, 4) : right_justified("-", 9);
  if (o.stop) return line + "  " + check_message(*o.stop) + "\n";
  const std::optional<prediction>& p = o.prediction.node(k);
  if (!p) return line + right_justified("-", 7) + "\n";
  line += right_justified(std::string(1, method_table[p->row].letter) + std::to_string(p->solution), 7);
  line += format_fixed(p->ls, 9, 3) + format_fixed(p->ra, 9, 3) + format_fixed(p->dec, 9, 3) + format_fixed(p->vg, 8, 3);
  if (const known_showers* showers = settings.showers) {
    if (const shower_match* m = best_of_node(o.matches, k)) {
      const shower_record& s = showers->records[m->shower];
      std::string code = showers->identity[m->shower].code.substr(0, 4);
      code.resize(4, ' ');
      line += format_int(s.iau, 6) + " " + code + format_fixed(m->ranking(settings.match.ranked_by), 8, 4);
    }
  }
  // No trailing blanks: a code shorter than its column is the line's last text.
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

void body_fields(report::csv_record& c, const bodies::body_record& body) {
  c.text(body.designation).text(body.name);
  for (const double v : body.orbit) c.number(v);
}

}  // namespace

report::csv_record body_csv_values(const bodies::body_record& body, const body_outcome& o, int k) {
  report::csv_record c;
  body_fields(c, body);
  const closest_approaches& a = o.prediction.runs.approaches;
  c.number_or_empty(moid_of(a, 1)).number_or_empty(moid_of(a, 2));
  c.integer(k);
  const std::optional<prediction>& p = o.prediction.node(k);
  if (p) {
    c.text(std::string(1, method_table[p->row].letter)).integer(p->solution);
    c.number(p->ls).number(p->ra).number(p->dec).number(p->vg).number(p->change);
  } else {
    c.text("-").empty();
    for (int j = 0; j < 5; ++j) c.empty();
  }
  const method_runs& runs = o.prediction.runs;
  report::method_columns_fields(c, reported_methods(std::span<const method_result>(runs.results.data(), runs.completed)));
  c.text(o.stop ? check_message(*o.stop) : std::string());
  return c;
}

std::string check_message(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!text.empty()) text += "; ";
    text += line.substr(first, line.find_last_not_of(' ') + 1 - first);
  }
  return text;
}

std::optional<double> moid_of(const closest_approaches& a, int k) {
  const std::optional<approach_point>& p = k == 1 ? a.after_perihelion : a.before_perihelion;
  if (!p) return std::nullopt;
  return p->dist_au;
}

body_outcome compute_body(const bodies::body_record& body, const body_settings& settings) {
  body_outcome o;
  const closest_approaches approaches = approach(*settings.win, body.orbit);
  if (settings.max_moid_au != std::numeric_limits<double>::infinity()) {
    const std::optional<double> moid = smallest_approach(approaches);
    if (!(moid && *moid <= settings.max_moid_au)) {
      o.beyond_moid = true;
      return o;
    }
  }
  o.prediction = predict_body(body.orbit, *settings.win, approaches);
  if (o.prediction.runs.stop) {
    o.stop = o.prediction.runs.stop->lines();
  } else if (settings.showers) {
    o.matches = match_body(body.orbit, o.prediction, settings.showers->records, settings.match);
  }
  for (int k = 1; k <= 2; ++k) o.table += table_line(body, o, settings, k);
  if (settings.csv)
    for (int k = 1; k <= 2; ++k) o.csv += body_csv_values(body, o, k).str();
  return o;
}

std::string body_table_header(criterion ranked_by) {
  const std::string_view d = criterion_symbol(ranked_by);
  const std::string head = designation_field("body") + "node" + right_justified("MOID", 9) +
                           right_justified("method", 7) + right_justified("LS", 9) + right_justified("RA", 9) +
                           right_justified("DEC", 9) + right_justified("Vg", 8) + right_justified("IAU", 6) + " code" +
                           right_justified(std::string(d), 8);
  return head + "\n" + std::string(head.size(), '-') + "\n";
}

std::string bodies_csv_header() { return bodies_csv_columns().str(); }

report::csv_record bodies_csv_columns() {
  report::csv_record h;
  for (const char* name : {"body", "name", "q", "e", "peri", "node", "incl", "moid1", "moid2", "node_k", "method",
                           "solution", "ls_pred", "ra_pred", "dec_pred", "vg_pred", "d_pred"})
    h.text(name);
  report::method_columns_header(h, method_letters());
  h.text("message");
  return h;
}

std::string matches_csv_header() { return matches_csv_columns().str(); }

report::csv_record matches_csv_columns() {
  report::csv_record h;
  for (const char* name : {"body", "node_k", "lp", "iau", "adno", "code", "name", "d_sh", "d_sh_adjusted", "d_d", "d_h",
                           "sep", "dls", "dvg", "rank"})
    h.text(name);
  return h;
}

std::string match_csv_record(const bodies::body_record& body, const shower_match& m, const known_showers& showers) {
  return match_csv_values(body, m, showers).str();
}

report::csv_record match_csv_values(const bodies::body_record& body, const shower_match& m, const known_showers& showers) {
  const shower_record& s = showers.records[m.shower];
  const report::shower_identity& id = showers.identity[m.shower];
  report::csv_record c;
  c.text(body.designation).integer(m.node).integer(s.trailing_int).integer(s.iau).integer(s.adno);
  c.text(id.code).text(id.name);
  c.number(m.d_sh).number(m.d_sh_adjusted).number(m.d_d).number(m.d_h);
  c.number(m.sep).number(m.dls).number(m.dvg).integer(static_cast<std::int64_t>(m.rank));
  return c;
}

}  // namespace met::parents
