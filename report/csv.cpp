#include "report/csv.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace met::report {

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_number(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  return std::string(buf, r.ptr);
}

void csv_record::separate() {
  if (!first_) line_ += ',';
  first_ = false;
}

csv_record& csv_record::text(std::string_view s) {
  separate();
  line_ += csv_field(s);
  return *this;
}

csv_record& csv_record::integer(std::int64_t v) {
  separate();
  line_ += std::to_string(v);
  return *this;
}

csv_record& csv_record::number(double v) {
  separate();
  line_ += csv_number(v);
  return *this;
}

csv_record& csv_record::flag(bool v) {
  separate();
  line_ += v ? '1' : '0';
  return *this;
}

csv_record& csv_record::empty() {
  separate();
  return *this;
}

csv_record& csv_record::number_or_empty(std::optional<double> v) { return v ? number(*v) : empty(); }

std::string csv_record::str() const { return line_ + '\n'; }

void catalogue_header(csv_record& h) {
  for (const char* name : {"line", "iau", "adno", "code", "name", "status", "parent", "ls", "ra", "dec", "vg", "q", "e",
                           "peri", "node", "incl", "lp"})
    h.text(name);
}

void catalogue_fields(csv_record& c, std::int32_t line, const shower_record& s, const shower_identity& id) {
  c.integer(line).integer(s.iau).integer(s.adno);
  c.text(id.code).text(id.name).text(id.status).text(id.parent);
  c.number(s.ls).number(s.ra).number(s.dec).number(s.vg);
  for (const double v : s.orbit) c.number(v);
  c.integer(s.trailing_int);
}

}  // namespace met::report
