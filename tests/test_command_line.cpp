// The shared command line: options and operands as given, the usage errors and their
// messages, --help and --version, and how run_guarded ends a run on a bad command line.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/command_line.hpp"
#include "common/program.hpp"
#include "common/run_stop.hpp"
#include "project_version.hpp"

namespace {

using met::command_interface;
using met::command_line;
using met::parse_command_line;

// A program with every kind of option: a short one with a value, long ones with and without
// a value, and one operand (at most two).
const command_interface tool{
    "tool",
    "LIST [MORE]",
    1,
    2,
    "Reads LIST and writes a table.\n",
    {
        {"output", 'o', "FILE", "write the table to FILE"},
        {"accept", 0, "", "take uncertain values"},
        {"status", 0, "S[,S...]", "keep only these flags"},
        {"verbose", 'v', "", "say more"},
    },
    "Exit status: 0 done, 2 a fault.\n",
};

// A command line as one line of text, for comparing: options as name=value, then operands.
std::string summary(const command_line& c) {
  // Options stand in the order the parser stored them, each closed by a blank, so a line without
  // options starts at the bar: "| list.csv". A switch and an option with an empty value look alike
  // here, both as "name=".
  std::string s;
  for (const auto& o : c.options) s += o.long_name + "=" + o.value + " ";
  s += "|";
  for (const auto& op : c.operands) s += " " + op;
  return s;
}

TEST(CommandLine, ReadsOptionsAndOperandsInAnyOrder) {
  struct row {
    std::vector<std::string> args;
    std::string expected;
  };
  const row rows[] = {
      {{"list.csv"}, "| list.csv"},
      {{"-o", "out.cat", "list.csv"}, "output=out.cat | list.csv"},
      {{"-oout.cat", "list.csv"}, "output=out.cat | list.csv"},
      {{"list.csv", "--output=out.cat"}, "output=out.cat | list.csv"},
      {{"list.csv", "--output", "out.cat"}, "output=out.cat | list.csv"},
      {{"--out", "a", "list.csv"}, "output=a | list.csv"},  // an unambiguous prefix
      {{"--status", "-2,1", "list.csv"}, "status=-2,1 | list.csv"},  // a value that begins with a dash
      {{"-v", "--accept", "a", "b"}, "verbose= accept= | a b"},
      {{"-vo", "x", "a"}, "verbose= output=x | a"},  // short switches run together
      {{"--", "-o"}, "| -o"},                        // after "--" everything is an operand
      {{"a", "--", "--accept"}, "| a --accept"},
      {{"-"}, "| -"},
      // A file whose name begins with '-', written so that it cannot be taken for an option.
      {{"--output=-x", "a"}, "output=-x | a"},
      {{"-o-x", "a"}, "output=-x | a"},
      {{"-o", "./-x", "a"}, "output=./-x | a"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.expected);
    const command_line c = parse_command_line(tool, r.args);
    EXPECT_EQ(c.wanted, command_line::request::run);
    EXPECT_EQ(summary(c), r.expected);
  }
}

TEST(CommandLine, OptionsAsGiven) {
  const command_line c = parse_command_line(tool, std::vector<std::string>{"-o", "a", "x", "--accept"});
  EXPECT_TRUE(c.has("output"));
  EXPECT_TRUE(c.has("accept"));
  EXPECT_FALSE(c.has("verbose"));
  EXPECT_EQ(c.value("output"), "a");
  EXPECT_EQ(c.value("status"), std::nullopt);
}

// GNU getopt stops at the first operand when this variable is set; the line below would then read
// as "| list.csv -o out.cat". The variable is removed again before the check, since it belongs to
// the whole process and later tests parse too.
TEST(CommandLine, OrderRulesDoNotDependOnTheEnvironment) {
  ::setenv("POSIXLY_CORRECT", "1", 1);
  const command_line c = parse_command_line(tool, std::vector<std::string>{"list.csv", "-o", "out.cat"});
  ::unsetenv("POSIXLY_CORRECT");
  EXPECT_EQ(summary(c), "output=out.cat | list.csv");
}

TEST(CommandLine, RejectsABadCommandLineWithOneLine) {
  struct row {
    std::vector<std::string> args;
    std::string message;
  };
  const row rows[] = {
      {{"--bogus", "a"}, "unknown option '--bogus'"},
      {{"--bogus=1", "a"}, "unknown option '--bogus'"},
      {{"-x", "a"}, "unknown option '-x'"},
      {{"-vx", "a"}, "unknown option '-x'"},
      // A known option is named by its long name however it was typed; a file option's
      // missing value is a missing file name.
      {{"a", "-o"}, "option '--output' needs a file name"},
      {{"a", "--output"}, "option '--output' needs a file name"},
      {{"a", "--out"}, "option '--output' needs a file name"},
      {{"a", "--status"}, "option '--status' needs a value"},
      {{"a", "--accept=yes"}, "option '--accept' takes no value"},
      {{"a", "--acc=yes"}, "option '--accept' takes no value"},
      {{"a", "--verbose=1"}, "option '--verbose' takes no value"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--ver", "a"}, "unknown option '--ver'"},  // ambiguous: --verbose or --version
      {{}, "missing operand: LIST [MORE]"},
      {{"-o", "x"}, "missing operand: LIST [MORE]"},
      {{"a", "b", "c"}, "unexpected argument 'c'"},
      {{"a", "--\x1b[31m"}, "unknown option '--\\x1b[31m'"},  // no control byte reaches the terminal
      {{"--=x", "a"}, "unknown option '--=x'"},
      // Each option once, whatever its spelling.
      {{"-o", "a", "x", "--output=b"}, "option '--output' is given twice"},
      {{"--accept", "x", "--acc"}, "option '--accept' is given twice"},
      {{"--status", "1", "--status", "0", "x"}, "option '--status' is given twice"},
      // A file name is never empty, and the next argument is not taken for one when it
      // begins with '-'.
      {{"-o", "", "a"}, "option '--output' needs a file name"},
      {{"--output=", "a"}, "option '--output' needs a file name"},
      {{"a", "-o", "--accept"},
       "option '--output' needs a file name, not '--accept' (a file whose name begins with '-' is written "
       "--output=--accept or ./--accept)"},
      {{"--output", "-", "a"},
       "option '--output' needs a file name, not '-' (a file whose name begins with '-' is written --output=- or ./-)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    try {
      parse_command_line(tool, r.args);
      ADD_FAILURE() << "accepted";
    } catch (const met::usage_error& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
      EXPECT_EQ(e.usage(), met::usage_text(tool));
    }
  }
}

TEST(CommandLine, HelpAndVersionWinOverTheRestOfTheLine) {
  EXPECT_EQ(parse_command_line(tool, std::vector<std::string>{"--help"}).wanted, command_line::request::help);
  EXPECT_EQ(parse_command_line(tool, std::vector<std::string>{"a", "b", "c", "--help"}).wanted,
            command_line::request::help);
  EXPECT_EQ(parse_command_line(tool, std::vector<std::string>{"--version", "--bogus"}).wanted,
            command_line::request::version);
  // Answered at once, as GNU tools do: nothing after them is judged, not even a repeat.
  EXPECT_EQ(parse_command_line(tool, std::vector<std::string>{"--help", "--help"}).wanted, command_line::request::help);
  EXPECT_EQ(parse_command_line(tool, std::vector<std::string>{"--version", "--output"}).wanted,
            command_line::request::version);
  // Once the line is judged bad before --help is reached, the fault stands.
  EXPECT_THROW(parse_command_line(tool, std::vector<std::string>{"--bogus", "--help"}), met::usage_error);
}

TEST(CommandLine, UsageHelpAndVersionTexts) {
  EXPECT_EQ(met::usage_text(tool),
            "Usage: tool [options] LIST [MORE]\n"
            "Options:\n"
            "  -o, --output FILE      write the table to FILE\n"
            "      --accept           take uncertain values\n"
            "      --status S[,S...]  keep only these flags\n"
            "  -v, --verbose          say more\n"
            "      --help             show this help and exit\n"
            "      --version          show the program's name and version and exit\n");
  const std::string help = met::help_text(tool);
  EXPECT_EQ(help.find("Usage: tool [options] LIST [MORE]\n\nReads LIST and writes a table.\n\nOptions:\n"), 0u);
  EXPECT_NE(help.find("  -o, --output FILE      write the table to FILE\n"), std::string::npos);
  EXPECT_NE(help.find("Each option may be given once. --help and --version are answered as soon as they are\n"
                      "read, and what follows them is not looked at. A FILE is never empty, and one whose\n"
                      "name begins with '-' is written --option=-name or ./-name.\n"),
            std::string::npos);
  EXPECT_EQ(help.substr(help.size() - 33), "\nExit status: 0 done, 2 a fault.\n");

  EXPECT_EQ(met::version_text(tool), "tool " + std::string(met::project_version) + "\n");
  // One version for the whole project, major.minor.patch.
  int major = -1, minor = -1, patch = -1;
  char rest = 0;
  EXPECT_EQ(std::sscanf(std::string(met::project_version).c_str(), "%d.%d.%d%c", &major, &minor, &patch, &rest), 3);
}

TEST(CommandLine, TakeAnswersHelpOnStandardOutput) {
  const char* help_argv[] = {"tool", "--help"};
  testing::internal::CaptureStdout();
  // The count includes the program's name in argv[0], which is not an operand. An empty result
  // tells the caller that the request has been answered and there is nothing left to run.
  const auto answered = met::take_command_line(tool, 2, help_argv);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), met::help_text(tool));
  EXPECT_FALSE(answered.has_value());

  const char* run_argv[] = {"tool", "-v", "list.csv"};
  testing::internal::CaptureStdout();
  const auto run = met::take_command_line(tool, 3, run_argv);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(summary(*run), "verbose= | list.csv");
}

TEST(CommandLine, RunGuardedEndsABadCommandLineWithStatus2) {
  const char* argv[] = {"tool", "--bogus"};
  bool ran = false;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The usage error leaves the lambda before ran is set, and run_guarded turns it into a status
  // instead of letting it reach the test.
  const int status = met::run_guarded("tool", [&] {
    met::take_command_line(tool, 2, argv);
    ran = true;
  });
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "tool: unknown option '--bogus'\n" + met::usage_text(tool));
}

// The other ways run_guarded ends a run: the memory running out, a resource the system
// refused or any other exception (one line each, status 2, never an abort), and a
// consistency check after which an output could not be completed (both told; status 2, as
// for any file fault).
TEST(CommandLine, RunGuardedEndsOnExhaustedMemoryAndOnAStopWithAWriteFault) {
  struct row {
    const char* what;
    std::function<void()> body;
    int status;
    std::string out, err;
  };
  const met::consistency_stop stop({"", "  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE)."});
  const row rows[] = {
      {"memory", [] { throw std::bad_alloc(); }, 2, "", "tool: not enough memory to go on\n"},
      {"no thread",
       [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); }, 2,
       "", "tool: the run could not go on: thread: Resource temporarily unavailable\n"},
      {"logic error", [] { throw std::logic_error("write after close:\x1b[2J"); }, 2, "",
       "tool: the run could not go on: write after close:\\x1b[2J\n"},
      {"not an exception", [] { throw 42; }, 2, "", "tool: the run could not go on: an exception of unknown type\n"},
      {"stop", [&] { met::end_at_stop(stop, [] {}); }, 1, "\n  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).\n", ""},
      {"stop and write fault",
       [&] { met::end_at_stop(stop, [] { throw met::file_fault("/dev/full: write failed: No space left on device"); }); },
       2, "\n  ERROR IN SUBROUTINE `RADIANT` (AV.NE.VE).\n", "tool: /dev/full: write failed: No space left on device\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = met::run_guarded("tool", r.body);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), r.err);
    EXPECT_EQ(status, r.status);
  }
}

// What the C++ runtime cannot hand to run_guarded as an exception ends in std::terminate (the
// memory too short for the exception object itself, an exception leaving a thread): one line
// and status 2 there too, not an abort.
TEST(CommandLineDeathTest, TerminateInsideAGuardedRunIsOneLineAndStatus2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(met::run_guarded("tool", [] { std::terminate(); }), testing::ExitedWithCode(2),
              "^tool: the run could not go on: an internal fault \\(std::terminate\\)\n$");
  EXPECT_EXIT(met::run_guarded("tool",
                               [] {
                                 std::thread t([] { throw std::runtime_error("lost in a thread"); });
                                 t.join();
                               }),
              testing::ExitedWithCode(2), "^tool: the run could not go on: lost in a thread\n$");
}

}  // namespace
