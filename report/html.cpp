/*
 * Builds the fixed pieces of a report page as strings and joins them into one document. A report
 * assembles its body from the list, notice and table helpers, then hands it to html_page with its
 * JSON. Of those three arguments html_page escapes only the title, so body and data must already
 * be fit for the page when they arrive.
 */
#include "report/html.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "report/assets.hpp"
#include "report/svg.hpp"

namespace met::report {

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

std::string settings_list(const std::vector<std::pair<std::string, std::string>>& items) {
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

std::string showers_table_section() {
  std::string body;
  body += "<section id=\"showers\"><h2>Showers</h2><div class=\"table-controls\"><label><input type=\"checkbox\" "
          "id=\"only-out\"> only showers out of tolerance</label> <label>IAU <input type=\"search\" id=\"find-iau\" "
          "size=\"6\" inputmode=\"numeric\"></label> <span id=\"shown\"></span> <span class=\"pager\"><button "
          "type=\"button\" id=\"prev\">\u2039 previous</button> <span id=\"page\"></span> <button type=\"button\" "
          "id=\"next\">next \u203a</button></span></div><div class=\"table-wrap\"><table id=\"table\"><thead>"
          "</thead><tbody></tbody></table></div></section>\n<div id=\"tip\" role=\"tooltip\" hidden></div>";
  return body;
}

std::string html_page(std::string_view title, std::string_view body, std::string_view data_json) {
  std::string s;
  // The extra 64 KiB is an allowance for frame, style sheet and script; a larger page still works,
  // at the cost of a reallocation.
  s.reserve(body.size() + data_json.size() + 64 * 1024);
  s += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
       "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  s += escape_markup(title);
  s += "</title>\n<style>\n";
  s += report_style();
  s += "</style>\n</head>\n<body>\n";
  s += body;
  s += "\n<script type=\"application/json\" id=\"report-data\">";
  // Goes in raw, because character references are not decoded inside a script element. Strings in
  // it must therefore come through json_string, which leaves no "<" that could start a closing
  // tag.
  s += data_json;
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
