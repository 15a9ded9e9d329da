#include "common/extra_request.hpp"

#include "common/program.hpp"
#include "common/run_stop.hpp"

namespace met {

std::vector<command_option> extra_options(std::string_view report_contents) {
  return {{"csv", 0, "FILE", "also write one CSV record per shower to FILE"},
          {"report", 0, "FILE", report_contents},
          {"list", 0, "FILE", "name the showers by FILE, the published list (joined on IAU, AdNo, LP)"}};
}

command_interface program_interface(std::string_view program, std::string_view description,
                                    std::string_view report_contents, std::string_view parameter_file) {
  return {program,
          "",
          0,
          0,
          description,
          extra_options(report_contents),
          "Exit status: 0 complete run; 1 a consistency check ended the run (its message on standard\n"
          "output; the files keep what was written before it); 2 a fault in the files or in the\n"
          "command line, or the memory running out (one line on standard error).\n",
          {parameter_file}};
}

extra_request requested_extras(const command_line& given, const command_interface& interface) {
  const auto file = [&](std::string_view name) {
    std::optional<std::string> v = given.value(name);
    if (v && v->empty()) {
      throw usage_error("option '--" + std::string(name) + "' needs a file name", usage_text(interface));
    }
    return v;
  };
  return {file("csv"), file("report"), file("list")};
}

namespace {

std::vector<textio::run_file> with_list(std::vector<textio::run_file> inputs, const extra_request& extras) {
  if (extras.list_file) inputs.push_back({std::string(LIST_ROLE), *extras.list_file});
  return inputs;
}

std::vector<textio::run_file> with_extras(std::vector<textio::run_file> outputs, const extra_request& extras) {
  if (extras.csv_file) outputs.push_back({std::string(CSV_ROLE), *extras.csv_file});
  if (extras.report_file) outputs.push_back({std::string(REPORT_ROLE), *extras.report_file});
  return outputs;
}

}  // namespace

run_files::run_files(std::vector<textio::run_file> inputs, std::vector<textio::run_file> outputs,
                     const extra_request& extras)
    : all(with_list(std::move(inputs), extras), with_extras(std::move(outputs), extras)),
      table(all[0]),
      deviations(all[1]),
      csv(all.find(CSV_ROLE)),
      report(all.find(REPORT_ROLE)) {}

int run_catalogue_program(std::string_view program, std::string_view description, std::string_view report_contents,
                          std::string_view parameter_file, int argc, const char* const* argv,
                          const std::function<void(run_warnings&, const extra_request&)>& run) {
  // The two callables capture one or two references each, so that std::function keeps them
  // without taking memory before the guard is in place.
  const struct {
    std::string_view program, description, report_contents, parameter_file;
  } p{program, description, report_contents, parameter_file};
  return run_program(
      program, [&p] { return program_interface(p.program, p.description, p.report_contents, p.parameter_file); }, argc,
      argv, [&p, &run](const command_line& given, const command_interface& interface, run_warnings& warnings) {
        run(warnings, requested_extras(given, interface));
        return 0;
      });
}

}  // namespace met
