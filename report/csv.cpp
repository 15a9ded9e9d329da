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
  // At 17 digits the longest result, such as -1.7976931348623157e+308, takes 24 characters, so the
  // buffer cannot run out and the error code is not tested.
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  return std::string(buf, r.ptr);
}

csv_record& csv_record::text(std::string_view s) {
  values_.emplace_back(std::in_place_type<std::string>, s);
  return *this;
}

csv_record& csv_record::integer(std::int64_t v) {
  values_.emplace_back(std::in_place_type<std::int64_t>, v);
  return *this;
}

csv_record& csv_record::number(double v) {
  values_.emplace_back(std::in_place_type<double>, v);
  return *this;
}

csv_record& csv_record::flag(bool v) {
  values_.emplace_back(std::in_place_type<bool>, v);
  return *this;
}

csv_record& csv_record::empty() {
  values_.emplace_back();
  return *this;
}

csv_record& csv_record::number_or_empty(std::optional<double> v) { return v ? number(*v) : empty(); }

std::string csv_record::str() const {
  struct field_text {
    std::string& line;
    void operator()(std::monostate) const {}
    void operator()(std::int64_t v) const { line += std::to_string(v); }
    void operator()(double v) const { line += csv_number(v); }
    void operator()(bool v) const { line += v ? '1' : '0'; }
    void operator()(const std::string& s) const { line += csv_field(s); }
  };
  std::string line;
  for (std::size_t k = 0; k < values_.size(); ++k) {
    if (k > 0) line += ',';
    std::visit(field_text{line}, values_[k]);
  }
  return line + '\n';
}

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
