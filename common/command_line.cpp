#include "common/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"
#include "project_version.hpp"

namespace met {

namespace {

// Values getopt_long returns for the options that have no short form, and for the two that
// every program has: above any character, so that they never meet a short option.
constexpr int first_long_only = 0x100;
constexpr int help_code = 0x1000;
constexpr int version_code = 0x1001;

// The option as the user typed it: "--name" without any "=value" ("--=x" whole), or "-c".
std::string typed_option(std::string_view argument, int short_code) {
  if (argument.starts_with("--")) {
    const std::size_t eq = argument.find('=');
    return std::string(eq == 2 ? argument : argument.substr(0, eq));
  }
  if (short_code > 0 && short_code < first_long_only) return std::string("-") + static_cast<char>(short_code);
  return std::string(argument);
}

// The option list of the usage and the help: one line per option, the help texts in one
// column.
std::string option_list(const command_interface& interface) {
  struct row {
    std::string left;
    std::string_view help;
  };
  std::vector<row> rows;
  for (const command_option& o : interface.options) {
    std::string left = o.short_name != 0 ? std::string("-") + o.short_name + ", " : std::string("    ");
    left += "--" + std::string(o.long_name);
    if (!o.value_name.empty()) left += " " + std::string(o.value_name);
    rows.push_back({left, o.help});
  }
  rows.push_back({"    --help", "show this help and exit"});
  rows.push_back({"    --version", "show the program's name and version and exit"});
  std::size_t width = 0;
  for (const row& r : rows) width = std::max(width, r.left.size());
  std::string text = "Options:\n";
  for (const row& r : rows) {
    text += "  " + r.left + std::string(width - r.left.size() + 2, ' ') + std::string(r.help) + "\n";
  }
  return text;
}

}  // namespace

bool takes_file(const command_option& o) { return o.value_name == "FILE"; }

bool command_line::has(std::string_view long_name) const {
  return std::any_of(options.begin(), options.end(), [&](const given_option& o) { return o.long_name == long_name; });
}

std::optional<std::string> command_line::value(std::string_view long_name) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->long_name == long_name) return it->value;
  }
  return std::nullopt;
}

std::string usage_text(const command_interface& interface) {
  std::string text = "Usage: " + std::string(interface.program) + " [options]";
  if (!interface.operands.empty()) text += " " + std::string(interface.operands);
  return text + "\n" + option_list(interface);
}

std::string help_text(const command_interface& interface) {
  std::string text = "Usage: " + std::string(interface.program) + " [options]";
  if (!interface.operands.empty()) text += " " + std::string(interface.operands);
  text += "\n";
  if (!interface.description.empty()) text += "\n" + std::string(interface.description);
  text += "\n" + option_list(interface);
  text += "Each option may be given once. --help and --version are answered as soon as they are\n"
          "read, and what follows them is not looked at.";
  if (std::any_of(interface.options.begin(), interface.options.end(), takes_file)) {
    text += " A FILE is never empty, and one whose\nname begins with '-' is written --option=-name or ./-name.";
  }
  text += "\n";
  if (!interface.epilogue.empty()) text += "\n" + std::string(interface.epilogue);
  return text;
}

std::string version_text(const command_interface& interface) {
  return std::string(interface.program) + " " + std::string(project_version) + "\n";
}

command_line parse_command_line(const command_interface& interface, std::span<const std::string> args) {
  auto reject = [&](const std::string& message) -> usage_error { return usage_error(message, usage_text(interface)); };

  // getopt_long wants a writable argv with a program name in front, and it reorders it:
  // hand it copies.
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.emplace_back(interface.program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The long options, and the short ones in getopt's notation. A leading '-' returns every
  // operand in place (code 1), whatever POSIXLY_CORRECT says; the ':' after it returns ':'
  // for a missing value and keeps getopt from printing its own messages.
  std::vector<std::string> long_names;
  long_names.reserve(interface.options.size());
  std::vector<option> longs;
  std::string shorts = "-:";
  for (std::size_t k = 0; k < interface.options.size(); ++k) {
    const command_option& o = interface.options[k];
    long_names.emplace_back(o.long_name);
    const int code =
        o.short_name != 0 ? static_cast<unsigned char>(o.short_name) : first_long_only + static_cast<int>(k);
    longs.push_back({long_names.back().c_str(), o.value_name.empty() ? no_argument : required_argument, nullptr, code});
    if (o.short_name != 0) {
      shorts += o.short_name;
      if (!o.value_name.empty()) shorts += ':';
    }
  }
  longs.push_back({"help", no_argument, nullptr, help_code});
  longs.push_back({"version", no_argument, nullptr, version_code});
  longs.push_back({nullptr, 0, nullptr, 0});

  // The option of a code that getopt_long returns (its short name, or first_long_only + k).
  const auto option_of = [&](int code) -> const command_option* {
    for (std::size_t k = 0; k < interface.options.size(); ++k) {
      const command_option& o = interface.options[k];
      const int own =
          o.short_name != 0 ? static_cast<unsigned char>(o.short_name) : first_long_only + static_cast<int>(k);
      if (own == code) return &o;
    }
    return nullptr;
  };

  command_line given;
  optind = 0;  // 0, not 1: glibc then starts afresh, forgetting any earlier scan
  opterr = 0;
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (code == -1) break;
    const std::string_view current = optind - 1 < argc ? argv[optind - 1] : "";
    if (code == 1) {
      given.operands.emplace_back(optarg);
    } else if (code == help_code || code == version_code) {
      given.wanted = code == help_code ? command_line::request::help : command_line::request::version;
      return given;
    } else if (code == ':') {
      // optopt is the code of the option whose value is missing, given short or long.
      const command_option* o = option_of(optopt);
      if (o == nullptr) {
        throw reject("option '" + textio::shown_text(typed_option(current, optopt)) + "' needs a value");
      }
      throw reject("option '--" + std::string(o->long_name) + "' " +
                   (takes_file(*o) ? "needs a file name" : "needs a value"));
    } else if (code == '?') {
      // optopt is the option's own code when a switch was given a value (--name=VALUE),
      // the character for an unknown short option, and 0 for an unknown or ambiguous long one.
      if (current.starts_with("--") && optopt != 0) {
        const command_option* o = option_of(optopt);
        const std::string name = o != nullptr ? "--" + std::string(o->long_name) : typed_option(current, optopt);
        throw reject("option '" + textio::shown_text(name) + "' takes no value");
      }
      if (!current.starts_with("--") && optopt != 0) {
        throw reject("unknown option '-" + textio::shown_text(std::string(1, static_cast<char>(optopt))) + "'");
      }
      throw reject("unknown option '" + textio::shown_text(typed_option(current, 0)) + "'");
    } else {
      const auto it = std::find_if(longs.begin(), longs.end(), [&](const option& o) { return o.val == code; });
      const std::size_t k = static_cast<std::size_t>(it - longs.begin());
      const std::string name = "--" + std::string(it->name);
      if (given.has(it->name)) throw reject("option '" + name + "' is given twice");
      if (k < interface.options.size() && takes_file(interface.options[k])) {
        // A value taken from the next argument is that argument whole.
        const bool separate = optind - 1 < argc && optarg == argv[static_cast<std::size_t>(optind - 1)];
        if (optarg[0] == '\0') throw reject("option '" + name + "' needs a file name");
        if (separate && optarg[0] == '-') {
          const std::string shown = textio::shown_text(optarg);
          throw reject("option '" + name + "' needs a file name, not '" + shown +
                       "' (a file whose name begins with '-' is written " + name + "=" + shown + " or ./" + shown + ")");
        }
      }
      given.options.push_back({it->name, optarg != nullptr ? std::string(optarg) : std::string()});
    }
  }
  // Whatever follows "--" is left over as operands.
  for (int k = optind; k < argc; ++k) given.operands.emplace_back(argv[k]);

  if (given.operands.size() < interface.min_operands) {
    throw reject("missing operand: " + std::string(interface.operands));
  }
  if (given.operands.size() > interface.max_operands) {
    throw reject("unexpected argument '" + textio::shown_text(given.operands[interface.max_operands]) + "'");
  }
  return given;
}

std::optional<command_line> take_command_line(const command_interface& interface, int argc,
                                              const char* const* argv) {
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  command_line given = parse_command_line(interface, args);
  switch (given.wanted) {
    case command_line::request::help:
      textio::write_stdout(help_text(interface));
      return std::nullopt;
    case command_line::request::version:
      textio::write_stdout(version_text(interface));
      return std::nullopt;
    case command_line::request::run:
      break;
  }
  return given;
}

}  // namespace met
