#include "report/radiants_report.hpp"

#include <cmath>
#include <cstdio>

#include "common/angles.hpp"
#include "common/constants.hpp"
#include "report/charts.hpp"
#include "report/csv.hpp"
#include "report/html.hpp"
#include "report/sky.hpp"
#include "report/svg.hpp"
#include "report/table_data.hpp"

namespace met::report {

namespace {

bool any_out(const radiants_row& r) { return r.out_ls || r.out_ra || r.out_dec || r.out_vg; }

// One bit per quantity: a shower out in LS and DEC gives 1 + 4 = 5. The bit numbers 0 to 3 follow
// the same order as the last number of each entry in radiants_columns, so the two must change
// together.
unsigned out_mask(const radiants_row& r) {
  return (r.out_ls ? 1u : 0u) | (r.out_ra ? 2u : 0u) | (r.out_dec ? 4u : 0u) | (r.out_vg ? 8u : 0u);
}

// Where a shower's radiants fall on the two maps.
struct map_positions {
  sky_point cat;
  sky_point pred;
};

// Each direction is taken relative to its own solar longitude, ls for the catalogue and ls_pred
// for the prediction. The two markers can therefore lie apart on this map even where right
// ascension and declination agree.
map_positions sun_centred(const radiants_row& r) {
  const ecliptic_direction c = ecliptic_from_equatorial(r.shower.ra, r.shower.dec);
  const ecliptic_direction p = ecliptic_from_equatorial(r.ra_pred, r.dec_pred);
  return {{sun_centred_longitude(c.lon_deg, r.shower.ls), c.lat_deg},
          {sun_centred_longitude(p.lon_deg, r.ls_pred), p.lat_deg}};
}

map_positions equatorial(const radiants_row& r) { return {{r.shower.ra, r.shower.dec}, {r.ra_pred, r.dec_pred}}; }

// The ecliptic drawn on the equatorial map, as polylines cut at the edge of the map.
std::string ecliptic_curve(const sky_frame& f) {
  const obliquity_terms eps = obliquity();
  std::string s;
  std::string points;
  sky_point prev{};
  // Steps of 2 degrees from 0 to 360 inclusive: 181 points, the last one back at the first, which
  // closes the curve.
  for (int k = 0; k <= 180; ++k) {
    const double lon = 2.0 * k * RAD;
    const vector3 q = equatorial_from_ecliptic(std::cos(lon), std::sin(lon), 0, eps);
    double ra = std::atan2(q.y, q.x) / RAD;
    // atan2 answers between -180 and 180 degrees, while the map counts right ascension from 0 to
    // 360: -90 becomes 270.
    if (ra < 0) ra += 360;
    const sky_point here{ra, std::asin(q.z) / RAD};
    if (k > 0) {
      const auto pieces = map_path(prev, here, f.centre_deg);
      for (std::size_t p = 0; p < pieces.size(); ++p) {
        // A step that yields one piece only extends the current polyline. Each further piece means
        // the curve passed the edge, so the points gathered so far are written out and a new line
        // begins; without this a stroke would run right across the map.
        if (p > 0) {
          s += "<polyline class=\"ecliptic\" points=\"" + points + "\"/>";
          points.clear();
        }
        for (const sky_point& q : pieces[p]) {
          const pixel px = f.project(q.lon_deg, q.lat_deg);
          points += coord(px.x) + "," + coord(px.y) + " ";
        }
      }
    }
    prev = here;
  }
  // The last polyline is still open when the loop ends and has to be written here.
  s += "<polyline class=\"ecliptic\" points=\"" + points + "\"/>";
  return s;
}

std::string sky_map(std::span<const radiants_row> rows, bool sun_frame, std::string_view id) {
  // The last value is the longitude at the centre of the map: 270 puts the apex in the middle of
  // the Sun-centred map, 180 centres the equatorial one.
  const sky_frame f{52, 30, 880, sun_frame ? 270.0 : 180.0};
  std::string s = svg_open(990, 30 + f.height() + 48, id, "chart skymap",
                           sun_frame ? "Sun-centred ecliptic map of the radiants" : "Equatorial map of the radiants");
  if (sun_frame) {
    s += sky_grid(f, "\u03bb \u2212 \u03bb\u2609 (Sun-centred ecliptic longitude, deg)", "\u03b2 (ecliptic latitude, deg)",
                  {{270, "apex"}, {180, "antihelion"}, {0, "helion"}});
  } else {
    s += sky_grid(f, "right ascension (deg)", "declination (deg)", {});
    s += ecliptic_curve(f);
  }
  // Showers without a prediction, then those within tolerance, then those out of it on top.
  for (int layer = 0; layer < 3; ++layer) {
    s += "<g class=\"layer\">";
    for (const radiants_row& r : rows) {
      // The missing prediction is tested first, so such a shower stays in the bottom layer
      // whatever its out flags hold. Each shower matches exactly one layer and is drawn once;
      // within a layer the order of the rows is kept.
      const int my_layer = !r.has_prediction() ? 0 : any_out(r) ? 2 : 1;
      if (my_layer != layer) continue;
      const map_positions m = sun_frame ? sun_centred(r) : equatorial(r);
      const shower_ids ids{r.line, r.shower.iau, r.shower.adno};
      if (!r.has_prediction()) {
        // m.pred was computed for this row as well but means nothing without a prediction, so
        // nullptr is passed in its place.
        s += radiant_markers(f, m.cat, nullptr, "s none", ids);
      } else {
        std::string classes = "s m";
        // Gives for example "s mX out" for a method letter X. The swatches of the counts table and
        // the legend use the same "m" plus letter class, so a change here has to be made there
        // too.
        classes += r.method;
        classes += any_out(r) ? " out" : " ok";
        s += radiant_markers(f, m.cat, &m.pred, classes, ids);
      }
    }
    s += "</g>";
  }
  s += "</svg>";
  return s;
}

// The order here must match the cells passed to add_row in radiants_html, 19 in each. The fourth
// value is the number of decimals, with -1 for integers and text; the fifth ties a column to a bit
// of out_mask, with -1 for none.
std::vector<table_column> radiants_columns() {
  return {
      {"line", "Line", "position in the catalogue", -1, -1},
      {"iau", "IAU", "IAU number", -1, -1},
      {"adno", "AdNo", "additional number", -1, -1},
      {"ls", "LS", "catalogue solar longitude, deg", 3, -1},
      {"ra", "RA", "catalogue right ascension, deg", 3, -1},
      {"dec", "DEC", "catalogue declination, deg", 3, -1},
      {"vg", "Vg", "catalogue geocentric speed, km/s", 3, -1},
      {"method", "Method", "chosen method and solution", -1, -1},
      {"ls_pred", "LS pred", "predicted solar longitude, deg", 3, 0},
      {"ra_pred", "RA pred", "predicted right ascension, deg", 3, 1},
      {"dec_pred", "DEC pred", "predicted declination, deg", 3, 2},
      {"vg_pred", "Vg pred", "predicted geocentric speed, km/s", 3, 3},
      {"d_pred", "D", "change measure of the chosen solution", 4, -1},
      {"dls", "\u0394LS", "predicted minus catalogue LS, deg", 3, 0},
      {"dra", "\u0394RA", "predicted minus catalogue RA, deg", 3, 1},
      {"ddec", "\u0394DEC", "predicted minus catalogue DEC, deg", 3, 2},
      {"dvg", "\u0394Vg", "predicted minus catalogue Vg, km/s", 3, 3},
      {"moid1", "MOID 1", "closest approach of the half after perihelion, au", 4, -1},
      {"moid2", "MOID 2", "closest approach of the half before perihelion, au", 4, -1},
  };
}

}  // namespace

csv_record radiants_csv_columns(const std::array<char, method_columns>& letters) {
  csv_record h;
  catalogue_header(h);
  for (const char* name : {"method", "solution", "ls_pred", "ra_pred", "dec_pred", "vg_pred", "d_pred", "dls", "dra",
                           "ddec", "dvg", "out_ls", "out_ra", "out_dec", "out_vg", "moid1", "moid2"})
    h.text(name);
  for (const char letter : letters)
    for (int s = 1; s <= 2; ++s)
      for (const char* q : {"ls", "ra", "dec", "vg", "d"}) h.text(std::string(1, letter) + std::to_string(s) + "_" + q);
  return h;
}

std::string radiants_csv_header(const std::array<char, method_columns>& letters) {
  return radiants_csv_columns(letters).str();
}

csv_record radiants_csv_values(const radiants_row& r) {
  csv_record c;
  catalogue_fields(c, r.line, r.shower);
  if (r.has_prediction()) {
    c.text(std::string(1, r.method)).integer(r.solution);
    c.number(r.ls_pred).number(r.ra_pred).number(r.dec_pred).number(r.vg_pred).number(r.d_pred);
    c.number(r.dls).number(r.dra).number(r.ddec).number(r.dvg);
  } else {
    c.text("-").empty();
    for (int k = 0; k < 9; ++k) c.empty();
  }
  c.flag(r.out_ls).flag(r.out_ra).flag(r.out_dec).flag(r.out_vg);
  c.number_or_empty(r.moid1).number_or_empty(r.moid2);
  for (const auto& pair : r.methods)
    for (const method_solution& m : pair) {
      if (m.exists) {
        c.number(m.ls).number(m.ra).number(m.dec).number(m.vg).number(m.d);
      } else {
        for (int k = 0; k < 5; ++k) c.empty();
      }
    }
  return c;
}

std::string radiants_csv_record(const radiants_row& r) { return radiants_csv_values(r).str(); }

std::string radiants_html(const radiants_run_info& info, std::span<const radiants_row> rows) {
  std::string body;
  body += "<header><h1>Radiants: prediction against catalogue</h1><p class=\"sub\">" +
          escape_markup(info.catalogue_file) + "</p></header>\n";
  if (info.stop) body += incomplete_notice(rows.size(), *info.stop);

  // Counts.
  std::array<std::size_t, method_columns> chosen{};
  std::size_t none = 0, out_ls = 0, out_ra = 0, out_dec = 0, out_vg = 0, out_any = 0;
  for (const radiants_row& r : rows) {
    if (!r.has_prediction()) {
      ++none;
    } else {
      for (std::size_t m = 0; m < method_columns; ++m)
        if (info.letters[m] == r.method) ++chosen[m];
    }
    out_ls += r.out_ls;
    out_ra += r.out_ra;
    out_dec += r.out_dec;
    out_vg += r.out_vg;
    out_any += any_out(r);
  }

  body += "<section id=\"run\"><h2>Run</h2>";
  body += settings_list({
      {"catalogue", info.catalogue_file},
      {"showers in the catalogue", std::to_string(info.catalogue_size)},
      {"showers in this report", std::to_string(rows.size()) + (info.stop ? " (incomplete run)" : "")},
      {"tolerance LS", tolerance_text(info.tol_ls, "deg")},
      {"tolerance RA", tolerance_text(info.tol_ra, "deg")},
      {"tolerance DEC", tolerance_text(info.tol_dec, "deg")},
      {"tolerance Vg", tolerance_text(info.tol_vg, "km/s")},
      {"date of the run", info.date},
      {"program", info.program},
  });
  body += "</section>\n";

  body += "<section id=\"counts\"><h2>Chosen methods</h2><table class=\"counts\"><thead><tr><th>method</th>"
          "<th>showers</th></tr></thead><tbody>";
  for (std::size_t m = 0; m < method_columns; ++m) {
    const std::string letter(1, info.letters[m]);
    body += "<tr data-method=\"" + escape_markup(letter) + "\"><td><span class=\"swatch m" + escape_markup(letter) +
            "\"></span>" + escape_markup(letter) + "</td><td>" + std::to_string(chosen[m]) + "</td></tr>";
  }
  body += "<tr data-method=\"-\"><td><span class=\"swatch none\"></span>no solution</td><td>" + std::to_string(none) +
          "</td></tr></tbody></table>";
  body += "<table class=\"counts\"><thead><tr><th>out of tolerance</th><th>showers</th></tr></thead><tbody>";
  body += "<tr><td>LS</td><td>" + std::to_string(out_ls) + "</td></tr>";
  body += "<tr><td>RA</td><td>" + std::to_string(out_ra) + "</td></tr>";
  body += "<tr><td>DEC</td><td>" + std::to_string(out_dec) + "</td></tr>";
  body += "<tr><td>Vg</td><td>" + std::to_string(out_vg) + "</td></tr>";
  body += "<tr><td>any of them</td><td id=\"out-any\">" + std::to_string(out_any) + "</td></tr></tbody></table>";
  body += "</section>\n";

  // Maps.
  body += "<section id=\"maps\"><h2>Sky maps</h2><div class=\"map-controls\"><div class=\"switch\" role=\"group\" "
          "aria-label=\"map\"><button type=\"button\" data-map=\"map-sun\" aria-pressed=\"true\">Sun-centred "
          "ecliptic</button><button type=\"button\" data-map=\"map-eq\" aria-pressed=\"false\">Equatorial</button>"
          "</div><ul class=\"legend\">";
  for (std::size_t m = 0; m < method_columns; ++m) {
    const std::string letter(1, info.letters[m]);
    body += "<li><span class=\"swatch m" + escape_markup(letter) + "\"></span>" + escape_markup(letter) + "</li>";
  }
  body += "<li><span class=\"sym-cat\"></span>catalogue radiant</li><li><span class=\"sym-pred\"></span>predicted "
          "radiant</li><li><span class=\"sym-out\"></span>out of tolerance</li><li><span class=\"swatch none\">"
          "</span>no solution</li></ul></div><p id=\"selected\"></p>";
  body += "<div class=\"map\" id=\"wrap-map-sun\">" + sky_map(rows, true, "map-sun") + "</div>";
  body += "<div class=\"map\" id=\"wrap-map-eq\" hidden>" + sky_map(rows, false, "map-eq") + "</div>";
  body += "</section>\n";

  // Histograms.
  std::vector<double> dls, dra, ddec, dvg;
  for (const radiants_row& r : rows) {
    if (!r.has_prediction()) continue;
    dls.push_back(r.dls);
    dra.push_back(r.dra);
    ddec.push_back(r.ddec);
    dvg.push_back(r.dvg);
  }
  body += "<section id=\"deviations\"><h2>Deviations, predicted minus catalogue</h2><div class=\"charts\">";
  body += "<figure>" + deviation_histogram(dls, info.tol_ls, "\u0394LS (deg)", "hist-ls") + "</figure>";
  body += "<figure>" + deviation_histogram(dra, info.tol_ra, "\u0394RA (deg)", "hist-ra") + "</figure>";
  body += "<figure>" + deviation_histogram(ddec, info.tol_dec, "\u0394DEC (deg)", "hist-dec") + "</figure>";
  body += "<figure>" + deviation_histogram(dvg, info.tol_vg, "\u0394Vg (km/s)", "hist-vg") + "</figure>";
  body += "</div></section>\n";

  body += showers_table_section();

  table_data data("radiants", radiants_columns());
  for (const radiants_row& r : rows) {
    const shower_record& s = r.shower;
    const bool p = r.has_prediction();
    const auto pred = [p](double v) { return p ? std::optional<double>(v) : std::nullopt; };
    std::string method = p ? std::string(1, r.method) + std::to_string(r.solution) : "-";
    data.add_row({static_cast<long long>(r.line), static_cast<long long>(s.iau), static_cast<long long>(s.adno),
                  std::optional<double>(s.ls), std::optional<double>(s.ra), std::optional<double>(s.dec),
                  std::optional<double>(s.vg), method, pred(r.ls_pred), pred(r.ra_pred), pred(r.dec_pred),
                  pred(r.vg_pred), pred(r.d_pred), pred(r.dls), pred(r.dra), pred(r.ddec), pred(r.dvg),
                  r.moid1, r.moid2},
                 out_mask(r));
  }
  data.add_member("letters", json_string(std::string_view(info.letters.data(), info.letters.size())));

  return html_page("Radiants report: " + info.catalogue_file, body, data.json());
}

}  // namespace met::report
