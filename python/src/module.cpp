// showerkit._core: the compiled half of the Python package. Every routine here takes
// one-dimensional float64 (or int32) arrays of one length (or the names of files to read),
// already broadcast and checked by the Python half (showerkit/__init__.py), copies them,
// releases the interpreter's lock,
// computes every row on the worker threads with the very routines the programs call, and
// returns its table (table.hpp) or array. The Python half turns the tables into data frames.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bodies/body_record.hpp"
#include "bodies/designation.hpp"
#include "bodies/element_check.hpp"
#include "bodies/orbit_file.hpp"
#include "common/calendar.hpp"
#include "common/earth.hpp"
#include "common/inputs.hpp"
#include "common/ordered_pipeline.hpp"
#include "common/records.hpp"
#include "common/run_stop.hpp"
#include "common/run_warnings.hpp"
#include "common/textio_files.hpp"
#include "common/textio_messages.hpp"
#include "elements/report_rows.hpp"
#include "elements/shower_compute.hpp"
#include "geometry/dcrit_criteria.hpp"
#include "geometry/earth_window.hpp"
#include "geometry/geometry.hpp"
#include "geometry/orbit_from_radiant.hpp"
#include "matching/shower_match.hpp"
#include "methods/prediction.hpp"
#include "parents/body_outcome.hpp"
#include "parents/inputs.hpp"
#include "radiants/deviations.hpp"
#include "radiants/radiants.hpp"
#include "radiants/report_rows.hpp"
#include "radiants/shower_compute.hpp"
#include "report/csv.hpp"
#include "report/identity.hpp"
#include "elements/elements_report.hpp"
#include "radiants/radiants_report.hpp"
#include "report/sky.hpp"
#include "shower_list/list_showers.hpp"
#include "table.hpp"
#include "workers.hpp"

namespace py = pybind11;

namespace met::python {

namespace {

using f64_array = py::array_t<double, py::array::c_style | py::array::forcecast>;
using i32_array = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Rows computed a block at a time by the cheap element-wise routines; one block runs on the
// calling thread.
constexpr std::size_t CHEAP_BLOCK = 4096;

std::vector<double> copy(const f64_array& a) { return std::vector<double>(a.data(), a.data() + a.size()); }
std::vector<std::int32_t> copy(const i32_array& a) {
  return std::vector<std::int32_t>(a.data(), a.data() + a.size());
}

// The length all inputs share; the Python half has broadcast them.
std::size_t common_length(std::initializer_list<std::size_t> sizes) {
  const std::size_t n = *sizes.begin();
  for (const std::size_t s : sizes)
    if (s != n) throw py::value_error("the input arrays differ in length");
  return n;
}
template <class... Arrays>
std::size_t common_length(const Arrays&... arrays) {
  return common_length({static_cast<std::size_t>(arrays.size())...});
}
// The length of an optional input, or n when it is absent.
std::size_t length_or(const std::optional<f64_array>& a, std::size_t n) {
  return a ? static_cast<std::size_t>(a->size()) : n;
}

// The message of a failed consistency check as one line: its lines without their margins,
// joined by blanks ("ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).").
std::string status_of(const consistency_stop& stop) {
  std::string out;
  for (const std::string& line : stop.lines()) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(' ');
    if (!out.empty()) out += ' ';
    out += line.substr(first, last - first + 1);
  }
  return out;
}

// "not a finite number: q, e" for the inputs of a row that are NaN or infinite, or empty.
std::string non_finite(std::initializer_list<std::pair<const char*, double>> inputs) {
  std::string names;
  for (const auto& [name, v] : inputs) {
    if (std::isfinite(v)) continue;
    names += names.empty() ? "not a finite number: " : ", ";
    names += name;
  }
  return names;
}

std::array<char, method_count> method_letters() {
  std::array<char, method_count> letters{};
  for (std::size_t m = 0; m < method_count; ++m) letters[m] = method_table[m].letter;
  return letters;
}

// The columns of the radiants CSV, by name.
std::vector<std::string> radiants_columns() {
  return column_names(report::radiants_csv_columns(method_letters()));
}

std::vector<column_kind> numbers(std::size_t n) { return std::vector<column_kind>(n, column_kind::number); }

// A radiants row in which every value exists: a prediction, both closest approaches and
// every method's two solutions; it gives the kinds of the radiants CSV columns.
std::vector<column_kind> radiants_kinds() {
  method_runs runs;
  runs.completed = method_count;
  runs.approaches.after_perihelion = approach_point{1, 1, 1};
  runs.approaches.before_perihelion = approach_point{1, 1, 1};
  for (method_result& r : runs.results)
    for (method_solution* s : {&r.after_perihelion, &r.before_perihelion}) {
      s->change = 0.1;
      s->set_radiant(radiant_result{{1, 1, 1, 1, 1, 1}});
    }
  const prediction p;
  const shower_record s;
  const radiants_parameters par;
  return column_kinds(report::radiants_csv_values(make_report_row(1, s, runs, p, compare_with_catalogue(s, p, par))));
}

std::vector<column_kind> elements_kinds() {
  const shower_record s;
  return column_kinds(report::elements_csv_values(make_report_row(1, s, orbit_outcome{})));
}

std::vector<column_kind> catalogue_kinds() {
  report::csv_record c;
  report::catalogue_fields(c, 1, shower_record{}, report::shower_identity{});
  return column_kinds(c);
}

std::size_t catalogue_column_count() {
  report::csv_record h;
  report::catalogue_header(h);
  return h.values().size();
}

// The columns of the radiants CSV that predict shows: every column but those of the
// catalogue record and those that compare the prediction with the catalogue radiant. The
// latter are found by the row writer itself: they are the columns whose value changes when
// only the catalogue radiant changes, so that a comparison added to the CSV is left out here
// without a list of names to keep in step.
std::vector<std::size_t> prediction_columns() {
  prediction p;
  p.ls = 10;
  p.ra = 20;
  p.dec = 30;
  p.vg = 40;
  p.change = 0.1;
  radiants_parameters par;
  par.tol_LS = par.tol_RA = par.tol_DEC = par.tol_Vg = 1;
  method_runs runs;
  runs.completed = method_count;
  auto values_for = [&](double ls, double ra, double dec, double vg) {
    shower_record s;
    s.ls = ls;
    s.ra = ra;
    s.dec = dec;
    s.vg = vg;
    return report::radiants_csv_values(make_report_row(1, s, runs, p, compare_with_catalogue(s, p, par)));
  };
  const report::csv_record near = values_for(p.ls, p.ra, p.dec, p.vg);
  const report::csv_record far = values_for(200, 250, -60, 5);
  std::vector<std::size_t> pick;
  for (std::size_t j = catalogue_column_count(); j < near.values().size(); ++j)
    if (near.values()[j] == far.values()[j]) pick.push_back(j);
  return pick;
}

// ---- the radiants program's computation ----

py::dict predict(const f64_array& q, const f64_array& e, const f64_array& peri, const f64_array& node,
                 const f64_array& incl, const std::optional<f64_array>& ls, unsigned threads) {
  const std::size_t n = common_length(q, e, peri, node, incl);
  common_length({n, length_or(ls, n)});
  static const std::vector<std::string> all = radiants_columns();
  static const std::vector<column_kind> all_kinds = radiants_kinds();
  static const std::vector<std::size_t> pick = prediction_columns();
  std::vector<std::string> names;
  std::vector<column_kind> kinds;
  for (const std::size_t j : pick) {
    names.push_back(all[j]);
    kinds.push_back(all_kinds[j]);
  }
  table_store table(names, kinds, n);

  const std::vector<double> vq = copy(q), ve = copy(e), vperi = copy(peri), vnode = copy(node), vincl = copy(incl);
  const std::vector<double> vls = ls ? copy(*ls) : std::vector<double>();
  {
    const py::gil_scoped_release nogil;
    const earth_window win = year_2000_window();
    parallel_for(n, threads, 1, [&](std::size_t k) {
      shower_record s;
      s.orbit = orbit_elements{{vq[k], ve[k], vperi[k], vnode[k], vincl[k]}};
      s.ls = ls ? vls[k] : NaN;
      s.ra = s.dec = s.vg = NaN;
      std::string bad = non_finite({{"q", vq[k]}, {"e", ve[k]}, {"peri", vperi[k]}, {"node", vnode[k]}, {"incl", vincl[k]}});
      if (ls && bad.empty()) bad = non_finite({{"ls", s.ls}});
      if (!bad.empty()) return table.set_status(k, bad);

      const double jd_ls = ls ? jd_of_solar_longitude(s.ls) : 0.0;
      const node_dates dates = ls ? node_dates{jd_ls, jd_ls} : node_passage_dates(s.orbit, win);
      const method_runs runs = run_methods(s.orbit, dates, win);
      if (runs.stop) return table.set_status(k, status_of(*runs.stop));
      const std::optional<prediction> chosen = choose_prediction(runs.results);
      const report::radiants_row row =
          make_report_row(static_cast<std::int32_t>(k + 1), s, runs, chosen, shower_deviations{});
      table.set_row(k, report::radiants_csv_values(row).values(), pick);
    });
  }
  return table.to_python();
}

// The catalogue records given column by column (the Python half has checked the integers),
// with the shower's identity in the published list (code, name, status, parent body) when
// the catalogue carries it.
struct catalogue_columns {
  std::vector<std::int32_t> line, iau, adno, lp;
  std::vector<double> ls, ra, dec, vg, q, e, peri, node, incl;
  std::vector<report::shower_identity> identity;  // empty: not known for any shower

  std::size_t size() const { return line.size(); }
  shower_record record(std::size_t k) const {
    shower_record s;
    s.iau = iau[k];
    s.adno = adno[k];
    s.ls = ls[k];
    s.ra = ra[k];
    s.dec = dec[k];
    s.vg = vg[k];
    s.orbit = orbit_elements{{q[k], e[k], peri[k], node[k], incl[k]}};
    s.trailing_int = lp[k];
    return s;
  }
  report::shower_identity identity_of(std::size_t k) const {
    return identity.empty() ? report::shower_identity{} : identity[k];
  }
  std::string non_finite_fields(std::size_t k) const {
    return non_finite({{"ls", ls[k]}, {"ra", ra[k]}, {"dec", dec[k]}, {"vg", vg[k]}, {"q", q[k]}, {"e", e[k]},
                       {"peri", peri[k]}, {"node", node[k]}, {"incl", incl[k]}});
  }
};

catalogue_columns catalogue_from(const py::dict& c) {
  catalogue_columns out;
  auto ints = [&](const char* name) { return copy(c[name].cast<i32_array>()); };
  auto reals = [&](const char* name) { return copy(c[name].cast<f64_array>()); };
  using int_column = std::vector<std::int32_t> catalogue_columns::*;
  using real_column = std::vector<double> catalogue_columns::*;
  for (const auto& [name, column] : {std::pair<const char*, int_column>{"line", &catalogue_columns::line},
                                     {"iau", &catalogue_columns::iau},
                                     {"adno", &catalogue_columns::adno},
                                     {"lp", &catalogue_columns::lp}})
    out.*column = ints(name);
  for (const auto& [name, column] : {std::pair<const char*, real_column>{"ls", &catalogue_columns::ls},
                                     {"ra", &catalogue_columns::ra},
                                     {"dec", &catalogue_columns::dec},
                                     {"vg", &catalogue_columns::vg},
                                     {"q", &catalogue_columns::q},
                                     {"e", &catalogue_columns::e},
                                     {"peri", &catalogue_columns::peri},
                                     {"node", &catalogue_columns::node},
                                     {"incl", &catalogue_columns::incl}})
    out.*column = reals(name);
  // The identity columns as texts ("" where a shower has none), all four or none.
  if (c.contains("code")) {
    auto texts = [&](const char* name) { return c[name].cast<std::vector<std::string>>(); };
    const std::vector<std::string> code = texts("code"), name = texts("name"), status = texts("status"),
                                   parent = texts("parent");
    common_length({out.line.size(), code.size(), name.size(), status.size(), parent.size()});
    out.identity.resize(code.size());
    for (std::size_t k = 0; k < code.size(); ++k) out.identity[k] = {code[k], name[k], status[k], parent[k]};
  }
  common_length({out.line.size(), out.iau.size(), out.adno.size(), out.lp.size(), out.ls.size(), out.ra.size(),
                 out.dec.size(), out.vg.size(), out.q.size(), out.e.size(), out.peri.size(), out.node.size(),
                 out.incl.size()});
  return out;
}

// A row of which only the catalogue record is known: the catalogue columns, which both CSV
// files begin with, and nothing else.
void set_catalogue_only(table_store& table, std::size_t k, const catalogue_columns& cat, std::string status) {
  report::csv_record c;
  report::catalogue_fields(c, cat.line[k], cat.record(k), cat.identity_of(k));
  table.set_row(k, c.values());
  table.set_status(k, std::move(status));
}

py::dict check_radiants(const py::dict& catalogue, const std::array<double, 4>& tolerances, unsigned threads) {
  const catalogue_columns cat = catalogue_from(catalogue);
  radiants_parameters par;
  par.tol_LS = tolerances[0];
  par.tol_RA = tolerances[1];
  par.tol_DEC = tolerances[2];
  par.tol_Vg = tolerances[3];
  table_store table(radiants_columns(), radiants_kinds(), cat.size(), catalogue_column_count());
  {
    const py::gil_scoped_release nogil;
    const earth_window win = year_2000_window();
    shower_settings settings;
    settings.win = &win;
    settings.par = &par;
    settings.row = true;
    parallel_for(cat.size(), threads, 1, [&](std::size_t k) {
      const shower_record s = cat.record(k);
      if (std::string bad = cat.non_finite_fields(k); !bad.empty())
        return set_catalogue_only(table, k, cat, bad);
      shower_output out = compute_shower(cat.line[k], s, settings);
      if (out.stop) return set_catalogue_only(table, k, cat, status_of(*out.stop));
      out.row->identity = cat.identity_of(k);
      table.set_row(k, report::radiants_csv_values(*out.row).values());
    });
  }
  return table.to_python();
}

// ---- the elements program's computation ----

py::dict check_elements(const py::dict& catalogue, const std::array<double, 5>& tolerances, unsigned threads) {
  const catalogue_columns cat = catalogue_from(catalogue);
  elements_parameters par;
  par.tol_q = tolerances[0];
  par.tol_e = tolerances[1];
  par.tol_arg = tolerances[2];
  par.tol_node = tolerances[3];
  par.tol_i = tolerances[4];
  table_store table(column_names(report::elements_csv_columns()), elements_kinds(), cat.size(),
                    catalogue_column_count());
  {
    const py::gil_scoped_release nogil;
    parallel_for(cat.size(), threads, 64, [&](std::size_t k) {
      const shower_record s = cat.record(k);
      if (std::string bad = cat.non_finite_fields(k); !bad.empty())
        return set_catalogue_only(table, k, cat, bad);
      try {
        const orbit_outcome o = compute_orbit(s, par);
        report::elements_row row = make_report_row(cat.line[k], s, o);
        row.identity = cat.identity_of(k);
        table.set_row(k, report::elements_csv_values(row).values());
      } catch (const consistency_stop& stop) {
        set_catalogue_only(table, k, cat, status_of(stop));
      }
    });
  }
  return table.to_python();
}

py::dict orbit_from_radiant_rows(const f64_array& ls, const f64_array& ra, const f64_array& dec, const f64_array& vg,
                                 unsigned threads) {
  const std::size_t n = common_length(ls, ra, dec, vg);
  const std::vector<double> vls = copy(ls), vra = copy(ra), vdec = copy(dec), vvg = copy(vg);
  table_store table({"q", "e", "peri", "node", "incl"}, numbers(5), n);
  {
    const py::gil_scoped_release nogil;
    parallel_for(n, threads, CHEAP_BLOCK / 8, [&](std::size_t k) {
      if (std::string bad = non_finite({{"ls", vls[k]}, {"ra", vra[k]}, {"dec", vdec[k]}, {"vg", vvg[k]}}); !bad.empty())
        return table.set_status(k, bad);
      try {
        report::csv_record r;
        for (const double v : orbit_from_radiant(vls[k], vra[k], vdec[k], vvg[k])) r.number(v);
        table.set_row(k, r.values());
      } catch (const consistency_stop& stop) {
        table.set_status(k, status_of(stop));
      }
    });
  }
  return table.to_python();
}

// ---- geometry ----

py::dict closest_approach(const f64_array& q, const f64_array& e, const f64_array& peri, const f64_array& node,
                          const f64_array& incl, unsigned threads) {
  const std::size_t n = common_length(q, e, peri, node, incl);
  const std::vector<double> vq = copy(q), ve = copy(e), vperi = copy(peri), vnode = copy(node), vincl = copy(incl);
  table_store table({"moid1", "moid2", "jd1", "jd2", "anomaly1", "anomaly2"}, numbers(6), n);
  {
    const py::gil_scoped_release nogil;
    const earth_window win = year_2000_window();
    parallel_for(n, threads, 1, [&](std::size_t k) {
      std::string bad = non_finite({{"q", vq[k]}, {"e", ve[k]}, {"peri", vperi[k]}, {"node", vnode[k]}, {"incl", vincl[k]}});
      if (!bad.empty()) return table.set_status(k, bad);
      const closest_approaches a = approach(win, orbit_elements{{vq[k], ve[k], vperi[k], vnode[k], vincl[k]}});
      report::csv_record r;
      r.number_or_empty(a.after_perihelion ? std::optional(a.after_perihelion->dist_au) : std::nullopt);
      r.number_or_empty(a.before_perihelion ? std::optional(a.before_perihelion->dist_au) : std::nullopt);
      r.number_or_empty(a.after_perihelion ? std::optional(a.after_perihelion->jd) : std::nullopt);
      r.number_or_empty(a.before_perihelion ? std::optional(a.before_perihelion->jd) : std::nullopt);
      r.number_or_empty(a.after_perihelion ? std::optional(a.after_perihelion->anomaly_deg) : std::nullopt);
      r.number_or_empty(a.before_perihelion ? std::optional(a.before_perihelion->anomaly_deg) : std::nullopt);
      table.set_row(k, r.values());
    });
  }
  return table.to_python();
}

// The criteria between two orbits, by name: Southworth and Hawkins' D, Drummond's D' and
// Jopek's D_H.
using criterion = double (*)(const orbit_elements&, const orbit_elements&);
criterion criterion_named(const std::string& name) {
  if (name == "dcrit") return dcrit;
  if (name == "drummond") return dcrit_drummond;
  if (name == "jopek") return dcrit_jopek;
  throw py::value_error("no orbit criterion named " + name);
}

// The criterion for every pair of rows of two (n, 5) arrays; NaN where an input is not a
// finite number or a consistency check fails (which happens only for such inputs).
py::array_t<double> pair_criterion(const std::string& name, const f64_array& a, const f64_array& b, unsigned threads) {
  const criterion f = criterion_named(name);
  if (a.ndim() != 2 || b.ndim() != 2 || a.shape(1) != 5 || b.shape(1) != 5 || a.shape(0) != b.shape(0))
    throw py::value_error("two arrays of shape (n, 5) are needed");
  const std::size_t n = static_cast<std::size_t>(a.shape(0));
  const std::vector<double> va = copy(a), vb = copy(b);
  std::vector<double> d(n, NaN);
  {
    const py::gil_scoped_release nogil;
    parallel_for(n, threads, CHEAP_BLOCK, [&](std::size_t k) {
      orbit_elements o1, o2;
      for (std::size_t j = 0; j < 5; ++j) {
        o1[j] = va[5 * k + j];
        o2[j] = vb[5 * k + j];
        if (!std::isfinite(o1[j]) || !std::isfinite(o2[j])) return;
      }
      try {
        d[k] = f(o1, o2);
      } catch (const consistency_stop&) {
      }
    });
  }
  return py::array_t<double>(static_cast<py::ssize_t>(n), d.data());
}

// ---- the Earth, dates and directions ----

py::dict earth_state_rows(const f64_array& jd, unsigned threads) {
  const std::vector<double> v = copy(jd);
  table_store table({"x", "y", "z", "vx", "vy", "vz"}, numbers(6), v.size());
  {
    const py::gil_scoped_release nogil;
    parallel_for(v.size(), threads, CHEAP_BLOCK, [&](std::size_t k) {
      if (std::string bad = non_finite({{"jd", v[k]}}); !bad.empty()) return table.set_status(k, bad);
      const earth_state s = earthrv(centuries_since_j2000(v[k]));
      report::csv_record r;
      r.number(s.x).number(s.y).number(s.z).number(s.vx).number(s.vy).number(s.vz);
      table.set_row(k, r.values());
    });
  }
  return table.to_python();
}

py::array_t<double> julian_dates(const i32_array& year, const i32_array& month, const f64_array& day, unsigned threads) {
  const std::size_t n = common_length(year, month, day);
  const std::vector<std::int32_t> y = copy(year), m = copy(month);
  const std::vector<double> d = copy(day);
  std::vector<double> jd(n);
  {
    const py::gil_scoped_release nogil;
    parallel_for(n, threads, CHEAP_BLOCK, [&](std::size_t k) { jd[k] = julian(y[k], m[k], d[k]).jd; });
  }
  return py::array_t<double>(static_cast<py::ssize_t>(n), jd.data());
}

py::dict calendar_dates(const f64_array& jd, unsigned threads) {
  const std::vector<double> v = copy(jd);
  table_store table({"year", "month", "day"}, {column_kind::integer, column_kind::integer, column_kind::number},
                    v.size());
  {
    const py::gil_scoped_release nogil;
    parallel_for(v.size(), threads, CHEAP_BLOCK, [&](std::size_t k) {
      const calendar_date c = invjul(v[k]);
      report::csv_record r;
      if (c.month == 0) {  // invjul's mark of a date it cannot give
        r.empty().empty().empty();
        table.set_status(k, std::isfinite(v[k]) ? "Julian date beyond a billion years" : "not a finite number: jd");
      } else {
        r.integer(c.year).integer(c.month).number(c.day);
      }
      table.set_row(k, r.values());
    });
  }
  return table.to_python();
}

py::dict ecliptic_rows(const f64_array& ra, const f64_array& dec, const std::optional<f64_array>& ls, unsigned threads) {
  const std::size_t n = common_length(ra, dec);
  common_length({n, length_or(ls, n)});
  const std::vector<double> vra = copy(ra), vdec = copy(dec);
  const std::vector<double> vls = ls ? copy(*ls) : std::vector<double>();
  std::vector<std::string> names{"lon", "lat"};
  if (ls) names.push_back("sun_centred_lon");
  table_store table(names, numbers(names.size()), n);
  {
    const py::gil_scoped_release nogil;
    parallel_for(n, threads, CHEAP_BLOCK, [&](std::size_t k) {
      std::string bad = non_finite({{"ra", vra[k]}, {"dec", vdec[k]}});
      if (ls && bad.empty()) bad = non_finite({{"ls", vls[k]}});
      if (!bad.empty()) return table.set_status(k, bad);
      const report::ecliptic_direction d = report::ecliptic_from_equatorial(vra[k], vdec[k]);
      report::csv_record r;
      r.number(d.lon_deg).number(d.lat_deg);
      if (ls) r.number(report::sun_centred_longitude(d.lon_deg, vls[k]));
      table.set_row(k, r.values());
    });
  }
  return table.to_python();
}

// ---- the parents program's computation ----

// The bodies of a frame's columns (designation, name, the five elements, and the row's label
// for the messages), judged as the orbit files' readers judge theirs: a body whose elements no
// orbit can have is skipped with the readers' message ("row 7: 2P: q = -1 au is not above 0;
// the body is skipped"). An infinite q or e, which no orbit file can give, is skipped alike.
std::vector<bodies::body_record> bodies_of_columns(const py::dict& c, std::vector<std::string>& messages) {
  auto texts = [&](const char* name) { return c[name].cast<std::vector<std::string>>(); };
  auto reals = [&](const char* name) { return copy(c[name].cast<f64_array>()); };
  const std::vector<std::string> designation = texts("body"), name = texts("name"), row = texts("row");
  const std::vector<double> q = reals("q"), e = reals("e"), peri = reals("peri"), node = reals("node"),
                            incl = reals("incl");
  const std::size_t n = common_length({designation.size(), name.size(), row.size(), q.size(), e.size(), peri.size(),
                                       node.size(), incl.size()});
  std::vector<bodies::body_record> out;
  run_warnings skipped;
  for (std::size_t k = 0; k < n; ++k) {
    bodies::body_record b;
    b.format = bodies::orbit_format::plain;
    b.designation = designation[k];
    b.name = name[k];
    b.line = k + 1;
    b.orbit = orbit_elements{{q[k], e[k], peri[k], node[k], incl[k]}};
    const std::string problems = bodies::element_problems(b);
    if (!problems.empty()) {
      skipped.add("row " + row[k] + ": " + bodies::full_name(b) + ": " + problems + "; the body is skipped");
      continue;
    }
    out.push_back(std::move(b));
  }
  parents::add_shown_messages(messages, skipped, "the orbits");
  return out;
}

// The known showers of a catalogue frame (catalogue_from), with the code and name it gives.
parents::known_showers showers_of_columns(const py::dict& c) {
  const catalogue_columns cat = catalogue_from(c);
  parents::known_showers s;
  s.from_list = !cat.identity.empty();
  for (std::size_t k = 0; k < cat.size(); ++k) {
    s.records.push_back(cat.record(k));
    s.identity.push_back(cat.identity_of(k));
  }
  return s;
}

// The known showers of a file, read as parents --list reads the published list (mdc-import's
// rules with no option given) when a line has the list's layout, otherwise as parents
// --catalogue reads a catalogue; with the messages the program shows of the reading.
parents::known_showers showers_of_file(const std::string& file, std::vector<std::string>& messages) {
  parents::shower_inputs in = shower_list::has_list_layout(textio::read_input_file(file))
                                  ? parents::read_list_showers(file)
                                  : parents::read_catalogue_showers(file);
  messages.insert(messages.end(), in.messages.begin(), in.messages.end());
  return std::move(in.showers);
}

// Index of a column among names.
std::size_t column_index(const std::vector<std::string>& names, const std::string& name) {
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) throw std::logic_error("no column named " + name);
  return static_cast<std::size_t>(at - names.begin());
}

// The kinds of the bodies CSV columns, from a record of a node with a prediction.
std::vector<column_kind> bodies_kinds() {
  const bodies::body_record body;
  parents::body_outcome o;
  o.prediction.nodes[0] = prediction{};
  return column_kinds(parents::body_csv_values(body, o, 1));
}

std::vector<column_kind> matches_kinds() {
  const bodies::body_record body;
  parents::known_showers showers;
  showers.records.resize(1);
  showers.identity.resize(1);
  return column_kinds(parents::match_csv_values(body, shower_match{}, showers));
}

// What the parents program computes for orbit files (or a frame's orbits) and known showers
// (a file, or a catalogue frame): the tables of its --csv and --matches files, and its
// messages about the inputs.
py::tuple parents_tables(const py::object& orbits, const py::object& showers, double max_moid, double max_d,
                         const std::string& criterion_text, unsigned threads) {
  const std::optional<met::criterion> ranked_by = criterion_by_name(criterion_text);
  if (!ranked_by) throw py::value_error("criterion must be sh, d or h, not " + criterion_text);
  if (!(max_moid >= 0) || !(max_d >= 0)) throw py::value_error("max_moid and max_d must be numbers not below 0");

  std::vector<std::string> messages;
  std::vector<bodies::body_record> bodies;
  parents::known_showers known;
  if (py::isinstance<py::dict>(orbits)) {
    bodies = bodies_of_columns(orbits.cast<py::dict>(), messages);
  } else {
    const std::vector<std::string> files = orbits.cast<std::vector<std::string>>();
    const py::gil_scoped_release nogil;
    parents::orbit_inputs in = parents::read_orbit_files(files, std::nullopt);
    messages = std::move(in.messages);
    bodies = std::move(in.bodies);
  }
  if (py::isinstance<py::dict>(showers)) {
    known = showers_of_columns(showers.cast<py::dict>());
  } else {
    const std::string file = showers.cast<std::string>();
    const py::gil_scoped_release nogil;
    known = showers_of_file(file, messages);
  }

  const std::size_t n = bodies.size();
  const std::vector<std::string> body_names = column_names(parents::bodies_csv_columns());
  // The columns up to node_k exist in every row: plain integers; the later ones may be empty.
  table_store body_rows(body_names, bodies_kinds(), 2 * n, column_index(body_names, "node_k") + 1);
  std::vector<std::uint8_t> predicted(2 * n, 0);  // one byte per row: written by the workers
  std::vector<std::vector<shower_match>> matches(n);
  const std::vector<std::string> match_names = column_names(parents::matches_csv_columns());
  const std::vector<column_kind> match_kinds = matches_kinds();
  std::optional<table_store> match_rows;
  {
    const py::gil_scoped_release nogil;
    const earth_window win = year_2000_window();
    parents::body_settings settings;
    settings.win = &win;
    settings.showers = &known;
    settings.max_moid_au = max_moid;
    settings.match.max_d = max_d;
    settings.match.ranked_by = *ranked_by;
    parallel_for(n, threads, 1, [&](std::size_t k) {
      parents::body_outcome o = parents::compute_body(bodies[k], settings);
      if (o.beyond_moid) return;
      for (int node = 1; node <= 2; ++node) {
        const std::size_t row = 2 * k + static_cast<std::size_t>(node - 1);
        body_rows.set_row(row, parents::body_csv_values(bodies[k], o, node).values());
        predicted[row] = 1;
      }
      matches[k] = std::move(o.matches);
    });
    body_rows.keep_rows(predicted);

    // The ranks count over every body; the candidates then in the order of the bodies, each
    // body's by its ranking D, as the program writes them.
    rank_matches(matches, known.records.size(), *ranked_by);
    std::size_t candidates = 0;
    for (const std::vector<shower_match>& m : matches) candidates += m.size();
    match_rows.emplace(match_names, match_kinds, candidates, match_kinds.size());
    std::size_t j = 0;
    for (std::size_t k = 0; k < n; ++k)
      for (const shower_match& m : matches[k])
        match_rows->set_row(j++, parents::match_csv_values(bodies[k], m, known).values());
  }
  return py::make_tuple(body_rows.to_python(), match_rows->to_python(), messages);
}

// ---- files ----

py::dict catalogue_table(const std::vector<shower_record>& records) {
  report::csv_record header;
  report::catalogue_header(header);
  const std::vector<column_kind> kinds = catalogue_kinds();
  table_store table(column_names(header), kinds, records.size(), kinds.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    report::csv_record r;
    report::catalogue_fields(r, static_cast<std::int32_t>(k + 1), records[k], report::shower_identity{});
    table.set_row(k, r.values());
  }
  return table.to_python();
}

py::tuple warnings_of(const run_warnings& w) { return py::make_tuple(w.kept(), w.count()); }

// The catalogue as the programs load it, with the warnings of the reading.
py::tuple read_catalogue(const std::string& path) {
  run_warnings warnings;
  std::vector<shower_record> records;
  {
    const py::gil_scoped_release nogil;
    records = load_catalogue(path, warnings);
  }
  return py::make_tuple(catalogue_table(records), warnings_of(warnings));
}

// The published list of all meteor showers, read and judged as mdc-import reads it: the
// usable solutions as catalogue records in the order of the list (the very records the
// catalogue loader reads from mdc-import's output, numbered as there), each with its
// identity, activity, line in the list and whether its e was derived; the solutions left
// out, with why; and the faults of its lines.
py::tuple read_mdc_list(const std::string& path, bool accept_uncertain, bool derive_e,
                        const std::optional<std::vector<std::int32_t>>& statuses) {
  shower_list::list_rules rules;
  rules.accept_uncertain = accept_uncertain;
  rules.derive_e = derive_e;
  rules.statuses = statuses;
  std::optional<shower_list::list_contents> contents;
  {
    const py::gil_scoped_release nogil;
    contents.emplace(shower_list::read_list_file(path, rules));
  }
  const std::vector<shower_list::listed_solution>& all = contents->solutions;
  const std::size_t usable = static_cast<std::size_t>(
      std::count_if(all.begin(), all.end(), [](const shower_list::listed_solution& l) { return l.record.has_value(); }));

  report::csv_record header;
  report::catalogue_header(header);
  header.text("activity").text("list_line").text("e_derived");
  std::vector<column_kind> kinds = catalogue_kinds();
  kinds.insert(kinds.end(), {column_kind::text, column_kind::integer, column_kind::flag});
  table_store solutions(column_names(header), kinds, usable, kinds.size());

  const std::vector<std::string> left_out_names{"list_line", "lp",   "iau",    "adno",   "code",
                                                "name",      "status", "reason", "details"};
  const std::vector<column_kind> left_out_kinds{column_kind::integer, column_kind::integer, column_kind::integer,
                                                column_kind::integer, column_kind::text,    column_kind::text,
                                                column_kind::text,    column_kind::text,    column_kind::text};
  table_store left_out(left_out_names, left_out_kinds, all.size() - usable, 1);

  static constexpr const char* reasons[shower_list::left_out_reasons] = {"unreadable", "status", "missing",
                                                                         "uncertain"};
  std::size_t k = 0, j = 0;
  for (const shower_list::listed_solution& l : all) {
    if (l.record) {
      report::csv_record r;
      report::catalogue_fields(r, static_cast<std::int32_t>(k + 1), *l.record, {l.code, l.name, l.status, l.parent});
      r.text(l.activity).integer(static_cast<std::int64_t>(l.line)).flag(l.e_derived.has_value());
      solutions.set_row(k++, r.values());
    } else {
      report::csv_record r;
      r.integer(static_cast<std::int64_t>(l.line));
      for (const std::optional<std::int32_t>& v : {l.lp, l.iau, l.adno}) v ? r.integer(*v) : r.empty();
      r.text(l.code).text(l.name).text(l.status);
      r.text(reasons[static_cast<std::size_t>(l.left_out.value_or(shower_list::left_out_reason::unreadable))]);
      r.text(l.details);
      left_out.set_row(j++, r.values());
    }
  }
  return py::make_tuple(solutions.to_python(), left_out.to_python(), warnings_of(contents->faults));
}

// The catalogue file named in a parameter file and the tolerances it gives.
py::tuple read_radiants_parameters(const std::string& path) {
  run_warnings warnings;
  const radiants_parameters p = met::read_radiants_parameters(path, warnings);
  return py::make_tuple(p.catalogue_file, std::array<double, 4>{p.tol_LS, p.tol_RA, p.tol_DEC, p.tol_Vg},
                        warnings_of(warnings));
}

py::tuple read_elements_parameters(const std::string& path) {
  run_warnings warnings;
  const elements_parameters p = met::read_elements_parameters(path, warnings);
  return py::make_tuple(p.catalogue_file, std::array<double, 5>{p.tol_q, p.tol_e, p.tol_arg, p.tol_node, p.tol_i},
                        warnings_of(warnings));
}

}  // namespace

}  // namespace met::python

PYBIND11_MODULE(_core, m) {
  using namespace met::python;
  namespace py = pybind11;
  m.doc() = "The compiled core of showerkit; use the functions of the showerkit package.";

  // A fault in an input file (missing, unreadable, a bad value): showerkit.FileFault, both an
  // OSError and a ValueError so that either idiom catches it.
  const py::tuple fault_bases = py::make_tuple(py::handle(PyExc_OSError), py::handle(PyExc_ValueError));
  py::register_exception<met::file_fault>(m, "FileFault", fault_bases);

  const py::arg_v no_ls("ls", std::nullopt);
  m.def("predict", &predict, py::arg("q"), py::arg("e"), py::arg("peri"), py::arg("node"), py::arg("incl"), no_ls,
        py::arg("threads"));
  m.def("check_radiants", &check_radiants, py::arg("catalogue"), py::arg("tolerances"), py::arg("threads"));
  m.def("check_elements", &check_elements, py::arg("catalogue"), py::arg("tolerances"), py::arg("threads"));
  m.def("orbit_from_radiant", &orbit_from_radiant_rows, py::arg("ls"), py::arg("ra"), py::arg("dec"), py::arg("vg"),
        py::arg("threads"));
  m.def("closest_approach", &closest_approach, py::arg("q"), py::arg("e"), py::arg("peri"), py::arg("node"),
        py::arg("incl"), py::arg("threads"));
  m.def("pair_criterion", &pair_criterion, py::arg("name"), py::arg("a"), py::arg("b"), py::arg("threads"));
  m.def("earth_state", &earth_state_rows, py::arg("jd"), py::arg("threads"));
  m.def("julian", &julian_dates, py::arg("year"), py::arg("month"), py::arg("day"), py::arg("threads"));
  m.def("calendar_date", &calendar_dates, py::arg("jd"), py::arg("threads"));
  m.def("ecliptic", &ecliptic_rows, py::arg("ra"), py::arg("dec"), no_ls, py::arg("threads"));
  m.def("parents", &parents_tables, py::arg("orbits"), py::arg("showers"), py::arg("max_moid"), py::arg("max_d"),
        py::arg("criterion"), py::arg("threads"));
  m.def("read_catalogue", &read_catalogue, py::arg("path"));
  m.def("read_mdc_list", &read_mdc_list, py::arg("path"), py::arg("accept_uncertain"), py::arg("derive_e"),
        py::arg("statuses"));
  m.def("read_radiants_parameters", &read_radiants_parameters, py::arg("path"));
  m.def("read_elements_parameters", &read_elements_parameters, py::arg("path"));
  m.def("usable_cpus", &met::usable_cpus);
  m.attr("NO_SOLUTION_THRESHOLD") = met::NO_SOLUTION_THRESHOLD;
}
