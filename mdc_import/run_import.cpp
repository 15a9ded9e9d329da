/*
 * Carries one import from the parsed command line to the exit status. The options are checked
 * first, then the list is read and converted wholly in memory, and only after that are the outputs
 * opened and written, so a bad option or an unsuitable list stops the run with existing output
 * files untouched. Problems that end the run travel as exceptions, while faults in single lines
 * are reported on standard error and show up in the return value.
 */
#include "mdc_import/run_import.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/program.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"
#include "mdc_import/list_layout.hpp"
#include "mdc_import/read_list.hpp"

namespace met::mdc {

namespace {

constexpr std::string_view description =
    "Reads LIST, the IAU Meteor Data Center's list of all meteor showers (one solution per\n"
    "line, fields separated by '|'), and writes a catalogue that radiants and elements read:\n"
    "one line \"IAU AdNo LS RA DEC Vg q e peri node inc LP\" for every solution whose nine\n"
    "values LaSun, Ra, De, Vg, q, e, peri, node and inc are all given, in the order of the\n"
    "list, each value as the list writes it. LP, the list's running number, tells apart the\n"
    "solutions that share IAU and AdNo. The catalogue goes to standard output, or to FILE.\n"
    "Lines beginning with ':' are comments; a line naming the columns (LP, IAUNo, AdNo, ...)\n"
    "is a heading, and the fields are then taken by those names. One summary line on\n"
    "standard error counts the solutions written and those left out, by reason.\n";

constexpr std::string_view epilogue =
    "Exit status:\n"
    "  0  every line of the list was read; solutions left out for a missing, uncertain or\n"
    "     unselected value are counted, not faults\n"
    "  2  a line with the wrong number of fields or a value that is not a number (each named\n"
    "     on standard error; the other lines are imported); LIST missing, unreadable or\n"
    "     without a line of the list; an output that cannot be written or would overwrite\n"
    "     LIST, the other output or standard output (nothing is then written); a bad\n"
    "     command line\n"
    "\n"
    "The IAU Meteor Data Center publishes the list: https://www.ta3.sk/IAUC22DB/MDC2007/\n";

// The file of a standard stream or of a name, when it is a regular file.
struct file_identity {
  // An inode number is unique only within its device, so both are compared; two names for one
  // file, or a stream redirected to it, then compare equal.
  dev_t dev;
  ino_t ino;
  bool operator==(const file_identity&) const = default;
};

// Gives nothing when the stat call failed or the target is a terminal, pipe or device, none of
// which can be the list overwritten in place.
std::optional<file_identity> identity(const struct stat& st, bool ok) {
  if (!ok || !S_ISREG(st.st_mode)) return std::nullopt;
  return file_identity{st.st_dev, st.st_ino};
}

// The catalogue on standard output must not land in the list (mdc-import list >> list).
void require_stdout_not(const std::string& list_name) {
  struct stat out {};
  struct stat in {};
  // The struct goes in by reference, so identity sees what fstat fills in while the arguments are
  // evaluated.
  const std::optional<file_identity> out_id = identity(out, ::fstat(STDOUT_FILENO, &out) == 0);
  const std::optional<file_identity> in_id = identity(in, ::stat(list_name.c_str(), &in) == 0);
  // Two empty optionals compare equal, so out_id must be tested first; otherwise output to a
  // terminal with a list that is no regular file would count as an overwrite.
  if (out_id && out_id == in_id) {
    throw file_fault(textio::shown_name(list_name) + ": the catalogue on standard output would overwrite the list");
  }
}

void to_stderr(const std::string& line) {
  std::fprintf(stderr, "mdc-import: %s\n", line.c_str());
}

}  // namespace

// The long option names are looked up again as strings in options_of and run_import, so a renamed
// option must change there too.
command_interface import_interface() {
  return command_interface{
      "mdc-import",
      "LIST",
      1,
      1,
      description,
      {
          {"output", 'o', "FILE", "write the catalogue to FILE instead of standard output"},
          {"accept-uncertain", 0, "", "take values in parentheses (uncertain or unpublished) as given"},
          {"derive-e", 0, "", "write a missing e as 1 - q/a where a is given (not Inf. or 999)"},
          {"status", 0, "S[,S...]", "keep only these status flags (1: the established showers)"},
          {"skipped", 0, "FILE", "write one line per solution left out: LP IAU AdNo Code and why"},
      },
      epilogue,
  };
}

import_options options_of(const command_line& given) {
  // Returns the exception instead of throwing it, so each throw stays visible at its place.
  auto reject = [](const std::string& message) { return usage_error(message, usage_text(import_interface())); };
  import_options options;
  options.accept_uncertain = given.has("accept-uncertain");
  options.derive_e = given.has("derive-e");
  if (const std::optional<std::string> list = given.value("status")) {
    // From here on the filter exists; without the option it stays unset and every status is kept.
    options.statuses.emplace();
    std::string_view rest = *list;
    for (;;) {
      const std::size_t comma = rest.find(',');
      // With no comma left, substr takes the whole rest. "-2, 0,1" gives -2, 0 and 1, while "1,"
      // leaves an empty last item, which plain_int32 refuses.
      const std::optional<std::int32_t> s = plain_int32(trimmed(rest.substr(0, comma)));
      if (!s) {
        throw reject("option '--status' needs status flags such as 1 or -2,0,1, not '" + textio::shown_text(*list) +
                     "'");
      }
      options.statuses->push_back(*s);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  for (const char* name : {"output", "skipped"}) {
    // An option that was not given is an empty optional and differs from an empty string, so only
    // an explicitly empty name is refused.
    if (given.value(name) == std::string()) throw reject(std::string("option '--") + name + "' needs a file name");
  }
  if (given.operands.at(0).empty()) throw reject("the list's file name is empty");
  return options;
}

int run_import(const command_line& given) {
  const import_options options = options_of(given);
  const std::string& list_name = given.operands.at(0);
  const std::string text = read_list(list_name);
  const import_result result = import_list(textio::shown_name(list_name), text, options);
  // Checked before the messages are printed, so a wrong file gives this one fault and not one for
  // each of its lines.
  if (!result.has_list_layout) {
    throw file_fault(textio::shown_name(list_name) + ": no line has the layout of the list of meteor showers (" +
                     std::to_string(positional_layout().fields) + " fields separated by '|')");
  }
  for (const std::string& message : result.messages) to_stderr(message);

  // Both outputs are opened together, each checked against the list, standard output and
  // the other, before either is emptied.
  const std::optional<std::string> catalogue_name = given.value("output");
  const std::optional<std::string> skipped_name = given.value("skipped");
  // Standard output receives the catalogue only when no output file is named, so only then can it
  // run into the list.
  if (!catalogue_name) require_stdout_not(list_name);
  std::vector<textio::run_file> outputs;
  if (catalogue_name) outputs.push_back({"the catalogue", *catalogue_name});
  if (skipped_name) outputs.push_back({"the list of solutions left out", *skipped_name});
  const textio::run_file inputs[] = {{"the list", list_name}};
  textio::run_outputs files(inputs, outputs);
  // The label is the lookup key and must match the one pushed above. Without --output there is no
  // such entry, and the null result sends the catalogue to standard output.
  if (textio::output_file* catalogue = files.find("the catalogue")) {
    catalogue->write(result.catalogue);
  } else {
    textio::write_stdout(result.catalogue);
  }
  if (textio::output_file* skipped = files.find("the list of solutions left out")) skipped->write(result.skipped);
  files.close_all();
  // Printed after the files are closed, so an exception while writing or closing leaves no summary
  // behind.
  to_stderr(summary_line(textio::shown_name(list_name), result));
  // Solutions left out as blank, uncertain or unselected do not count here, but a single faulty
  // line does, even though the catalogue has been written.
  return result.faults > 0 ? EXIT_FILE_FAULT : 0;
}

}  // namespace met::mdc
