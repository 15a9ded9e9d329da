// One line of the comet format (contract in comet_line.hpp).

#include "bodies/comet_line.hpp"

#include "bodies/designation.hpp"
#include "common/calendar.hpp"

namespace met::bodies {

namespace {

constexpr column_field designation_columns{1, 12, "designation"};
constexpr column_field year_field{15, 18, "perihelion year"};
constexpr column_field month_field{20, 21, "perihelion month"};
constexpr column_field day_field{23, 29, "perihelion day"};
constexpr column_field q_field{31, 39, "q"};
constexpr column_field e_field{42, 49, "e"};
constexpr column_field peri_field{52, 59, "argument of perihelion"};
constexpr column_field node_field{62, 69, "node"};
constexpr column_field incl_field{72, 79, "inclination"};
constexpr column_field epoch_field{82, 89, "epoch"};
constexpr column_field name_field{103, 158, "designation and name"};

// The blank columns between the fields read, with the fields on either side.
constexpr blank_columns separators[] = {
    {13, 14, "the designation", "the perihelion year"},
    {19, 19, "the year", "the month"},
    {22, 22, "the month", "the day"},
    {30, 30, "the perihelion day", "q"},
    {40, 41, "q", "e"},
    {50, 51, "e", "the argument of perihelion"},
    {60, 61, "the argument of perihelion", "the node"},
    {70, 71, "the node", "the inclination"},
    {80, 81, "the inclination", "the epoch"},
};

// The Julian date of a day with its fraction in a month (1-12), or nothing when the day
// is not in the month (below 1, or at or beyond the end of its last day).
std::optional<double> date_jd(std::int32_t year, std::int32_t month, double day) {
  if (month < 1 || month > 12 || !(day >= 1.0 && day < days_in_month(year, month) + 1.0)) return std::nullopt;
  return julian(year, month, day).jd;
}

}  // namespace

line_reading read_comet_line(std::string_view line) {
  if (std::optional<line_fault> f =
          layout_fault(line, incl_field.last, "a comet orbit needs columns 1-79 (up to the inclination)", separators)) {
    return *f;
  }

  body_record body;
  body.format = orbit_format::comet;
  const std::optional<std::string> designation = unpack_comet(columns_of(line, designation_columns));
  if (!designation)
    return field_fault(designation_columns, columns_of(line, designation_columns), "a packed comet designation");
  body.designation = *designation;

  std::optional<line_fault> fault;
  const std::optional<std::int32_t> year = whole_number(without_blanks(columns_of(line, year_field)));
  if (!year) return field_fault(year_field, columns_of(line, year_field), "a year");
  const std::optional<std::int32_t> month = whole_number(without_blanks(columns_of(line, month_field)));
  if (!month || *month < 1 || *month > 12)
    return field_fault(month_field, columns_of(line, month_field), "a month (1-12)");
  const std::optional<double> day = real_field(line, day_field, fault);
  if (fault) return *fault;
  const std::optional<double> perihelion = date_jd(*year, *month, *day);
  if (!perihelion) return field_fault(day_field, columns_of(line, day_field), "a day of the month");
  body.perihelion_jd = perihelion;

  const column_field element_fields[] = {q_field, e_field, peri_field, node_field, incl_field};
  constexpr std::size_t element_index[] = {el::q, el::e, el::arg, el::node, el::incl};
  for (std::size_t k = 0; k < 5; ++k) {
    const std::optional<double> v = real_field(line, element_fields[k], fault);
    if (fault) return *fault;
    body.orbit[element_index[k]] = *v;
  }

  const std::string_view epoch = without_blanks(columns_of(line, epoch_field));
  if (!epoch.empty()) {
    const bool digits = epoch.size() == 8 && epoch.find_first_not_of("0123456789") == std::string_view::npos;
    const std::optional<std::int32_t> ymd = digits ? whole_number(epoch) : std::nullopt;
    const std::optional<double> jd = ymd ? date_jd(*ymd / 10000, *ymd / 100 % 100, *ymd % 100) : std::nullopt;
    if (!jd) return field_fault(epoch_field, columns_of(line, epoch_field), "a date YYYYMMDD");
    body.epoch_jd = jd;
  }

  if (std::optional<line_fault> f = take_readable_name(line, name_field, "columns 1-12", body)) return *f;
  return body;
}

}  // namespace met::bodies
