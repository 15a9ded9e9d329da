#include "radiants/radiants_report.hpp"

#include <algorithm>
#include <cmath>

#include "common/constants.hpp"
#include "report/charts.hpp"
#include "report/csv.hpp"
#include "report/html.hpp"
#include "report/markup.hpp"
#include "report/orbit_limits.hpp"
#include "report/sky.hpp"
#include "report/table_data.hpp"

namespace met::report {

std::optional<double> radiant_separation(const radiants_row& r) {
  if (!r.has_prediction()) return std::nullopt;
  return angular_separation_deg(r.shower.ra, r.shower.dec, r.ra_pred, r.dec_pred);
}

std::optional<double> ra_difference_reduced(const radiants_row& r) {
  if (!r.has_prediction()) return std::nullopt;
  return reduced_difference_deg(r.ra_pred - r.shower.ra);
}

radiants_marks row_marks(const radiants_row& r, double tol_ra) {
  radiants_marks m;
  const std::optional<double> dra = ra_difference_reduced(r);
  m.ra_wrap_only = r.out_ra && dra && !(std::abs(*dra) > tol_ra);
  m.vg_impossible = impossible_speed(r.shower.vg);
  m.vg_pred_impossible = r.has_prediction() && impossible_speed(r.vg_pred);
  m.e_impossible = impossible_eccentricity(r.shower.orbit[1]);
  return m;
}

namespace {

unsigned out_mask(const radiants_row& r) {
  return (r.out_ls ? 1u : 0u) | (r.out_ra ? 2u : 0u) | (r.out_dec ? 4u : 0u) | (r.out_vg ? 8u : 0u);
}

// Bits of the mark mask, in the order of the report's "marks" member.
enum mark_bit : int { RA_WRAP = 0, VG_IMPOSSIBLE = 1, VG_PRED_IMPOSSIBLE = 2, E_IMPOSSIBLE = 3 };

unsigned mark_mask(const radiants_marks& m) {
  return (m.ra_wrap_only ? 1u << RA_WRAP : 0u) | (m.vg_impossible ? 1u << VG_IMPOSSIBLE : 0u) |
         (m.vg_pred_impossible ? 1u << VG_PRED_IMPOSSIBLE : 0u) | (m.e_impossible ? 1u << E_IMPOSSIBLE : 0u);
}

std::vector<table_column> radiants_columns() {
  std::vector<table_column> c = {
      {"line", "Line", "position in the catalogue", -1, -1},
      {"iau", "IAU", "IAU number", -1, -1},
      {"adno", "AdNo", "additional number", -1, -1},
  };
  for (const table_column& id : identity_columns()) c.push_back(id);
  const std::vector<table_column> rest = {
      {"ls", "LS", "catalogue solar longitude, deg", 3, -1},
      {"ra", "RA", "catalogue right ascension, deg", 3, -1},
      {"dec", "DEC", "catalogue declination, deg", 3, -1},
      {"vg", "Vg", "catalogue geocentric speed, km/s", 3, -1, VG_IMPOSSIBLE},
      {"e", "e", "catalogue eccentricity", 3, -1, E_IMPOSSIBLE},
      {"method", "Method", "chosen method and solution", -1, -1},
      {"ls_pred", "LS pred", "predicted solar longitude, deg", 3, 0},
      {"ra_pred", "RA pred", "predicted right ascension, deg", 3, 1},
      {"dec_pred", "DEC pred", "predicted declination, deg", 3, 2},
      {"vg_pred", "Vg pred", "predicted geocentric speed, km/s", 3, 3, VG_PRED_IMPOSSIBLE},
      {"d_pred", "D", "change measure of the chosen solution", 4, -1},
      {"dls", "\u0394LS", "predicted minus catalogue LS, deg", 3, 0},
      {"dra", "\u0394RA", "predicted minus catalogue RA, deg", 3, 1, RA_WRAP, false, "dra_reduced"},
      {"ddec", "\u0394DEC", "predicted minus catalogue DEC, deg", 3, 2},
      {"dvg", "\u0394Vg", "predicted minus catalogue Vg, km/s", 3, 3},
      {"sep", "Sep", "great-circle angle between the catalogue and the predicted radiant, deg", 3, -1},
      {"moid1", "MOID 1", "closest approach of the half after perihelion, au", 4, -1},
      {"moid2", "MOID 2", "closest approach of the half before perihelion, au", 4, -1},
      {"dra_reduced", "\u0394RA \u00b1180", "RA difference the short way round, deg", 3, -1, -1, true},
      {"lam", "\u03bb\u2212\u03bb\u2609", "Sun-centred ecliptic longitude of the catalogue radiant, deg", 3, -1, -1, true},
      {"beta", "\u03b2", "ecliptic latitude of the catalogue radiant, deg", 3, -1, -1, true},
      {"lam_pred", "\u03bb\u2212\u03bb\u2609 pred", "Sun-centred ecliptic longitude of the predicted radiant, deg", 3, -1,
       -1, true},
      {"beta_pred", "\u03b2 pred", "ecliptic latitude of the predicted radiant, deg", 3, -1, -1, true},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

// The tooltip of a shower on the maps: lines of single values, then a small table.
std::string tip_layout() {
  return "{\"lines\":[[\"method and solution\",\"method\"],[\"separation, deg\",\"sep\"],[\"catalogue e\",\"e\"]],"
         "\"head\":[\"LS\",\"RA\",\"DEC\",\"Vg\"],"
         "\"rows\":[[\"catalogue\",[\"ls\",\"ra\",\"dec\",\"vg\"]],[\"predicted\",[\"ls_pred\",\"ra_pred\",\"dec_pred\","
         "\"vg_pred\"]],[\"deviation\",[\"dls\",\"dra\",\"ddec\",\"dvg\"]]]}";
}

std::string marks_json() {
  return "[{\"cls\":\"wrap\",\"text\":\"listed only because RA was compared across 0/360 deg; beside it the "
         "difference the short way round\"},"
         "{\"cls\":\"impossible\",\"text\":\"above 72 km/s: no orbit about the Sun has this geocentric speed\"},"
         "{\"cls\":\"impossible\",\"text\":\"above 72 km/s: no orbit about the Sun has this geocentric speed\"},"
         "{\"cls\":\"impossible\",\"text\":\"above 10: no meteoroid orbit has this eccentricity\"}]";
}

// What the script needs to draw the sky maps besides the rows: the method letters, the
// tolerances, the default separation beyond which a shower is drawn strong, the ecliptic
// for the equatorial map.
std::string sky_json(const radiants_run_info& info) {
  std::string s = "{\"letters\":" + json_string(std::string_view(info.letters.data(), info.letters.size())) +
                  ",\"tol\":{\"ls\":" + json_fixed(info.tol_ls, 6) + ",\"ra\":" + json_fixed(info.tol_ra, 6) +
                  ",\"dec\":" + json_fixed(info.tol_dec, 6) + ",\"vg\":" + json_fixed(info.tol_vg, 6) +
                  "},\"strong_sep\":" + json_fixed(std::max(info.tol_ra, info.tol_dec), 6) + ",\"ecliptic\":[";
  bool first = true;
  for (const sky_curve_point& p : ecliptic_in_equatorial(2.0)) {
    if (!first) s += ',';
    first = false;
    s += "[" + json_fixed(p.lon_deg, 2) + "," + json_fixed(p.lat_deg, 2) + "]";
  }
  s += "]}";
  return s;
}

std::vector<labelled_text> radiants_glossary() {
  return {
      {"Q, B, W, A, H, P",
       "The six methods that make the catalogue orbit meet the Earth's orbit and predict the radiant there. "
       "Q changes only the perihelion distance q; B changes q and e together, as little as it can in the (q, e) "
       "plane; W turns the orbit in its plane (only the argument of perihelion changes); A turns the orbit about its "
       "line of apsides (q, e and the perihelion direction stay); H slides the orbit along the ecliptic meridian of "
       "the point at the Earth's distance until that point lies in the ecliptic; P puts the meteoroid at the Earth at "
       "each closest approach and builds the orbit through it with the catalogue orbit's direction of motion."},
      {"Solution 1, 2",
       "Every method gives up to two solutions: 1 at the node the meteoroid reaches after perihelion (true anomaly "
       "0 to 180 deg), 2 at the node before perihelion. \"B1\" in the Method column is the B-method's solution 1."},
      {"D", "The change a method needed: |q - q'| (au) for Q, the distance in the (q, e) plane for B, the "
            "Southworth-Hawkins D-criterion between the catalogue orbit and the adjusted one for W, A, H and P. The "
            "prediction is the solution with the smallest D over all methods; 99.999 or more counts as no solution."},
      {"MOID 1, 2", "Closest approach of the half of the orbit after (1) and before (2) perihelion to the Earth's "
                    "orbit, au; empty when there is none within 100 au."},
      {"Sep", "The great-circle angle between the catalogue radiant and the predicted radiant (RA, DEC), deg: how far "
              "apart the two lie on the sky, whatever their RA difference near the poles."},
      {"\u0394LS, \u0394RA, \u0394DEC, \u0394Vg",
       "Predicted minus catalogue value. LS and RA are taken across 0/360 deg as the deviation list takes them: a "
       "value within 90 deg above 0 against one within 90 deg below 360 is compared the short way round; other pairs "
       "are compared as plain numbers."},
      {"Marks in the table",
       "A red value is out of tolerance (the deviation list lists it). A value with \u21bb beside it is listed only "
       "because of how 0/360 deg was crossed: the short-way difference beside it is within the tolerance. A value with "
       "\u26a0 no orbit about the Sun can have (Vg above 72 km/s, e above 10)."},
      {"Markers on the maps",
       "A ring is the catalogue radiant; the filled shape is the predicted radiant, its shape and colour telling the "
       "chosen method (legend); a line joins the two. Strong markers (full colour, dark outline, drawn on top) are the "
       "showers the \"strong\" choice selects; the others are faint. A grey ring alone is a shower no method "
       "found a solution for. Labels name the 15 shown showers whose radiants lie farthest apart. The maps show the "
       "showers the table's filter and search select."},
      {"Maps",
       "Sun-centred: ecliptic longitude minus the solar longitude (\u03bb \u2212 \u03bb\u2609) against ecliptic "
       "latitude \u03b2, the apex of the Earth's way (270 deg) in the middle, helion and antihelion marked. "
       "Equatorial: RA against DEC, the ecliptic dashed. Hammer-Aitoff is equal-area (a region's area on the map is "
       "proportional to its area on the sky); equirectangular draws longitude and latitude as straight axes. Longitude "
       "grows to the left, as seen from inside the sphere. The wheel zooms about the pointer, dragging pans, "
       "double-click or Reset restores the whole sky."},
  };
}

}  // namespace

csv_record radiants_csv_columns(const std::array<char, method_columns>& letters) {
  csv_record h;
  catalogue_header(h);
  for (const char* name : {"method", "solution", "ls_pred", "ra_pred", "dec_pred", "vg_pred", "d_pred", "dls", "dra",
                           "ddec", "dvg", "dra_reduced", "sep", "out_ls", "out_ra", "out_dec", "out_vg", "moid1",
                           "moid2"})
    h.text(name);
  method_columns_header(h, letters);
  return h;
}

void method_columns_header(csv_record& h, const std::array<char, method_columns>& letters) {
  for (const char letter : letters)
    for (int s = 1; s <= 2; ++s)
      for (const char* q : {"ls", "ra", "dec", "vg", "d"}) h.text(std::string(1, letter) + std::to_string(s) + "_" + q);
}

std::string radiants_csv_header(const std::array<char, method_columns>& letters) {
  return radiants_csv_columns(letters).str();
}

csv_record radiants_csv_values(const radiants_row& r) {
  csv_record c;
  catalogue_fields(c, r.line, r.shower, r.identity);
  if (r.has_prediction()) {
    c.text(std::string(1, r.method)).integer(r.solution);
    c.number(r.ls_pred).number(r.ra_pred).number(r.dec_pred).number(r.vg_pred).number(r.d_pred);
    c.number(r.dls).number(r.dra).number(r.ddec).number(r.dvg);
  } else {
    c.text("-").empty();
    for (int k = 0; k < 9; ++k) c.empty();
  }
  c.number_or_empty(ra_difference_reduced(r)).number_or_empty(radiant_separation(r));
  c.flag(r.out_ls).flag(r.out_ra).flag(r.out_dec).flag(r.out_vg);
  c.number_or_empty(r.moid1).number_or_empty(r.moid2);
  method_columns_fields(c, r.methods);
  return c;
}

void method_columns_fields(csv_record& c, const std::array<std::array<method_solution, 2>, method_columns>& methods) {
  for (const auto& pair : methods)
    for (const method_solution& m : pair) {
      if (m.exists) {
        c.number(m.ls).number(m.ra).number(m.dec).number(m.vg).number(m.d);
      } else {
        for (int k = 0; k < 5; ++k) c.empty();
      }
    }
}

std::string radiants_csv_record(const radiants_row& r) { return radiants_csv_values(r).str(); }

std::string radiants_html(const radiants_run_info& info, std::span<const radiants_row> rows) {
  // Counts.
  std::array<std::size_t, method_columns> chosen{};
  std::size_t none = 0, out_ls = 0, out_ra = 0, out_dec = 0, out_vg = 0, out_any = 0, wrap_only = 0, impossible = 0;
  const double strong_sep = std::max(info.tol_ra, info.tol_dec);
  std::size_t beyond_sep = 0;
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
    out_any += out_mask(r) != 0;
    const radiants_marks m = row_marks(r, info.tol_ra);
    wrap_only += m.ra_wrap_only;
    impossible += m.vg_impossible || m.vg_pred_impossible || m.e_impossible;
    const std::optional<double> sep = radiant_separation(r);
    beyond_sep += sep && *sep > strong_sep;
  }

  std::string body;
  body += "<section id=\"counts\"><h2>Chosen methods</h2><div class=\"count-tables\"><table class=\"counts\"><thead><tr>"
          "<th>method</th><th>showers</th></tr></thead><tbody>";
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
  body += "<table class=\"counts\"><thead><tr><th>position</th><th>showers</th></tr></thead><tbody>";
  body += "<tr><td>radiants more than " + escape_markup(tolerance_text(strong_sep, "deg")) +
          " apart</td><td id=\"beyond-sep\">" + std::to_string(beyond_sep) + "</td></tr>";
  body += "<tr><td>RA listed only across 0/360 \u21bb</td><td>" + std::to_string(wrap_only) + "</td></tr>";
  body += "<tr><td>a value no orbit can have \u26a0</td><td>" + std::to_string(impossible) +
          "</td></tr></tbody></table></div>";
  body += "</section>\n";

  // The maps, drawn by the script from the data.
  body += "<section id=\"maps\" class=\"figure-section\"><h2>Sky maps</h2><div class=\"controls map-controls\">"
          "<div class=\"switch\" role=\"group\" aria-label=\"map\"><button type=\"button\" data-frame=\"sun\" "
          "aria-pressed=\"true\">Sun-centred ecliptic</button><button type=\"button\" data-frame=\"eq\" "
          "aria-pressed=\"false\">Equatorial</button></div>"
          "<label>projection <select id=\"projection\"><option value=\"hammer\">Hammer-Aitoff (equal-area)</option>"
          "<option value=\"plate\">equirectangular</option></select></label>"
          "<label>colour <select id=\"colour-by\"><option value=\"method\">by method</option>"
          "<option value=\"vg\">by catalogue Vg</option><option value=\"sep\">by separation</option></select></label>"
          "<label>strong <select id=\"strong-by\"><option value=\"sep\">separation beyond</option>"
          "<option value=\"ls\">LS out of tolerance</option><option value=\"vg\">Vg out of tolerance</option>"
          "<option value=\"any\">any value out of tolerance</option></select></label>"
          "<label class=\"strong-sep\"><input type=\"number\" id=\"strong-sep\" min=\"0\" step=\"0.5\" value=\"" +
          json_fixed(strong_sep, 2) + "\" aria-label=\"separation beyond which a shower is strong, deg\"> deg</label>"
          "</div><figure class=\"figure\" id=\"fig-map\" data-figure=\"map\"></figure></section>\n";

  // Histograms.
  std::vector<double> dls, dra, ddec, dvg, sep;
  for (const radiants_row& r : rows) {
    if (!r.has_prediction()) continue;
    dls.push_back(r.dls);
    dra.push_back(r.dra);
    ddec.push_back(r.ddec);
    dvg.push_back(r.dvg);
    sep.push_back(*radiant_separation(r));
  }
  body += "<section id=\"deviations\"><h2>Deviations, predicted minus catalogue</h2><div class=\"charts\">";
  body += "<figure class=\"svg-figure\">" +
          magnitude_histogram(sep, strong_sep, "max(RA, DEC) tolerance", "separation (deg)", "hist-sep") + "</figure>";
  body += "<figure class=\"svg-figure\">" + deviation_histogram(dls, info.tol_ls, "\u0394LS (deg)", "hist-ls") + "</figure>";
  body += "<figure class=\"svg-figure\">" + deviation_histogram(dra, info.tol_ra, "\u0394RA (deg)", "hist-ra") + "</figure>";
  body += "<figure class=\"svg-figure\">" + deviation_histogram(ddec, info.tol_dec, "\u0394DEC (deg)", "hist-dec") +
          "</figure>";
  body += "<figure class=\"svg-figure\">" + deviation_histogram(dvg, info.tol_vg, "\u0394Vg (km/s)", "hist-vg") +
          "</figure>";
  body += "</div></section>\n";

  table_data data("radiants", radiants_columns());
  for (const radiants_row& r : rows) {
    const shower_record& s = r.shower;
    const bool p = r.has_prediction();
    const auto pred = [p](double v) { return p ? std::optional<double>(v) : std::nullopt; };
    const ecliptic_direction c = ecliptic_from_equatorial(s.ra, s.dec);
    const ecliptic_direction e = ecliptic_from_equatorial(r.ra_pred, r.dec_pred);
    std::vector<table_value> v{static_cast<long long>(r.line), static_cast<long long>(s.iau),
                               static_cast<long long>(s.adno)};
    append_identity(v, r.identity);
    const std::vector<table_value> rest{
        std::optional<double>(s.ls), std::optional<double>(s.ra), std::optional<double>(s.dec),
        std::optional<double>(s.vg), std::optional<double>(s.orbit[1]),
        p ? std::string(1, r.method) + std::to_string(r.solution) : "-", pred(r.ls_pred), pred(r.ra_pred),
        pred(r.dec_pred), pred(r.vg_pred), pred(r.d_pred), pred(r.dls), pred(r.dra), pred(r.ddec), pred(r.dvg),
        radiant_separation(r), r.moid1, r.moid2, ra_difference_reduced(r),
        std::optional<double>(sun_centred_longitude(c.lon_deg, s.ls)), std::optional<double>(c.lat_deg),
        pred(sun_centred_longitude(e.lon_deg, r.ls_pred)), pred(e.lat_deg)};
    v.insert(v.end(), rest.begin(), rest.end());
    data.add_row(v, out_mask(r), mark_mask(row_marks(r, info.tol_ra)));
  }
  data.add_member("tip", tip_layout());
  data.add_member("marks", marks_json());
  data.add_member("sky", sky_json(info));

  report_page page = run_page("Radiants", "Radiants: prediction against catalogue", info.catalogue_file,
                              info.catalogue_size, rows.size(), info.stop);
  page.settings.insert(page.settings.end(), {
                                                {"tolerance LS", tolerance_text(info.tol_ls, "deg")},
                                                {"tolerance RA", tolerance_text(info.tol_ra, "deg")},
                                                {"tolerance DEC", tolerance_text(info.tol_dec, "deg")},
                                                {"tolerance Vg", tolerance_text(info.tol_vg, "km/s")},
                                                {"date of the run", info.date},
                                                {"program", info.program},
                                            });
  page.sections = body;
  page.glossary = radiants_glossary();
  page.data_json = data.json();
  return html_page(page);
}

}  // namespace met::report
