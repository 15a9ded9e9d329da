#include "report/html.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "project_version.hpp"
#include "report/assets.hpp"
#include "report/markup.hpp"

namespace met::report {

namespace {

std::string settings_list(const std::vector<labelled_text>& items) {
  std::string s = "<dl class=\"settings\">";
  for (const auto& [label, value] : items)
    s += "<div><dt>" + escape_markup(label) + "</dt><dd>" + escape_markup(value) + "</dd></div>";
  s += "</dl>";
  return s;
}

std::string incomplete_notice(std::size_t showers_done, const std::vector<std::string>& message) {
  std::string s = "<div class=\"incomplete\" id=\"incomplete\" role=\"alert\"><strong>Incomplete run.</strong> "
                  "A consistency check ended the run; this report holds the " +
                  std::to_string(showers_done) + " shower" + (showers_done == 1 ? "" : "s") +
                  " before it. The check said:<pre>";
  for (const std::string& line : message) s += escape_markup(line) + "\n";
  s += "</pre></div>";
  return s;
}

// The filters, the search, the pager and the empty table that the script fills.
std::string showers_table_section(const report_page& page) {
  std::vector<labelled_text> filters = page.filters;
  if (filters.empty()) {
    filters.push_back({"out", "out of tolerance"});
    if (page.strong_filter) filters.push_back({"strong", "strong on the charts"});
  }
  std::string s = "<section id=\"showers\"><h2>" + escape_markup(page.table_title) +
                  "</h2><div class=\"table-controls controls\"><label>show <select id=\"show\"><option value=\"all\">" +
                  escape_markup(page.all_label) + "</option>";
  for (const auto& [value, label] : filters)
    s += "<option value=\"" + escape_markup(value) + "\">" + escape_markup(label) + "</option>";
  const std::string hint = escape_markup(page.find_hint);
  s += "</select></label> <label>find <input type=\"search\" id=\"find\" size=\"14\" placeholder=\"" + hint +
       "\" aria-label=\"" + escape_markup(page.find_label) + "\"></label> "
       "<span id=\"shown\"></span> <span class=\"pager\"><button type=\"button\" id=\"prev\">\u2039 previous</button> "
       "<span id=\"page\"></span> <button type=\"button\" id=\"next\">next \u203a</button></span></div>"
       "<p class=\"note print-only\" id=\"print-note\"></p>"
       "<div class=\"table-wrap\"><table id=\"table\"><thead></thead><tbody></tbody></table></div></section>\n";
  return s;
}

std::string glossary_section(const std::vector<labelled_text>& items) {
  std::string s = "<section id=\"glossary\"><h2>How to read this report</h2><dl class=\"glossary\">";
  for (const auto& [term, text] : items) s += "<dt>" + escape_markup(term) + "</dt><dd>" + escape_markup(text) + "</dd>";
  s += "</dl></section>\n";
  return s;
}

}  // namespace

std::string json_fixed(std::optional<double> v, int decimals) {
  if (!v) return "null";
  // JSON has no literal for NaN or an infinity, so these leave as quoted strings; printed bare
  // they would make the whole data block unparsable.
  if (std::isnan(*v)) return "\"NaN\"";
  if (std::isinf(*v)) return *v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // The largest double has 309 digits before the point, so 400 bytes also hold the sign, the
  // point, the terminator and up to 88 decimals.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

std::string tolerance_text(double v, std::string_view unit) {
  char buf[64];
  // "%g" keeps six significant digits and drops trailing zeros: 0.10 becomes "0.1", and 1234567
  // becomes "1.23457e+06".
  std::snprintf(buf, sizeof buf, "%g", v);
  return std::string(buf) + (unit.empty() ? "" : " ") + std::string(unit);
}

run_info run_info_now(std::string_view program, const std::string& catalogue_file, std::size_t catalogue_size,
                      const std::optional<std::string>& list_file) {
  run_info info;
  info.catalogue_file = catalogue_file;
  info.catalogue_size = catalogue_size;
  info.list_file = list_file;
  info.date = utc_timestamp();
  info.program = std::string(program) + " " + std::string(project_version);
  return info;
}

report_page run_page(std::string_view kind, std::string_view heading, const run_info& info, std::size_t showers,
                     std::size_t listed, const std::vector<labelled_text>& own_settings) {
  report_page page;
  page.title = std::string(kind) + " report: " + info.catalogue_file;
  page.heading = heading;
  page.catalogue_file = info.catalogue_file;
  page.showers = showers;
  page.stop = info.stop;
  page.settings = {
      {"catalogue", info.catalogue_file},
      {"showers in the catalogue", std::to_string(info.catalogue_size)},
      {"showers in this report", std::to_string(showers) + (info.stop ? " (incomplete run)" : "")},
  };
  if (info.list_file) {
    page.settings.push_back({"shower names from", *info.list_file + " (" + std::to_string(listed) + " of " +
                                                      std::to_string(showers) + " showers found there)"});
  }
  page.settings.insert(page.settings.end(), own_settings.begin(), own_settings.end());
  page.settings.push_back({"date of the run", info.date});
  page.settings.push_back({"program", info.program});
  return page;
}

std::string html_page(const report_page& page) {
  std::string body;
  body += "<header><h1>" + escape_markup(page.heading) + "</h1><p class=\"sub\">" + escape_markup(page.catalogue_file) +
          "</p></header>\n";
  if (page.stop) body += incomplete_notice(page.showers, *page.stop);
  body += "<section id=\"run\"><h2>Run</h2>" + settings_list(page.settings) + "</section>\n";
  body += page.sections;
  body += showers_table_section(page);
  body += glossary_section(page.glossary);
  body += "<div id=\"tip\" role=\"tooltip\" hidden></div>";

  std::string s;
  s.reserve(body.size() + page.data_json.size() + 96 * 1024);
  s += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
       "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       "<meta name=\"color-scheme\" content=\"light dark\">\n<title>";
  s += escape_markup(page.title);
  s += "</title>\n<style>\n";
  s += report_style();
  s += "</style>\n</head>\n<body>\n";
  s += body;
  s += "\n<script type=\"application/json\" id=\"report-data\">";
  s += page.data_json;
  s += "</script>\n<script>\n";
  s += report_script();
  s += "</script>\n</body>\n</html>\n";
  return s;
}

std::string utc_timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return buf;
}

}  // namespace met::report
