#include "parents/run_parents.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bodies/orbit_file.hpp"
#include "common/extra_request.hpp"
#include "common/ordered_pipeline.hpp"
#include "common/program.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"
#include "parents/body_outcome.hpp"
#include "parents/inputs.hpp"
#include "parents/parents_report.hpp"
#include "project_version.hpp"
#include "report/html.hpp"

namespace met::parents {

namespace {

constexpr std::string_view PROGRAM = "parents";

constexpr std::string_view description =
    "Reads the orbits of comets and asteroids from ORBITS (files in the Minor Planet Center's\n"
    "one-line comet format as CometEls.txt, its minor-planet format as NEA.txt or MPCORB.DAT,\n"
    "or a plain list of one body per line: a name, then q e peri node incl; the format of each\n"
    "file is told from its content). For every body whose orbit comes within --max-moid of the\n"
    "Earth's orbit it predicts, for each of the orbit's two nodes, the shower the body would\n"
    "give: the radiant (LS, RA, DEC, Vg) of the six methods of the radiants program (Q, B, W,\n"
    "A, H, P) and of the solution that needed the smallest change, the Q- and B-methods taking\n"
    "the Earth when it stands at the node's heliocentric longitude. With --list or\n"
    "--catalogue it sets every body's orbit beside every known shower's and names the showers\n"
    "within --max-d as candidates, ranked per shower among all bodies. A table of one line per\n"
    "body and node goes to standard output; the messages of the inputs and a summary line go\n"
    "to standard error.\n";

constexpr std::string_view epilogue =
    "Exit status:\n"
    "  0  every line of the orbit files (and of the list) was read; bodies with impossible\n"
    "     elements (q <= 0, e < 0, angles out of range) are named and skipped, bodies whose\n"
    "     prediction a consistency check ended keep their rows with its message\n"
    "  2  a line that is not an orbit of its file's format, or a faulty line of the list\n"
    "     (named on standard error; the other lines are computed); an input missing,\n"
    "     unreadable, over 64 MiB or in no format; an output that cannot be opened or that\n"
    "     clashes with an input, another output or standard output (nothing is then written);\n"
    "     an output that cannot be written to the end; a bad command line\n";

void to_stderr(const std::string& text) { write_error_line(PROGRAM, text); }

void to_stderr(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) to_stderr(line);
}

// A number of the command line: a decimal number or "inf", not negative.
double limit_value(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = text.empty() ? std::nan("") : std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || std::isnan(v) || v < 0 || errno == ERANGE) {
    throw usage_error("option '--" + option + "' needs a number not below 0 (or inf), not '" +
                          textio::shown_text(text) + "'",
                      usage_text(parents_interface()));
  }
  return v;
}

// The known showers asked for, their messages shown at once.
std::optional<shower_inputs> read_showers(const parents_settings& settings) {
  std::optional<shower_inputs> in;
  if (settings.list_file) in = read_list_showers(*settings.list_file);
  if (settings.catalogue_file) in = read_catalogue_showers(*settings.catalogue_file);
  if (in) to_stderr(in->messages);
  return in;
}

// The run's outputs, opened together: the CSV files, then the report.
struct parents_files {
  parents_files(const parents_settings& settings)
      : all(inputs_of(settings), outputs_of(settings), "the table on standard output"),
        csv(all.find("the CSV file of the bodies")),
        matches(all.find("the CSV file of the candidates")),
        report(all.find(REPORT_ROLE)) {}

  static std::vector<textio::run_file> inputs_of(const parents_settings& settings) {
    std::vector<textio::run_file> inputs;
    for (const std::string& f : settings.orbit_files) inputs.push_back({"an orbit file", f});
    if (settings.list_file) inputs.push_back({"the list", *settings.list_file});
    if (settings.catalogue_file) inputs.push_back({"the catalogue", *settings.catalogue_file});
    return inputs;
  }
  static std::vector<textio::run_file> outputs_of(const parents_settings& settings) {
    std::vector<textio::run_file> outputs;
    if (settings.csv_file) outputs.push_back({"the CSV file of the bodies", *settings.csv_file});
    if (settings.matches_file) outputs.push_back({"the CSV file of the candidates", *settings.matches_file});
    if (settings.report_file) outputs.push_back({std::string(REPORT_ROLE), *settings.report_file});
    return outputs;
  }

  textio::run_outputs all;
  textio::output_file* csv;
  textio::output_file* matches;
  textio::output_file* report;
};

// What the run counts for its summary.
struct run_counts {
  std::size_t predicted = 0;
  std::size_t beyond_moid = 0;
  std::size_t stopped = 0;
  std::size_t candidates = 0;
};

std::string summary(const parents_settings& settings, const orbit_inputs& in, const std::optional<shower_inputs>& showers,
                    const run_counts& n) {
  std::string s = textio::counted(in.bodies.size(), "body", "bodies") + " read from " +
                  textio::counted(settings.orbit_files.size(), "file", "files") + ": " +
                  textio::counted(n.predicted, "predicted", "predicted");
  if (settings.max_moid_au != std::numeric_limits<double>::infinity()) {
    s += ", " + std::to_string(n.beyond_moid) + " never within " + textio::shortest_real(settings.max_moid_au) +
         " au of the Earth's orbit";
  }
  s += ", " + std::to_string(n.stopped) + " ended by a consistency check";
  if (in.skipped) s += "; " + textio::counted(in.skipped, "body", "bodies") + " with impossible elements skipped";
  if (in.faults) s += "; " + textio::counted(in.faults, "line", "lines") + " of the orbit files not read";
  if (showers) {
    if (showers->faults) s += "; " + textio::counted(showers->faults, "faulty line", "faulty lines") + " of the list";
    s += "; " + textio::counted(n.candidates, "candidate", "candidates") + " among " +
         textio::counted(showers->showers.records.size(), "shower", "showers");
  }
  return s;
}

}  // namespace

command_interface parents_interface() {
  return command_interface{
      "parents",
      "ORBITS...",
      1,
      std::numeric_limits<std::size_t>::max(),
      description,
      {
          {"format", 0, "NAME", "comet, minor-planet or plain: the format of every orbit file"},
          {"max-moid", 0, "AU", "skip bodies whose orbit never comes this close to the Earth's (0.2; inf: none)"},
          {"list", 0, "FILE", "match against the published list of all meteor showers (as mdc-import reads it)"},
          {"catalogue", 0, "FILE", "match against a catalogue in the format of radiants and elements"},
          {"max-d", 0, "D", "largest D of a candidate (0.25)"},
          {"criterion", 0, "NAME", "sh (Southworth-Hawkins, the default), d (Drummond) or h (Jopek): ranks"},
          {"csv", 0, "FILE", "write one CSV record per body and node to FILE"},
          {"matches", 0, "FILE", "write one CSV record per candidate to FILE"},
          {"report", 0, "FILE", "write a self-contained HTML report (sky map, table) to FILE"},
      },
      epilogue,
  };
}

parents_settings settings_from(const command_line& given) {
  const auto reject = [](const std::string& message) { return usage_error(message, usage_text(parents_interface())); };
  parents_settings s;
  s.orbit_files = given.operands;
  for (const std::string& f : s.orbit_files)
    if (f.empty()) throw reject("an orbit file's name is empty");
  if (const std::optional<std::string> f = given.value("format")) {
    s.format = bodies::format_by_name(*f);
    if (!s.format) throw reject("option '--format' needs comet, minor-planet or plain, not '" + textio::shown_text(*f) + "'");
  }
  if (const std::optional<std::string> v = given.value("max-moid")) s.max_moid_au = limit_value("max-moid", *v);
  if (const std::optional<std::string> v = given.value("max-d")) s.match.max_d = limit_value("max-d", *v);
  if (const std::optional<std::string> c = given.value("criterion")) {
    const std::optional<criterion> by = criterion_by_name(*c);
    if (!by) throw reject("option '--criterion' needs sh, d or h, not '" + textio::shown_text(*c) + "'");
    s.match.ranked_by = *by;
  }
  const auto file = [&](std::string_view name) {
    std::optional<std::string> v = given.value(name);
    if (v && v->empty()) throw reject("option '--" + std::string(name) + "' needs a file name");
    return v;
  };
  s.list_file = file("list");
  s.catalogue_file = file("catalogue");
  if (s.list_file && s.catalogue_file) throw reject("options '--list' and '--catalogue' exclude each other");
  s.csv_file = file("csv");
  s.matches_file = file("matches");
  s.report_file = file("report");
  if (s.matches_file && !s.list_file && !s.catalogue_file) {
    throw reject("option '--matches' needs the showers to match against: '--list' or '--catalogue'");
  }
  return s;
}

int run_parents(const parents_settings& settings) {
  const orbit_inputs in = read_orbit_files(settings.orbit_files, settings.format);
  to_stderr(in.messages);
  const std::optional<shower_inputs> shower_in = read_showers(settings);
  const known_showers* showers = shower_in ? &shower_in->showers : nullptr;
  parents_files files(settings);

  const earth_window win = year_2000_window();
  body_settings bs;
  bs.win = &win;
  bs.showers = showers;
  bs.max_moid_au = settings.max_moid_au;
  bs.match = settings.match;
  bs.csv = files.csv != nullptr;

  textio::write_stdout(body_table_header(settings.match.ranked_by));
  if (files.csv) files.csv->write(bodies_csv_header());

  const std::size_t count = in.bodies.size();
  std::vector<std::vector<shower_match>> matches(count);
  std::vector<report_row> report_rows_kept;  // two compact rows per body, when a report is asked for
  run_counts n;
  const auto compute = [&](std::size_t k) { return compute_body(in.bodies[k], bs); };
  const auto take = [&](std::size_t k, body_outcome o) {
    if (o.beyond_moid) {
      ++n.beyond_moid;
      return;
    }
    ++n.predicted;
    if (o.stop) ++n.stopped;
    textio::write_stdout(o.table);
    if (files.csv) files.csv->write(o.csv);
    n.candidates += o.matches.size();
    if (files.report)
      for (report_row& r : report_rows(k, o)) report_rows_kept.push_back(std::move(r));
    matches[k] = std::move(o.matches);
  };

  unsigned threads = settings.threads != 0 ? settings.threads : usable_cpus();
  if (count < threads) threads = static_cast<unsigned>(count);
  if (threads <= 1) {
    for (std::size_t k = 0; k < count; ++k) take(k, compute(k));
  } else {
    ordered_pipeline<body_outcome> pipeline(count, compute, threads, threads * std::size_t{32});
    for (std::size_t k = 0; k < count; ++k) take(k, pipeline.take(k));
  }

  if (showers) {
    rank_matches(matches, showers->records.size(), settings.match.ranked_by);
    if (files.matches) {
      files.matches->write(matches_csv_header());
      for (std::size_t k = 0; k < count; ++k)
        for (const shower_match& m : matches[k]) files.matches->write(match_csv_record(in.bodies[k], m, *showers));
    }
  }
  // The report, once the ranks are known.
  if (files.report) {
    parents_run_info info;
    info.orbit_files = settings.orbit_files;
    if (showers) {
      info.showers_file = showers->file;
      info.from_list = showers->from_list;
      info.showers = showers->records.size();
    }
    info.max_moid_au = settings.max_moid_au;
    info.match = settings.match;
    info.bodies_read = in.bodies.size();
    info.predicted = n.predicted;
    info.beyond_moid = n.beyond_moid;
    info.skipped = in.skipped;
    info.stopped = n.stopped;
    info.lines_not_read = in.faults;
    info.candidates = n.candidates;
    info.date = report::utc_timestamp();
    info.program = std::string(PROGRAM) + " " + std::string(project_version);
    files.report->write(parents_html(info, in.bodies, report_rows_kept, matches, showers));
  }
  files.all.close_all();
  to_stderr(summary(settings, in, shower_in, n));
  return in.faults != 0 || (shower_in && shower_in->faults != 0) ? EXIT_FILE_FAULT : 0;
}

}  // namespace met::parents
