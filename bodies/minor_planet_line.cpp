// One line of the minor-planet format (contract in minor_planet_line.hpp).

#include "bodies/minor_planet_line.hpp"

#include "bodies/designation.hpp"
#include "common/calendar.hpp"

namespace met::bodies {

namespace {

constexpr column_field designation_field{1, 7, "packed designation"};
constexpr column_field epoch_field{21, 25, "epoch"};
constexpr column_field anomaly_field{27, 35, "mean anomaly"};
constexpr column_field peri_field{38, 46, "argument of perihelion"};
constexpr column_field node_field{49, 57, "node"};
constexpr column_field incl_field{60, 68, "inclination"};
constexpr column_field e_field{71, 79, "e"};
constexpr column_field a_field{93, 103, "a"};
constexpr column_field name_field{167, 194, "readable designation"};

constexpr blank_columns separators[] = {
    {8, 8, "the designation", "H"},
    {26, 26, "the epoch", "the mean anomaly"},
    {36, 37, "the mean anomaly", "the argument of perihelion"},
    {47, 48, "the argument of perihelion", "the node"},
    {58, 59, "the node", "the inclination"},
    {69, 70, "the inclination", "e"},
    {80, 80, "e", "the mean daily motion"},
    {92, 92, "the mean daily motion", "a"},
    {104, 104, "a", "the uncertainty"},
};

}  // namespace

line_reading read_minor_planet_line(std::string_view line) {
  if (std::optional<line_fault> f =
          layout_fault(line, a_field.last, "a minor-planet orbit needs columns 1-103 (up to a)", separators)) {
    return *f;
  }

  body_record body;
  body.format = orbit_format::minor_planet;
  const std::optional<std::string> designation = unpack_minor_planet(columns_of(line, designation_field));
  if (!designation) {
    return field_fault(designation_field, columns_of(line, designation_field), "a packed minor-planet designation");
  }
  body.designation = *designation;

  const std::optional<calendar_date> epoch = unpack_epoch(columns_of(line, epoch_field));
  if (!epoch) return field_fault(epoch_field, columns_of(line, epoch_field), "a packed date");
  body.epoch_jd = julian(epoch->year, epoch->month, epoch->day).jd;

  std::optional<line_fault> fault;
  const std::optional<double> anomaly = real_field(line, anomaly_field, fault);
  const std::optional<double> peri = real_field(line, peri_field, fault);
  const std::optional<double> node = real_field(line, node_field, fault);
  const std::optional<double> incl = real_field(line, incl_field, fault);
  const std::optional<double> e = real_field(line, e_field, fault);
  const std::optional<double> a = real_field(line, a_field, fault);
  if (fault) return *fault;

  body.mean_anomaly_deg = anomaly;
  body.semi_major_axis_au = a;
  body.orbit[el::q] = *a * (1.0 - *e);
  body.orbit[el::e] = *e;
  body.orbit[el::arg] = *peri;
  body.orbit[el::node] = *node;
  body.orbit[el::incl] = *incl;

  if (std::optional<line_fault> f = take_readable_name(line, name_field, "columns 1-7", body)) return *f;
  return body;
}

}  // namespace met::bodies
