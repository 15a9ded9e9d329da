#include "common/extra_request.hpp"

#include "common/run_stop.hpp"

namespace met {

std::vector<command_option> extra_options(std::string_view report_contents) {
  return {{"csv", 0, "FILE", "also write one CSV record per shower to FILE"},
          {"report", 0, "FILE", report_contents}};
}

extra_request requested_extras(const command_line& given, const command_interface& interface) {
  const auto file = [&](std::string_view name) {
    std::optional<std::string> v = given.value(name);
    if (v && v->empty()) {
      throw usage_error("option '--" + std::string(name) + "' needs a file name", usage_text(interface));
    }
    return v;
  };
  return {file("csv"), file("report")};
}

void add_extra_outputs(std::vector<textio::run_file>& outputs, const extra_request& request) {
  if (request.csv_file) outputs.push_back({std::string(CSV_ROLE), *request.csv_file});
  if (request.report_file) outputs.push_back({std::string(REPORT_ROLE), *request.report_file});
}

}  // namespace met
