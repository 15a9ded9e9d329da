#include "mdc_import/run_import.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "common/program.hpp"
#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"
#include "shower_list/list_layout.hpp"
#include "shower_list/list_showers.hpp"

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
    "is a heading, and the fields are then taken by those names. The outputs are written as\n"
    "the list is read. On standard error: the first 20 messages of each kind (faulty lines,\n"
    "e derived), the number of the others, and one summary line that counts the solutions\n"
    "written and those left out, by reason.\n";

constexpr std::string_view epilogue =
    "Exit status:\n"
    "  0  every line of the list was read; solutions left out for a missing, uncertain or\n"
    "     unselected value are counted, not faults\n"
    "  2  a line with the wrong number of fields, an LP, IAUNo or AdNo that is not an\n"
    "     integer, or a value that is not a number (named on standard error; the other lines\n"
    "     are imported); LIST missing, unreadable, over 64 MiB or without a line of the list;\n"
    "     an output that cannot be opened, or that is LIST, the other output or where the\n"
    "     catalogue goes on standard output (nothing is then written); an output that cannot\n"
    "     be written to the end; a bad command line; the memory running out\n"
    "\n"
    "The IAU Meteor Data Center publishes the list: https://www.ta3.sk/IAUC22DB/MDC2007/\n";

// At most this many messages of each kind are shown; the others are counted, so that a
// list of a million faulty lines neither floods the terminal nor fills the memory.
constexpr std::size_t MESSAGES_SHOWN = 20;

void to_stderr(const std::string& line) {
  std::fprintf(stderr, "mdc-import: %s\n", line.c_str());
}

// The import's outputs as the lines come: the catalogue and the list of solutions left out
// written at once, the messages on standard error, the first MESSAGES_SHOWN of each kind.
class import_outputs : public import_sink {
 public:
  import_outputs(textio::output_file& catalogue, textio::output_file* skipped)
      : catalogue_(catalogue), skipped_(skipped) {}

  void catalogue_line(std::string_view line) override { catalogue_.write(line); }
  void skipped_line(std::string_view line) override {
    if (skipped_) skipped_->write(line);
  }
  void message(message_kind kind, const std::string& text) override {
    if (given_[static_cast<std::size_t>(kind)]++ < MESSAGES_SHOWN) to_stderr(text);
  }

  // One line for each kind of message of which some were not shown.
  void count_unshown(const std::string& list_name) const {
    static constexpr std::array<std::array<std::string_view, 2>, message_kinds> what{{
        {"line with the wrong number of fields", "lines with the wrong number of fields"},
        {"value of LP, IAUNo or AdNo that is not a 32-bit integer",
         "values of LP, IAUNo or AdNo that are not a 32-bit integer"},
        {"value that is not a number", "values that are not a number"},
        {"note of an e derived from q and a", "notes of an e derived from q and a"},
    }};
    for (std::size_t k = 0; k < message_kinds; ++k) {
      if (given_[k] <= MESSAGES_SHOWN) continue;
      const std::size_t unshown = given_[k] - MESSAGES_SHOWN;
      to_stderr(list_name + ": " + std::to_string(unshown) + " more " + std::string(what[k][unshown == 1 ? 0 : 1]) +
                " not shown (only the first " + std::to_string(MESSAGES_SHOWN) + " of each kind are)");
    }
  }

 private:
  textio::output_file& catalogue_;
  textio::output_file* skipped_;
  std::array<std::size_t, message_kinds> given_{};
};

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

shower_list::list_rules options_of(const command_line& given) {
  auto reject = [](const std::string& message) { return usage_error(message, usage_text(import_interface())); };
  shower_list::list_rules rules;
  rules.accept_uncertain = given.has("accept-uncertain");
  rules.derive_e = given.has("derive-e");
  if (const std::optional<std::string> list = given.value("status")) {
    rules.statuses.emplace();
    std::string_view rest = *list;
    for (;;) {
      const std::size_t comma = rest.find(',');
      const std::optional<std::int32_t> s = shower_list::plain_int32(shower_list::trimmed(rest.substr(0, comma)));
      if (!s) {
        throw reject("option '--status' needs status flags such as 1 or -2,0,1, not '" + textio::shown_text(*list) +
                     "'");
      }
      rules.statuses->push_back(*s);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (given.operands.at(0).empty()) throw reject("the list's file name is empty");
  return rules;
}

int run_import(const command_line& given) {
  const shower_list::list_rules rules = options_of(given);
  const std::string& list_name = given.operands.at(0);
  const std::string shown_list = textio::shown_name(list_name);
  const std::string text = shower_list::read_list_text(list_name);

  // The outputs are opened together, each checked against the list, standard output and the
  // other, before any is emptied; then the lines are written as the list is read.
  const std::optional<std::string> catalogue_name = given.value("output");
  const std::optional<std::string> skipped_name = given.value("skipped");
  std::vector<textio::run_file> outputs;
  if (catalogue_name) outputs.push_back({"the catalogue", *catalogue_name});
  if (skipped_name) outputs.push_back({"the list of solutions left out", *skipped_name});
  const textio::run_file inputs[] = {{"the list", list_name}};
  textio::run_outputs files(inputs, outputs, catalogue_name ? "" : "the catalogue on standard output");
  textio::output_file standard_output = textio::output_file::standard_output();
  textio::output_file* catalogue = catalogue_name ? files.find("the catalogue") : &standard_output;

  import_outputs sink(*catalogue, files.find("the list of solutions left out"));
  const import_counts counts = import_list(shown_list, text, rules, sink);
  sink.count_unshown(shown_list);
  files.close_all();
  standard_output.close();
  to_stderr(summary_line(shown_list, counts));
  return counts.faults > 0 ? EXIT_FILE_FAULT : 0;
}

}  // namespace met::mdc
