// The three programs end to end on bad and unusual input, command lines and output files
// that cannot be written, one row per case, each run in a scratch directory under a time
// limit. A row states the exit status, what standard error and standard output hold, and
// which files exist afterwards with what content; every input is checked to be byte for byte
// as it was. Output files of an earlier run are laid down before every run, so a row also
// shows which of them a failed run leaves untouched.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using met::test_support::count_lines;
using met::test_support::program;
using met::test_support::program_name;
using met::test_support::read_file;
using met::test_support::run_result;
using met::test_support::scratch_dir;
using met::test_support::write_file;

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Where standard output goes: a file of its own, the end of an earlier run's log (>>), a
// full device, or nowhere (closed).
enum class standard_output { file, appended, dev_full, closed };

const std::string EARLIER_LOG = "log of an earlier run\n";

// ulimit -v, the limit of the virtual memory, cannot hold a program built with a sanitizer,
// which reserves terabytes of address space at its start.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// Runs a program in dir as the shared helper does (nothing on standard input, killed after
// two minutes, standard error to a file beside dir), with the arguments and launcher given
// and standard output sent as mode says, or as redirect says when it is given (">>name", "|").
run_result run_with_stdout(program prog, const fs::path& dir, standard_output mode,
                           const std::vector<std::string>& args = {}, const std::string& launcher = "",
                           const std::string& own_redirect = "", const std::string& stderr_redirect = "") {
  std::string redirect = own_redirect;  // empty: the helper's own file
  if (mode == standard_output::appended) {
    const fs::path out = met::test_support::stdout_file(dir);
    write_file(out, EARLIER_LOG);
    redirect = ">>" + met::test_support::shell_quoted(out.string());
  }
  if (mode == standard_output::dev_full) redirect = ">/dev/full";
  if (mode == standard_output::closed) redirect = ">&-";
  return met::test_support::run_executable(met::test_support::executable(prog), dir, args, launcher, redirect, 120,
                                           stderr_redirect);
}

// ---------------------------------------------------------------------------------------
// Inputs.

// A parameter file of 16 lines: a comment "Line n is a comment" before each value.
std::string parameter_file(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) {
    text += "Line " + std::to_string(2 * k + 1) + " is a comment\n" + values[k] + "\n";
  }
  return text;
}

// catalogue, table, deviations, then the tolerances (and for radiants the log switch). The
// elements tolerances are wide, so that its deviation list stays empty.
const std::vector<std::string> ELEMENTS_VALUES = {"showers.cat", "out.tab", "out.dev", "1000", "1000", "1000", "1000", "1000"};
const std::vector<std::string> RADIANTS_VALUES = {"showers.cat", "out.tab", "out.dev", "5", "5", "5", "3", "0"};

std::string elements_parameters() { return parameter_file(ELEMENTS_VALUES); }
std::string radiants_parameters() { return parameter_file(RADIANTS_VALUES); }

std::string with_value(std::vector<std::string> values, std::size_t index, const std::string& value) {
  values[index] = value;
  return parameter_file(values);
}

// The first `lines` lines of a text.
std::string first_lines(const std::string& text, std::size_t lines) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < lines; ++k) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

const std::string GEMINIDS = "4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n";
// Orbits of two parents in the plain format of the parents program.
const std::string PLAIN_ORBITS =
    "\"(3200) Phaethon\" 0.1402224 0.8897185 322.30651 265.09557 22.31264\n"
    "\"1P/Halley\" 0.57179 0.967982 112.3617 59.4631 162.1654\n";
const std::string LEONIDS = "13 2 235 153.6 22.1 70.26 0.984 0.904 172.4 235 162.1 0\n";
const std::string SOUTHERN = "7 1 182.3 10 -35 25 0.739 0.926 63.2 359.8 24.3 0\n";
const std::string QUADRANTIDS = "10 1 283.2 230.2 49.2 41.2 0.98 0.685 172.5 283.2 72.0 0\n";
// Never within 100 au of the Earth: radiants passes over it quickly.
const std::string FAR_AWAY = "902 2 100.0 50.0 10.0 20.0 1e300 0.5 100.0 200.0 10.0 0\n";
// Solar longitudes far beyond one turn and a speed far beyond any meteor.
const std::string EXTREMES =
    "905 5 1e300 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"
    "906 6 1e15 112.9 32.3 1e300 0.141 0.898 324.2 261.6 23.5 0\n"
    "907 7 261.6 112.9 32.3 1e300 0.141 0.898 324.2 261.6 23.5 0\n";

// elements: the header and the lines of the showers above (checked in the elements tests).
const std::string ELEMENTS_HEADER =
    "ser.No. IAU AdNo   q        e       arg.     node       i\n"
    "-----------------------------------------------------------\n";
const std::string GEMINIDS_REBUILT = "                0.13414  0.89931  325.506  260.890   24.144\n\n";
const std::string LEONIDS_REBUILT = "                0.97668  0.88383  166.788  233.558  161.831\n\n";
const std::string GEMINIDS_LINES = "    1     4  1  0.14100  0.89800  324.200  261.600   23.500\n" + GEMINIDS_REBUILT;
const std::string LEONIDS_2_LINES = "    2    13  2  0.98400  0.90400  172.400  235.000  162.100\n" + LEONIDS_REBUILT;
const std::string SOUTHERN_2_LINES =
    "    2     7  1  0.73900  0.92600   63.200  359.800   24.300\n"
    "                0.73870  0.92611   63.166    0.426   24.299\n\n";

const std::string RADIANTS_TABLE_HEADER =
    "ser.No. IAU AdNo  LS       RA      DEC      Vg   method\n"
    "-------------------------------------------------------\n";

// A solution of the published list (its first line, padding shortened), the catalogue line
// mdc-import makes of it, and one with an uncertain Vg, which it leaves out.
const std::string LIST_LINE =
    "1|1|0|CAP|alpha Capricornids | annual |1|128.9|306.6|-8.2|0.54|0.26|22.2|2.618|0.602| 0.77 |266.67|128.9|7.68|36|"
    "0|0|169P| | |ref\n";
const std::string LIST_CATALOGUE_LINE = "1 0 128.9 306.6 -8.2 22.2 0.602 0.77 266.67 128.9 7.68 1\n";
const std::string LIST_UNCERTAIN =
    "2|1|1|CAP|alpha Capricornids | annual |1|122.3|306.7|-9.3|0.91|0.25|(23.4)| |0.55|0.768|273.3|122.3|7.7|269|0|0|"
    "169P| |R |ref\n";
const std::string LIST_SKIPPED_LINE = "2 1 1 CAP uncertain=Vg\n";

// Lays down list.csv, the list of an mdc-import row.
std::function<void(const fs::path&)> list_file(const std::string& text) {
  return [text](const fs::path& dir) { write_file(dir / "list.csv", text); };
}

// Lays down orbits.txt, the orbit file of a parents row (and list.csv when given).
std::function<void(const fs::path&)> orbit_file(const std::string& text, const std::string& list = "") {
  return [text, list](const fs::path& dir) {
    write_file(dir / "orbits.txt", text);
    if (!list.empty()) write_file(dir / "list.csv", list);
  };
}

// Lines of an example orbit file (counted from 1), each with its line feed.
std::string example_lines(const std::string& file, std::initializer_list<int> numbers) {
  std::istringstream in(read_file(fs::path(MET_SOURCE_DIR) / "examples/parents" / file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  std::string text;
  for (const int n : numbers) text += lines.at(static_cast<std::size_t>(n - 1));
  return text;
}

// The line of an example orbit file with one span of columns (1-based) replaced.
std::string example_line_with(const std::string& file, int number, std::size_t column, const std::string& text) {
  std::string line = example_lines(file, {number});
  line.replace(column - 1, text.size(), text);
  return line;
}

// Halley's comet and a body whose e is below 0, in the plain format of parents.
const std::string PLAIN_HALLEY = "\"1P/Halley\" 0.57179 0.967982 112.3617 59.4631 162.1654\n";
const std::string PLAIN_IMPOSSIBLE = "neg 0.5 -0.3 100 50 10\n";

// An elements catalogue whose second shower stops the run at a consistency check (the
// meteoroid's orbit comes out near-parabolic at perihelion), and a radiants catalogue whose
// second shower does (q = 0).
const std::string ELEMENTS_STOP =
    GEMINIDS + "99 0 200 287.13256809586602 -22.504961383946284 12.335783944623955 1 1 0 20 0 0\n" + LEONIDS;
const std::string RADIANTS_STOP = GEMINIDS + "9 11 261.6 112.9 32.3 34.6 0 0.898 324.2 261.6 23.5 0\n";

const std::string CLOSING = " Program successfully terminated.\n";
const std::string OLD = "output of an earlier run\n";

// ---------------------------------------------------------------------------------------
// What a row expects of a file afterwards.

struct file_expectation {
  enum class kind { absent, old, text, lines, dangling_link };
  std::string name;
  kind state = kind::absent;
  std::string text;       // the whole content (text) or a line it must hold (lines)
  std::size_t lines = 0;  // number of lines (lines)
};

file_expectation absent(const std::string& name) { return {name, file_expectation::kind::absent, "", 0}; }
// Still holds what the earlier run left.
file_expectation old(const std::string& name) { return {name, file_expectation::kind::old, OLD, 0}; }
file_expectation equals(const std::string& name, const std::string& text) {
  return {name, file_expectation::kind::text, text, 0};
}
file_expectation line_count(const std::string& name, std::size_t lines, const std::string& holding = "") {
  return {name, file_expectation::kind::lines, holding, lines};
}
// A symbolic link that still leads nowhere.
file_expectation dangling_link(const std::string& name) { return {name, file_expectation::kind::dangling_link, "", 0}; }

// The same run written plainly: another parameter file or catalogue (nullopt: the row's own).
struct plain_run {
  plain_run() = default;
  // Rows give a catalogue alone, as a string or a literal.
  plain_run(std::string catalogue_text) : catalogue(std::move(catalogue_text)) {}
  plain_run(const char* catalogue_text) : catalogue(catalogue_text) {}
  std::optional<std::string> parameters;
  std::optional<std::string> catalogue;
};

plain_run plain_parameters(std::string parameters) {
  plain_run p;
  p.parameters = std::move(parameters);
  return p;
}

// README's example of a decimal comma (section Warnings): the two catalogue lines it shows and
// what it says the program writes for each, its text as it stands (a message broken over
// lines of the page is joined with blanks). Empty strings when README no longer holds them,
// which fails the rows that use them.
struct readme_comma_example {
  std::string shifting_line;                   // a comma in every real: read with warnings
  std::vector<std::string> shifting_messages;  // the lines of the code block that follows it
  std::string ls_line;                         // a comma in LS alone: a fault
  std::string ls_message;
};

readme_comma_example readme_decimal_comma_example() {
  const std::string readme = read_file(fs::path(MET_SOURCE_DIR) / "README.md");
  readme_comma_example ex;
  const auto between = [&](const std::string& before, const std::string& after, std::size_t from) -> std::pair<std::string, std::size_t> {
    const std::size_t a = readme.find(before, from);
    if (a == std::string::npos) return {"", std::string::npos};
    const std::size_t b = readme.find(after, a + before.size());
    if (b == std::string::npos) return {"", std::string::npos};
    return {readme.substr(a + before.size(), b - a - before.size()), b};
  };
  const auto [shifting, at] = between("line `1 1 122,3 306,7", "`", 0);
  if (at == std::string::npos) return ex;
  ex.shifting_line = "1 1 122,3 306,7" + shifting + "\n";
  const auto [block, block_end] = between("```\n", "```", at);
  if (block_end == std::string::npos) return ex;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) ex.shifting_messages.push_back(line + "\n");
  const auto [ls, ls_at] = between("while `", "`", block_end);
  if (ls_at == std::string::npos) return ex;
  ex.ls_line = ls + "\n";
  auto [message, message_end] = between("ends the run with status 2: `", "`", ls_at);
  std::replace(message.begin(), message.end(), '\n', ' ');
  ex.ls_message = message + "\n";
  return ex;
}

struct bad_input {
  std::string name;
  program prog;
  std::optional<std::string> parameters = std::nullopt;  // nullopt: no parameter file
  std::optional<std::string> catalogue = std::nullopt;   // showers.cat; nullopt: none
  std::function<void(const fs::path&)> prepare = {};     // more setup after the earlier run's files
  int status;
  std::vector<std::string> err_has = {};  // one piece of each line on standard error, in order; none: it stays empty
  long out_lines = 0;                // lines on standard output; -1: not counted
  std::vector<file_expectation> files = {};
  // The same run written plainly, which must give the same outputs and standard output; its
  // standard error may only lack lines (the warnings of what is not plain).
  std::optional<plain_run> same_as = std::nullopt;
  standard_output stdout_mode = standard_output::file;
  bool needs_unprivileged = false;  // a permission fault, which the superuser does not get
  std::vector<std::string> args = {};  // the command line
  std::string stdout_to = "";          // standard output sent elsewhere: ">>name" onto a file of the row, "|" a pipe
  std::string launcher = "";           // before the program, in its shell ("ulimit -v 200000 &&")
  std::string stderr_to = "";          // standard error sent elsewhere: ">>name" onto a file of the row
};

void make_dir(const fs::path& dir, const std::string& name) {
  fs::remove(dir / name);
  fs::create_directories(dir / name);
}

std::vector<bad_input> rows() {
  using P = program;
  const std::vector<file_expectation> ele_untouched = {old("out.tab"), old("out.dev")};
  const std::vector<file_expectation> rad_untouched = {old("out.tab"), old("out.dev"), old("debug.d")};
  const std::vector<file_expectation> rad_kept_but_log = {old("out.tab"), old("out.dev")};
  const std::string big_number(1 << 20, '7');
  const std::string binary = GEMINIDS + std::string("\x00\x01\xfe\xff 2 3\n", 9);

  std::string geminids_eleven = GEMINIDS;
  geminids_eleven.resize(geminids_eleven.rfind(' '));  // without its trailing integer
  // Twenty warnings shown, then their number.
  std::vector<std::string> many_warnings;
  for (int line = 1; line <= 20; ++line) {
    many_warnings.push_back("showers.cat: line " + std::to_string(line) + ": 1 value after the record was ignored\n");
  }
  many_warnings.push_back("radiants: 25 warnings in all; only 20 are shown\n");

  // Two million lines of one field after a solution: the first 20 faults, their number, the
  // summary.
  std::vector<std::string> two_million_faults;
  for (int line = 2; line <= 21; ++line) {
    two_million_faults.push_back("list.csv: line " + std::to_string(line) + ": 1 field where the list has 26\n");
  }
  two_million_faults.push_back(
      "list.csv: 1999980 more lines with the wrong number of fields not shown (only the first 20 of each kind are)\n");
  two_million_faults.push_back(
      "list.csv: 2000001 lines read, 1 solution written, 2000000 left out (0 missing value, 0 uncertain value, 0 "
      "status, 2000000 unreadable)\n");
  // A record that runs on into the next line, then 25 lines with a value after the record.
  std::vector<std::string> run_on_first = {
      "showers.cat: line 1: fewer than 12 values: the record took the first values of line 2, and the 11 values left "
      "there were ignored\n"};
  for (int line = 3; line <= 22; ++line) {
    run_on_first.push_back("showers.cat: line " + std::to_string(line) + ": 1 value after the record was ignored\n");
  }
  run_on_first.push_back("radiants: 26 warnings in all; only 21 are shown\n");

  // Records the list does not name: the first twenty warned of, then their number.
  std::vector<std::string> not_in_list;
  for (int record = 1; record <= 20; ++record) {
    not_in_list.push_back("radiants: showers.cat: record " + std::to_string(record) +
                          " (IAU 902, AdNo 2, LP 0) is not in the list list.csv: no solution there has its IAU, AdNo and LP\n");
  }
  not_in_list.push_back("radiants: 23 warnings in all; only 20 are shown\n");

  const readme_comma_example readme_comma = readme_decimal_comma_example();

  std::string geminids_long = GEMINIDS;
  geminids_long.pop_back();
  geminids_long += repeated(" 9", 300000) + "\n";  // 600 kB of values past the twelfth

  return {
      // ---- Parameter files.
      {"ElementsParameterFileMissing", P::elements, std::nullopt, GEMINIDS, {}, 2,
       {"inparams.ele: cannot open: No such file or directory"}, 0, {absent("inparams.ele"), old("out.tab"), old("out.dev")}},
      {"RadiantsParameterFileMissing", P::radiants, std::nullopt, GEMINIDS, {}, 2,
       {"inparams.rad: cannot open: No such file or directory"}, 0, {absent("inparams.rad"), old("out.tab"), old("out.dev"), old("debug.d")}},
      {"ElementsParameterFileEmpty", P::elements, "", GEMINIDS, {}, 2,
       {"inparams.ele: end of file (the file is empty): item 1 of 1 not read"}, 0, ele_untouched},
      {"RadiantsParameterFileShort", P::radiants, first_lines(radiants_parameters(), 10), GEMINIDS, {}, 2,
       {"inparams.rad: end of file after line 10: item 1 of 1 not read"}, 0, rad_untouched},
      // The read of the comment takes the next line, and every later value is read from the
      // line above it, until a comment's first word meets the first tolerance: the fault is
      // named where it begins.
      {"ElementsBlankCommentLine", P::elements,
       [] {
         std::string p = elements_parameters();
         p.replace(p.find("Line 3 is a comment"), 19, "   ");
         return p;
       }(),
       GEMINIDS, {}, 2,
       {"inparams.ele: line 3: a line is missing or empty here (a comment must hold at least one word), so the lines "
        "after it were read out of place\n"},
       0, {old("out.tab"), old("out.dev"), absent("Line")}},
      // A blank line more, between two lines, is passed over and the file reads as it should.
      {"RadiantsBlankLineBetweenLines", P::radiants,
       [] {
         std::string p = radiants_parameters();
         return p.insert(p.find("Line 3 is a comment"), "\n");
       }(),
       GEMINIDS, {}, 0,
       {"inparams.rad: line 3: an empty line was passed over, and every value after it was read from one line "
        "further down\n"},
       2, {}, plain_parameters(radiants_parameters())},
      // An opening apostrophe with no mate: the comment runs to the end of the file. The fault
      // is named where the quote opens.
      {"RadiantsCommentStartingWithQuote", P::radiants,
       "'Tis the parameter file" + radiants_parameters().substr(radiants_parameters().find('\n')), GEMINIDS, {}, 2,
       {"inparams.rad: line 1: the quote opened here is never closed (the file ends after line 16)\n"}, 0,
       rad_untouched},
      {"ElementsParameterFileShort", P::elements, first_lines(elements_parameters(), 12), GEMINIDS, {}, 2,
       {"inparams.ele: end of file after line 12: item 1 of 1 not read\n"}, 0, ele_untouched},
      // Read as the free-format rules have it, and warned of.
      {"RadiantsToleranceWithADecimalComma", P::radiants, with_value(RADIANTS_VALUES, 3, "5,5 degrees"), GEMINIDS, {}, 0,
       {"inparams.rad: line 8: \"5,5\" is read as 5; a decimal comma must be written as a point\n"}, 2, {},
       plain_parameters(radiants_parameters())},
      {"ElementsTableNameWithASlash", P::elements, with_value(ELEMENTS_VALUES, 1, "out/b.tab"), GEMINIDS, {}, 0,
       {"inparams.ele: line 4: \"out/b.tab\" is read as the name \"out\"; a name with a slash must be written between "
        "apostrophes\n"},
       1, {equals("out", ELEMENTS_HEADER + GEMINIDS_LINES), old("out.tab")},
       plain_parameters(with_value(ELEMENTS_VALUES, 1, "out"))},
      {"ElementsToleranceThatIsText", P::elements, with_value(ELEMENTS_VALUES, 4, "five"), GEMINIDS, {}, 2,
       {"inparams.ele: line 10: item 1: bad value \"five\" (expected a real number)"}, 0, ele_untouched},
      {"RadiantsSwitchThatIsAFraction", P::radiants, with_value(RADIANTS_VALUES, 7, "1.0"), GEMINIDS, {}, 2,
       {"inparams.rad: line 16: item 1: bad value \"1.0\" (expected an integer)"}, 0, rad_untouched},
      {"ElementsQuotedNamesWithBlanksAndSlashes", P::elements,
       parameter_file({"'my data/the showers.cat'", "\"my data/table, first.tab\"", "'my data/it''s;dev.dev'", "1000",
                       "1000", "1000", "1000", "1000"}),
       std::nullopt,
       [](const fs::path& dir) {
         make_dir(dir, "my data");
         write_file(dir / "my data" / "the showers.cat", GEMINIDS);
       },
       0, {}, 1,
       {equals("my data/table, first.tab", ELEMENTS_HEADER + GEMINIDS_LINES), equals("my data/it's;dev.dev", ""),
        old("out.tab"), old("out.dev"), absent("my")}},
      // Names are used whole, never cut to 24 characters.
      {"RadiantsNamesLongerThan24Characters", P::radiants,
       parameter_file({"the_shower_catalogue_of_this_run.cat", "a_result_table_name_longer_than_24_characters.tab",
                       "a_deviation_list_name_longer_than_24_characters.dev", "5", "5", "5", "3", "0"}),
       std::nullopt, [](const fs::path& dir) { write_file(dir / "the_shower_catalogue_of_this_run.cat", GEMINIDS); }, 0,
       {}, 2,
       {line_count("a_result_table_name_longer_than_24_characters.tab", 5,
                   "    1     4  1  261.600  112.900   32.300  34.600"),
        equals("a_deviation_list_name_longer_than_24_characters.dev", ""), absent("a_result_table_name_long"),
        absent("a_deviation_list_name_lo"), old("out.tab")},
       std::nullopt},

      // ---- Catalogues that are refused: nothing is written.
      // Outputs that do not exist yet are not created either.
      {"RadiantsCatalogueMissing", P::radiants,
       parameter_file({"showers.cat", "new.tab", "new.dev", "5", "5", "5", "3", "1"}), std::nullopt, {}, 2,
       {"showers.cat: cannot open: No such file or directory\n"}, 0,
       {absent("showers.cat"), absent("new.tab"), absent("new.dev"), old("debug.d")}},
      // A device that never ends is refused at the size limit, quickly and without using up
      // the memory.
      {"RadiantsCatalogueThatNeverEnds", P::radiants, with_value(RADIANTS_VALUES, 0, "'/dev/zero'"), std::nullopt, {}, 2,
       {"/dev/zero: too large: an input file may hold at most 64 MiB\n"}, 0, rad_untouched},
      {"ElementsCatalogueMissing", P::elements, elements_parameters(), std::nullopt, {}, 2,
       {"showers.cat: cannot open: No such file or directory"}, 0, {absent("showers.cat"), old("out.tab"), old("out.dev")}},
      {"ElementsCatalogueIsADirectory", P::elements, elements_parameters(), std::nullopt,
       [](const fs::path& dir) { make_dir(dir, "showers.cat"); }, 2, {"showers.cat: cannot read: Is a directory"}, 0,
       ele_untouched},
      {"ElementsCatalogueHeaderLine", P::elements, elements_parameters(),
       "IAU AdNo LS RA DEC Vg q e arg node i flag\n" + GEMINIDS, {}, 2,
       {"showers.cat: line 1: item 1: bad value \"IAU\" (expected an integer)"}, 0, ele_untouched},
      {"ElementsCatalogueFractionInAnIntegerField", P::elements,
       parameter_file({"showers.cat", "new.tab", "new.dev", "1", "1", "1", "1", "1"}),
       "4 1.5 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n", {}, 2,
       {"showers.cat: line 1: item 2: bad value \"1.5\" (expected an integer)\n"}, 0,
       {absent("new.tab"), absent("new.dev"), old("out.tab"), old("out.dev")}},
      {"RadiantsCatalogueFractionInAnIntegerField", P::radiants, with_value(RADIANTS_VALUES, 7, "1"),
       GEMINIDS + "13 2.0 235 153.6 22.1 70.26 0.984 0.904 172.4 235 162.1 0\n", {}, 2,
       {"showers.cat: line 2: item 2: bad value \"2.0\" (expected an integer)"}, 0, rad_untouched},
      {"ElementsCatalogueNan", P::elements, elements_parameters(), GEMINIDS + "13 2 nan 153.6 22.1 70.26 0 0 0 0 0 0\n",
       {}, 2, {"showers.cat: line 2: item 3: bad value \"nan\" (expected a real number)"}, 0, ele_untouched},
      {"ElementsCatalogueInfinity", P::elements, elements_parameters(), "13 2 235 -inf 22.1 70.26 0 0 0 0 0 0\n", {}, 2,
       {"showers.cat: line 1: item 4: bad value \"-inf\" (expected a real number)"}, 0, ele_untouched},
      {"RadiantsCatalogueHexNumber", P::radiants, radiants_parameters(), "13 2 235 153.6 22.1 0x1p3 0 0 0 0 0 0\n", {}, 2,
       {"showers.cat: line 1: item 6: bad value \"0x1p3\" (expected a real number)"}, 0, rad_untouched},
      // Without its closing mark the quote would run to the end of the file; it is a bad
      // value where it begins, and the records after it are not silently dropped.
      {"ElementsCatalogueUnterminatedQuote", P::elements, elements_parameters(),
       GEMINIDS + "13 2 '235 153.6 22.1 70.26 0.984 0.904 172.4 235 162.1 0\n" + SOUTHERN, {}, 2,
       {"showers.cat: line 2: item 3: bad value \"'235 153.6 22.1 70.26 0.984 0.904 172.4 ...\" (expected a real "
        "number)"},
       0, ele_untouched},
      {"ElementsCatalogueBinaryBytes", P::elements, elements_parameters(), binary, {}, 2,
       {"showers.cat: line 2: item 1: bad value \"\\x00\\x01\\xfe\\xff\" (expected an integer)"}, 0, ele_untouched},
      // A number of a million digits: the message shows its first 40.
      {"RadiantsCatalogueVeryLongNumber", P::radiants, radiants_parameters(), big_number + " 1 2 3\n", {}, 2,
       {"showers.cat: line 1: item 1: bad value \"" + big_number.substr(0, 40) + "...\" (expected an integer)"}, 0,
       rad_untouched},

      // ---- Catalogues that are accepted, with the records they give.
      {"ElementsCatalogueDExponents", P::elements, elements_parameters(),
       "4 1 2.616D2 1.129d2 3.23D+1 34.6 1.41d-1 8.98D-01 324.2 261.6 23.5 0\n", {}, 0, {}, 1,
       {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES), equals("out.dev", "")}},
      {"RadiantsCatalogueDExponents", P::radiants, radiants_parameters(),
       "4 1 2.616D2 1.129d2 3.23D+1 34.6 1.41d-1 8.98D-01 324.2 261.6 23.5 0\n", {}, 0, {}, 2,
       {line_count("out.tab", 5), old("debug.d")}, GEMINIDS},
      {"ElementsCatalogueRepeats", P::elements, elements_parameters(),
       "2*4 261.6 112.9 32.3 34.6 0.141 0.898 324.2 2*261.6 0\n", {}, 0, {}, 1,
       {equals("out.tab",
               ELEMENTS_HEADER + "    1     4  4  0.14100  0.89800  324.200  261.600  261.600\n" + GEMINIDS_REBUILT)}},
      {"RadiantsCatalogueRepeats", P::radiants, radiants_parameters(), "4 1 261.6 112.9 32.3 34.6 0.141 0.898 2*261.6 23.5 0\n",
       {}, 0, {}, 2, {line_count("out.tab", 5)}, "4 1 261.6 112.9 32.3 34.6 0.141 0.898 261.6 261.6 23.5 0\n"},
      // A slash leaves the rest of the record at zero and ends its line.
      {"ElementsCatalogueSlash", P::elements, elements_parameters(),
       "4 1 261.6 112.9 32.3 34.6 0.141 / 0.898 324.2\n" + LEONIDS, {}, 0,
       {"showers.cat: line 1: a slash ended the record after 7 of 12 values; the other fields are 0, and 2 values "
        "after the slash were ignored\n"},
       1,
       {equals("out.tab", ELEMENTS_HEADER + "    1     4  1  0.14100  0.00000    0.000    0.000    0.000\n" +
                              GEMINIDS_REBUILT + LEONIDS_2_LINES)}},
      // Null values (two commas, r*) leave fields at zero, and a perihelion distance of 0 is
      // no orbit.
      {"ElementsCatalogueCommasAndNullValues", P::elements, elements_parameters(),
       "4,1,261.6,112.9,32.3,34.6,,0.898,,261.6,23.5,0\n13 2 235 153.6 22.1 70.26 3* 235 162.1 0\n", {}, 0,
       {"showers.cat: line 1: q = 0 au is not above 0; the record is used as it stands\n",
        "showers.cat: line 2: q = 0 au is not above 0; the record is used as it stands\n"},
       1,
       {equals("out.tab", ELEMENTS_HEADER + "    1     4  1  0.00000  0.89800    0.000  261.600   23.500\n" +
                              GEMINIDS_REBUILT + "    2    13  2  0.00000  0.00000    0.000  235.000  162.100\n" +
                              LEONIDS_REBUILT)}},
      // An 11-value line takes the first value of the next line as its twelfth and skips the
      // rest of it: that shower is lost, later ones read normally.
      {"ElementsCatalogueElevenValues", P::elements, elements_parameters(), geminids_eleven + "\n" + LEONIDS + SOUTHERN,
       {}, 0,
       {"showers.cat: line 1: fewer than 12 values: the record took the first values of line 2, and the 11 values "
        "left there were ignored\n"},
       1, {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES + SOUTHERN_2_LINES)}},
      // Every line of eleven values: half the showers are lost; one warning says how many
      // records were read that way.
      {"RadiantsCatalogueElevenValuesOnEveryLine", P::radiants, radiants_parameters(),
       repeated(geminids_eleven + "\n", 4), {}, 0,
       {"showers.cat: line 1: fewer than 12 values: the record took the first values of line 2, and the 10 values "
        "left there were ignored (2 records were read this way)\n"},
       3, {}, repeated(geminids_eleven + " 4\n", 2)},
      // Values after the twelfth: a thirteenth, a second record, decimal commas.
      {"ElementsCatalogueThirteenValues", P::elements, elements_parameters(), geminids_eleven + " 0 13\n" + LEONIDS, {}, 0,
       {"showers.cat: line 1: 1 value after the record was ignored\n"}, 1, {}, GEMINIDS + LEONIDS},
      {"RadiantsCatalogueTwoRecordsOnALine", P::radiants, radiants_parameters(), geminids_eleven + " 0 " + QUADRANTIDS,
       {}, 0, {"showers.cat: line 1: 12 values after the record were ignored\n"}, 2, {}, GEMINIDS},
      // Read as LS 261, RA 6, DEC 112, ...: the declination is no longer possible either.
      {"ElementsCatalogueDecimalCommas", P::elements, elements_parameters(),
       "4 1 261,6 112,9 32,3 34,6 0,141 0,898 324,2 261,6 23,5 0\n", {}, 0,
       {"showers.cat: line 1: \"261,6\" at item 3 was read as two values, and 9 values after the record were "
        "ignored; a decimal comma must be written as a point\n",
        "showers.cat: line 1: DEC = 112 deg lies beyond a pole; the record is used as it stands\n"},
       1, {}, "4 1 261 6 112 9 32 3 34 6 0 141\n"},
      // A warning on every line: the first twenty, then their number.
      {"RadiantsWarningOnEveryLine", P::radiants, radiants_parameters(),
       repeated(FAR_AWAY.substr(0, FAR_AWAY.size() - 1) + " 5\n", 25), {}, 0, many_warnings, 26, {},
       repeated(FAR_AWAY, 25)},
      // Values no shower can have are used as they stand, and warned of.
      {"ElementsCatalogueImpossibleValues", P::elements, elements_parameters(),
       "4 1 261.6 112.9 95 0 -0.141 -0.898 324.2 261.6 23.5 0\n", {}, 0,
       {"showers.cat: line 1: q = -0.141 au is not above 0; the record is used as it stands\n",
        "showers.cat: line 1: e = -0.898 is below 0; the record is used as it stands\n",
        "showers.cat: line 1: DEC = 95 deg lies beyond a pole; the record is used as it stands\n",
        "showers.cat: line 1: Vg = 0 km/s is not above 0; the record is used as it stands\n"},
       1, {line_count("out.tab", 5, "    1     4  1 -0.14100 -0.89800  324.200  261.600   23.500\n")}},
      {"RadiantsCatalogueSplitRecords", P::radiants, radiants_parameters(),
       "\n4 1 261.6 112.9 32.3 34.6\n\n  0.141 0.898\n324.2 261.6 23.5 0\n\n\t\n" + QUADRANTIDS, {}, 0, {}, 3,
       {line_count("out.tab", 8)}, GEMINIDS + QUADRANTIDS},
      {"ElementsCrLfLineEnds", P::elements, with_crlf(elements_parameters()), with_crlf(GEMINIDS + LEONIDS), {}, 0, {}, 1,
       {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES + LEONIDS_2_LINES)}},
      {"RadiantsCatalogueTrailingBlankLines", P::radiants, radiants_parameters(), GEMINIDS + "\n\n  \n\t\n\n", {}, 0, {}, 2,
       {line_count("out.tab", 5)}, GEMINIDS},
      // A record cut short by the end of the file is dropped.
      {"ElementsCatalogueLastRecordCutShort", P::elements, elements_parameters(), GEMINIDS + "13 2 235 153.6", {}, 0,
       {"showers.cat: line 2: the file ends inside this record (4 of 12 values), which was dropped\n"}, 1, {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES)}},
      {"ElementsCatalogueVeryLongLine", P::elements, elements_parameters(), geminids_long + LEONIDS, {}, 0,
       {"showers.cat: line 1: 300000 values after the record were ignored\n"}, 1,
       {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES + LEONIDS_2_LINES)}},
      {"ElementsMoreThan5000Records", P::elements, elements_parameters(), repeated(GEMINIDS, 6000), {}, 0, {}, 1,
       {line_count("out.tab", 2 + 3 * 6000, " 6000     4  1  0.14100  0.89800  324.200  261.600   23.500\n")}},
      {"RadiantsMoreThan5000Records", P::radiants, radiants_parameters(), repeated(FAR_AWAY, 5001) + GEMINIDS, {}, 0, {},
       5003, {line_count("out.tab", 2 + 3 * 5002, " 5002     4  1  261.600  112.900   32.300  34.600\n")}},
      // Far out of range but finite: the runs end. Differences that are not a number are
      // never listed; an infinite one is.
      {"ElementsExtremeValues", P::elements, elements_parameters(), EXTREMES, {}, 0, {}, 1,
       {equals("out.tab", ELEMENTS_HEADER +
                              "    1   905  5  0.14100  0.89800  324.200  261.600   23.500\n"
                              "                    NaN  1.00000      NaN      NaN      NaN\n\n"
                              "    2   906  6  0.14100  0.89800  324.200  261.600   23.500\n"
                              "                    NaN  1.00000      NaN      NaN      NaN\n\n"
                              "    3   907  7  0.14100  0.89800  324.200  261.600   23.500\n"
                              "                    NaN Infinity      NaN   90.000   90.000\n\n"),
        equals("out.dev", "IAU No. =  907 AdNo. =  7    e_orig = 0.898    e_rec. =   Inf\n")}},
      {"RadiantsExtremeValues", P::radiants, with_value(RADIANTS_VALUES, 7, "1"), EXTREMES, {}, 0, {}, 4,
       {line_count("out.tab", 2 + 3 * 3, "    3   907  7  261.600  112.900   32.300********\n"),
        line_count("debug.d", 3 * 75)}},

      // ---- Output files that cannot be written: a failure, never a success.
      {"ElementsTableInMissingDirectory", P::elements, with_value(ELEMENTS_VALUES, 1, "'no such dir/out.tab'"), GEMINIDS,
       {}, 2, {"no such dir/out.tab: cannot create: No such file or directory"}, 0, {old("out.dev"), absent("no such dir")}},
      {"ElementsTableNameEmpty", P::elements, with_value(ELEMENTS_VALUES, 1, "''"), GEMINIDS, {}, 2,
       {"inparams.ele: line 4: empty file name\n"}, 0, {old("out.tab"), old("out.dev")}},
      // A name read from a file is shown with its control bytes escaped: a NUL would cut the
      // message short, an ESC would reach the terminal. A NUL is no part of a name.
      {"RadiantsCatalogueNameWithANul", P::radiants, with_value(RADIANTS_VALUES, 0, std::string("'show\0ers.cat'", 14)),
       GEMINIDS, {}, 2, {"show\\x00ers.cat: cannot open: a file name cannot hold a NUL byte\n"}, 0,
       {absent("show"), old("out.tab")}},
      {"ElementsTableNameWithAnEscape", P::elements, with_value(ELEMENTS_VALUES, 1, "'no dir/\x1b[2Jx.tab'"), GEMINIDS, {},
       2, {"no dir/\\x1b[2Jx.tab: cannot create: No such file or directory\n"}, 0, ele_untouched},
      {"ElementsTableNameTooLongForTheSystem", P::elements, with_value(ELEMENTS_VALUES, 1, std::string(300, 't')),
       GEMINIDS, {}, 2, {std::string(300, 't') + ": cannot create: File name too long"}, 0, {old("out.dev")}},
      {"RadiantsTableIsADirectory", P::radiants, radiants_parameters(), GEMINIDS,
       [](const fs::path& dir) { make_dir(dir, "out.tab"); }, 2, {"out.tab: cannot create: Is a directory"}, 0,
       {old("out.dev"), old("debug.d")}},
      // Every output is checked before any is emptied: the earlier run's table and deviation
      // list are kept, and an output this run created is removed again.
      {"RadiantsLogIsADirectory", P::radiants, with_value(RADIANTS_VALUES, 7, "1"), GEMINIDS,
       [](const fs::path& dir) { make_dir(dir, "debug.d"); }, 2, {"debug.d: cannot create: Is a directory"}, 0,
       rad_kept_but_log},
      {"RadiantsDeviationsInMissingDirectory", P::radiants, with_value(RADIANTS_VALUES, 2, "'no such dir/out.dev'"),
       GEMINIDS, {}, 2, {"no such dir/out.dev: cannot create: No such file or directory"}, 0, rad_untouched},
      {"RadiantsNewTableRemovedWhenTheLogFails", P::radiants,
       parameter_file({"showers.cat", "new.tab", "new.dev", "5", "5", "5", "3", "1"}), GEMINIDS,
       [](const fs::path& dir) { make_dir(dir, "debug.d"); }, 2, {"debug.d: cannot create: Is a directory"}, 0,
       {absent("new.tab"), absent("new.dev"), old("out.tab"), old("out.dev")}},
      // Two outputs on one file would overwrite each other's lines; a device may be shared.
      {"ElementsTableAndDeviationsSameFile", P::elements, with_value(ELEMENTS_VALUES, 2, "'./out.tab'"), GEMINIDS, {}, 2,
       {"./out.tab: the deviation list would overwrite the result table (out.tab)"}, 0, ele_untouched},
      {"RadiantsDeviationsOnTheLog", P::radiants,
       parameter_file({"showers.cat", "out.tab", "debug.d", "5", "5", "5", "3", "1"}), GEMINIDS, {}, 2,
       {"debug.d: the detailed log would overwrite the deviation list"}, 0, rad_untouched},
      {"RadiantsNewTableAndDeviationsSameFile", P::radiants,
       parameter_file({"showers.cat", "new.tab", "'./new.tab'", "5", "5", "5", "3", "0"}), GEMINIDS, {}, 2, {"./new.tab: the deviation list would overwrite the result table (new.tab)"}, 0,
       {absent("new.tab"), old("out.tab"), old("out.dev"), old("debug.d")}},
      // ---- Outputs that would overwrite an input or standard output, whatever the name that
      // leads to the file: refused before any output is opened, every file as it was.
      {"RadiantsTableIsTheCatalogue", P::radiants, with_value(RADIANTS_VALUES, 1, "showers.cat"), GEMINIDS, {}, 2,
       {"showers.cat: the result table would overwrite the catalogue\n"}, 0, rad_untouched},
      {"RadiantsTableIsTheCatalogueSpelledOtherwise", P::radiants, with_value(RADIANTS_VALUES, 1, "'./showers.cat'"),
       GEMINIDS, {}, 2, {"./showers.cat: the result table would overwrite the catalogue (showers.cat)\n"}, 0,
       rad_untouched},
      {"RadiantsTableIsALinkToTheCatalogue", P::radiants, with_value(RADIANTS_VALUES, 1, "link.cat"), GEMINIDS,
       [](const fs::path& dir) { fs::create_symlink("showers.cat", dir / "link.cat"); }, 2,
       {"link.cat: the result table would overwrite the catalogue (showers.cat)\n"}, 0, rad_untouched},
      {"ElementsDeviationsAreAHardLinkToTheCatalogue", P::elements, with_value(ELEMENTS_VALUES, 2, "hard.cat"), GEMINIDS,
       [](const fs::path& dir) { fs::create_hard_link(dir / "showers.cat", dir / "hard.cat"); }, 2,
       {"hard.cat: the deviation list would overwrite the catalogue (showers.cat)\n"}, 0,
       {old("out.tab"), equals("hard.cat", GEMINIDS)}},
      {"RadiantsTableIsTheParameterFile", P::radiants, with_value(RADIANTS_VALUES, 1, "inparams.rad"), GEMINIDS, {}, 2,
       {"inparams.rad: the result table would overwrite the parameter file\n"}, 0, rad_untouched},
      {"ElementsDeviationsAreTheParameterFile", P::elements, with_value(ELEMENTS_VALUES, 2, "inparams.ele"), GEMINIDS,
       {}, 2, {"inparams.ele: the deviation list would overwrite the parameter file\n"}, 0, ele_untouched},
      {"RadiantsLogIsTheCatalogue", P::radiants,
       parameter_file({"debug.d", "out.tab", "out.dev", "5", "5", "5", "3", "1"}), std::nullopt,
       [](const fs::path& dir) { write_file(dir / "debug.d", GEMINIDS); }, 2,
       {"debug.d: the detailed log would overwrite the catalogue\n"}, 0,
       {equals("debug.d", GEMINIDS), old("out.tab"), old("out.dev")}},
      // Standard output appended to an earlier log (>>): the log keeps its lines.
      {"RadiantsTableOnStandardOutput", P::radiants, with_value(RADIANTS_VALUES, 1, "'/dev/stdout'"), GEMINIDS, {}, 2,
       {"/dev/stdout: the result table would overwrite standard output\n"}, 0, rad_untouched, std::nullopt,
       standard_output::appended},
      // The table is the very file standard output is redirected to (elements > table).
      {"ElementsTableIsStandardOutput", P::elements, std::nullopt, GEMINIDS,
       [](const fs::path& dir) {
         const std::string out = "'../" + dir.filename().string() + ".stdout'";
         write_file(dir / "inparams.ele", with_value(ELEMENTS_VALUES, 1, out));
       },
       2, {"the result table would overwrite standard output\n"}, 0, ele_untouched},
      // With standard output closed, an output must not take its place.
      {"RadiantsStandardOutputClosed", P::radiants, radiants_parameters(), GEMINIDS, {}, 2,
       {"standard output: write failed: Bad file descriptor"}, -1,
       {equals("out.tab", RADIANTS_TABLE_HEADER), equals("out.dev", ""), old("debug.d")}, std::nullopt,
       standard_output::closed},
      {"ElementsStandardOutputClosed", P::elements, elements_parameters(), GEMINIDS, {}, 2,
       {"standard output: write failed: Bad file descriptor"}, -1,
       {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES), equals("out.dev", "")}, std::nullopt,
       standard_output::closed},
      {"ElementsBothOutputsOnNullDevice", P::elements,
       parameter_file({"showers.cat", "'/dev/null'", "'/dev/null'", "0", "0", "0", "0", "0"}), GEMINIDS, {}, 0, {}, 1,
       {old("out.tab"), old("out.dev")}},
      {"ElementsTableOnAFullDevice", P::elements, with_value(ELEMENTS_VALUES, 1, "'/dev/full'"), GEMINIDS, {}, 2,
       {"/dev/full: write failed: No space left on device"}, 0, {old("out.tab")}},
      // Tolerances of 0 list every element; the table is complete before the list fails.
      {"ElementsDeviationsOnAFullDevice", P::elements,
       parameter_file({"showers.cat", "out.tab", "'/dev/full'", "0", "0", "0", "0", "0"}), GEMINIDS, {}, 2,
       {"/dev/full: write failed: No space left on device"}, 0,
       {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES), old("out.dev")}},
      {"RadiantsTableOnAFullDevice", P::radiants, with_value(RADIANTS_VALUES, 1, "'/dev/full'"), GEMINIDS + QUADRANTIDS,
       {}, 2, {"/dev/full: write failed: No space left on device"}, 2, {old("out.tab"), equals("out.dev", "")}},
      {"RadiantsDeviationsOnAFullDevice", P::radiants,
       parameter_file({"showers.cat", "out.tab", "'/dev/full'", "0", "0", "0", "0", "0"}), GEMINIDS, {}, 2,
       {"/dev/full: write failed: No space left on device"}, 1, {line_count("out.tab", 5), old("out.dev")}},
      // The closing line itself cannot be written: the files are complete, the run is not.
      {"ElementsStandardOutputOnAFullDevice", P::elements, elements_parameters(), GEMINIDS, {}, 2,
       {"standard output: write failed: No space left on device"}, -1,
       {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES), equals("out.dev", "")}, std::nullopt,
       standard_output::dev_full},
      {"ElementsTableInDirectoryWithoutPermission", P::elements, with_value(ELEMENTS_VALUES, 1, "'locked/out.tab'"),
       GEMINIDS,
       [](const fs::path& dir) {
         make_dir(dir, "locked");
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       },
       2, {"locked/out.tab: cannot create: Permission denied"}, 0, {old("out.dev"), absent("locked/out.tab")},
       std::nullopt, standard_output::file, true},

      // ---- Standard output that is an input: refused before anything is written, by every
      // program (radiants >> showers.cat would append its progress lines to the catalogue).
      {.name = "RadiantsStandardOutputAppendedToTheCatalogue", .prog = P::radiants, .parameters = radiants_parameters(),
       .catalogue = GEMINIDS, .status = 2, .err_has = {"showers.cat: standard output would overwrite the catalogue\n"},
       .out_lines = -1, .files = rad_untouched, .stdout_to = ">>showers.cat"},
      {.name = "ElementsStandardOutputAppendedToTheParameterFile", .prog = P::elements,
       .parameters = elements_parameters(), .catalogue = GEMINIDS, .status = 2,
       .err_has = {"inparams.ele: standard output would overwrite the parameter file\n"}, .out_lines = -1,
       .files = ele_untouched, .stdout_to = ">>inparams.ele"},
      {.name = "MdcImportStandardOutputAppendedToTheList", .prog = P::mdc_import, .prepare = list_file(LIST_LINE),
       .status = 2, .err_has = {"list.csv: the catalogue on standard output would overwrite the list\n"},
       .out_lines = -1, .files = {old("out.cat")}, .args = {"list.csv"}, .stdout_to = ">>list.csv"},

      {.name = "ElementsStandardOutputAppendedToTheCatalogue", .prog = P::elements,
       .parameters = elements_parameters(), .catalogue = GEMINIDS, .status = 2,
       .err_has = {"showers.cat: standard output would overwrite the catalogue\n"}, .out_lines = -1,
       .files = ele_untouched, .stdout_to = ">>showers.cat"},
      {.name = "RadiantsStandardOutputAppendedToTheParameterFile", .prog = P::radiants,
       .parameters = radiants_parameters(), .catalogue = GEMINIDS, .status = 2,
       .err_has = {"inparams.rad: standard output would overwrite the parameter file\n"}, .out_lines = -1,
       .files = rad_untouched, .stdout_to = ">>inparams.rad"},

      // ---- Standard error that is an input: a message would change it, so none is written
      // there; the run ends with status 2 before any output is opened. The catalogue's value
      // after the record would otherwise be warned of into the catalogue itself.
      {.name = "RadiantsStandardErrorAppendedToTheCatalogue", .prog = P::radiants,
       .parameters = radiants_parameters(), .catalogue = geminids_eleven + " 0 13\n", .status = 2, .err_has = {},
       .out_lines = 0, .files = rad_untouched, .stderr_to = ">>showers.cat"},
      {.name = "MdcImportStandardErrorAppendedToTheList", .prog = P::mdc_import,
       .prepare = list_file(LIST_LINE + LIST_UNCERTAIN), .status = 2, .err_has = {}, .out_lines = 0,
       .files = {old("out.cat")}, .args = {"list.csv", "-o", "out.cat"}, .stderr_to = ">>list.csv"},
      // A bad command line, before any input is read: not told into the parameter file.
      {.name = "ElementsBadCommandLineWithStandardErrorOnTheParameterFile", .prog = P::elements,
       .parameters = elements_parameters(), .catalogue = GEMINIDS, .status = 2, .err_has = {}, .out_lines = 0,
       .files = ele_untouched, .args = {"--bogus"}, .stderr_to = ">>inparams.ele"},
      {.name = "MdcImportBadCommandLineWithStandardErrorOnTheList", .prog = P::mdc_import,
       .prepare = list_file(LIST_LINE), .status = 2, .err_has = {}, .out_lines = 0, .files = {old("out.cat")},
       .args = {"list.csv", "-o"}, .stderr_to = ">>list.csv"},

      // ---- A derived e at its boundary: a = q gives e = 0, which is written.
      {.name = "MdcImportDerivedEccentricityZero", .prog = P::mdc_import,
       .prepare = list_file("3|1|0|CAP|alpha Capricornids | annual |1|128.9|306.6|-8.2|0.54|0.26|22.2|0.602|0.602| "
                            "|266.67|128.9|7.68|36|0|0|169P| | |ref\n"),
       .status = 0,
       .err_has = {"list.csv: line 1: e derived as 1 - q/a = 0 (q 0.602, a 0.602)\n",
                   "list.csv: 1 line read, 1 solution written, 0 left out (0 missing value, 0 uncertain value, 0 "
                   "status, 0 unreadable), 1 with e derived from q and a\n"},
       .out_lines = 0, .files = {equals("out.cat", "1 0 128.9 306.6 -8.2 22.2 0.602 0 266.67 128.9 7.68 3\n")},
       .args = {"--derive-e", "list.csv", "-o", "out.cat"}},

      // ---- README's decimal-comma example, line and messages taken from README itself.
      {.name = "ElementsDecimalCommasAsReadmeShows", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = readme_comma.shifting_line, .status = 0,
       .err_has = readme_comma.shifting_messages.empty() ? std::vector<std::string>{"(README has no example)"}
                                                         : readme_comma.shifting_messages,
       .out_lines = 1},
      {.name = "ElementsDecimalCommaInLsAsReadmeShows", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = readme_comma.ls_line, .status = 2, .err_has = {readme_comma.ls_message}, .out_lines = 0,
       .files = ele_untouched},

      // ---- A memory limit under which no worker thread can start (each wants its stack):
      // the showers are computed on the thread there is, with the same outputs.
      {.name = "RadiantsThreadsCannotStart", .prog = P::radiants, .parameters = with_value(RADIANTS_VALUES, 7, "1"),
       .catalogue = GEMINIDS + LEONIDS + SOUTHERN + QUADRANTIDS + GEMINIDS, .status = 0, .err_has = {},
       .out_lines = 6, .files = {line_count("out.tab", 2 + 3 * 5), line_count("debug.d", 5 * 75)},
       .same_as = plain_run(), .launcher = SANITIZED ? "" : "ulimit -v 12000 &&"},

      // ---- Memory that does not grow with the faulty lines: two million of them (4 MB) in
      // 200 MB of address space; the first 20 named, the others counted, every one on the
      // list of solutions left out.
      {.name = "MdcImportTwoMillionFaultyLinesInBoundedMemory", .prog = P::mdc_import,
       .prepare = list_file(LIST_LINE + repeated("x\n", 2000000)), .status = 2, .err_has = two_million_faults,
       .out_lines = 0,
       .files = {equals("out.cat", LIST_CATALOGUE_LINE), line_count("skipped.txt", 2000000, "x - - - fields=1\n")},
       .args = {"list.csv", "-o", "out.cat", "--skipped", "skipped.txt"},
       .launcher = SANITIZED ? "" : "ulimit -v 200000 &&"},

      // ---- A decimal comma that moves the later values of a record: named in the fault.
      {.name = "RadiantsCatalogueDecimalCommaBeforeTheLastReal", .prog = P::radiants,
       .parameters = radiants_parameters(), .catalogue = "1 1 122,3 306.7 -9.3 23.4 0.55 0.768 273.3 122.3 7.7 0\n",
       .status = 2,
       .err_has = {"showers.cat: line 1: item 12: bad value \"7.7\" (expected an integer); \"122,3\" at item 3 was read "
                   "as two values: a decimal comma must be written as a point\n"},
       .out_lines = 0, .files = rad_untouched},

      // ---- Warnings in line order; values moved from one record to the next are shown beyond
      // the limit of 20, which counts the others.
      {.name = "RadiantsRunOnWarningShownBeyondTheLimit", .prog = P::radiants, .parameters = radiants_parameters(),
       .catalogue = geminids_eleven + "\n" + LEONIDS + repeated(FAR_AWAY.substr(0, FAR_AWAY.size() - 1) + " 5\n", 25),
       .status = 0, .err_has = run_on_first, .out_lines = 27},

      // ---- Outputs into one pipe, or into standard output while another output goes there.
      {.name = "MdcImportSkippedIntoTheCataloguePipe", .prog = P::mdc_import,
       .prepare = list_file(LIST_LINE + LIST_UNCERTAIN), .status = 2,
       .err_has = {"/dev/stdout: the list of solutions left out would go into the same pipe as the catalogue on "
                   "standard output\n"},
       .out_lines = 0, .files = {old("out.cat")}, .args = {"list.csv", "--skipped", "/dev/stdout"}, .stdout_to = "|"},
      {.name = "MdcImportBothOutputsIntoOnePipe", .prog = P::mdc_import, .prepare = list_file(LIST_LINE + LIST_UNCERTAIN),
       .status = 2,
       .err_has = {"/dev/stdout: the list of solutions left out would go into the same pipe as the catalogue\n"},
       .out_lines = 0, .files = {old("out.cat")},
       .args = {"list.csv", "-o", "/dev/stdout", "--skipped", "/dev/stdout"}, .stdout_to = "|"},
      // Nothing else goes to standard output here: the skipped lines may.
      {.name = "MdcImportSkippedAloneIntoThePipe", .prog = P::mdc_import, .prepare = list_file(LIST_LINE + LIST_UNCERTAIN),
       .status = 0, .err_has = {"list.csv: 2 lines read, 1 solution written, 1 left out"}, .out_lines = 1,
       .files = {equals("out.cat", LIST_CATALOGUE_LINE)},
       .args = {"list.csv", "-o", "out.cat", "--skipped", "/dev/stdout"}, .stdout_to = "|"},
      {.name = "RadiantsCsvIntoTheStandardOutputPipe", .prog = P::radiants, .parameters = radiants_parameters(),
       .catalogue = GEMINIDS, .status = 2,
       .err_has = {"/dev/stdout: the CSV file would go into the same pipe as standard output\n"}, .out_lines = 0,
       .files = rad_untouched, .args = {"--csv", "/dev/stdout"}, .stdout_to = "|"},

      // ---- A file option never takes the next option for its file.
      {.name = "RadiantsCsvBeforeAnotherOption", .prog = P::radiants, .parameters = radiants_parameters(),
       .catalogue = GEMINIDS, .status = 2,
       .err_has = {"option '--csv' needs a file name, not '--report' (a file whose name begins with '-' is written "
                   "--csv=--report or ./--report)\n"},
       .out_lines = 0, .files = {absent("--report"), old("out.tab"), old("out.dev"), old("debug.d")},
       .args = {"--csv", "--report"}},
      {.name = "MdcImportSkippedBeforeAnotherOption", .prog = P::mdc_import, .prepare = list_file(LIST_LINE),
       .status = 2, .err_has = {"option '--skipped' needs a file name, not '-o'"}, .out_lines = 0,
       .files = {absent("-o"), old("out.cat")}, .args = {"list.csv", "--skipped", "-o", "out.cat"}},
      {.name = "ElementsCsvWhoseNameBeginsWithADash", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = GEMINIDS, .status = 0, .err_has = {}, .out_lines = 1,
       .files = {line_count("-e.csv", 2), equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES)},
       .args = {"--csv=-e.csv"}},

      // ---- A failed run removes what it created, also through a symbolic link, and the link
      // stays as it was.
      {.name = "RadiantsFileCreatedThroughALinkRemoved", .prog = P::radiants, .parameters = radiants_parameters(),
       .catalogue = GEMINIDS,
       .prepare = [](const fs::path& dir) { fs::create_symlink("nowhere.csv", dir / "d.csv"); }, .status = 2,
       .err_has = {"nodir/x.html: cannot create: No such file or directory\n"}, .out_lines = 0,
       .files = {absent("nowhere.csv"), dangling_link("d.csv"), old("out.tab"), old("out.dev"), old("debug.d")},
       .args = {"--csv", "d.csv", "--report", "nodir/x.html"}},

      // ---- A consistency check and a write fault in one run: both told, status 2, the files
      // keeping what was written before the check.
      {.name = "RadiantsConsistencyCheckAndAReportOnAFullDevice", .prog = P::radiants,
       .parameters = radiants_parameters(), .catalogue = RADIANTS_STOP, .status = 2,
       .err_has = {"showers.cat: line 2: q = 0 au is not above 0", "/dev/full: write failed: No space left on device\n"},
       .out_lines = 5, .files = {line_count("out.tab", 5), old("debug.d")}, .args = {"--report", "/dev/full"}},
      {.name = "ElementsConsistencyCheckOnAFullStandardOutput", .prog = P::elements,
       .parameters = elements_parameters(), .catalogue = ELEMENTS_STOP, .status = 2,
       .err_has = {"standard output: write failed: No space left on device\n"}, .out_lines = -1,
       .files = {equals("out.tab", ELEMENTS_HEADER + GEMINIDS_LINES), equals("out.dev", "")},
       .stdout_mode = standard_output::dev_full},

      // ---- Counts in the singular, options given twice, an option without a name, keys of
      // the list that are not integers.
      {.name = "MdcImportOneLineOneSolution", .prog = P::mdc_import, .prepare = list_file(LIST_LINE), .status = 0,
       .err_has = {"list.csv: 1 line read, 1 solution written, 0 left out (0 missing value, 0 uncertain value, 0 "
                   "status, 0 unreadable)\n"},
       .out_lines = 1, .files = {old("out.cat")}, .args = {"list.csv"}},
      {.name = "MdcImportOutputGivenTwice", .prog = P::mdc_import, .prepare = list_file(LIST_LINE), .status = 2,
       .err_has = {"option '--output' is given twice\n"}, .out_lines = 0,
       .files = {absent("a.cat"), absent("b.cat"), old("out.cat")}, .args = {"list.csv", "-o", "a.cat", "-o", "b.cat"}},
      {.name = "MdcImportStatusGivenTwice", .prog = P::mdc_import, .prepare = list_file(LIST_LINE), .status = 2,
       .err_has = {"option '--status' is given twice\n"}, .out_lines = 0, .files = {old("out.cat")},
       .args = {"--status", "1", "--status", "0", "list.csv"}},
      {.name = "RadiantsCsvGivenTwice", .prog = P::radiants, .parameters = radiants_parameters(), .catalogue = GEMINIDS,
       .status = 2, .err_has = {"option '--csv' is given twice\n"}, .out_lines = 0,
       .files = {absent("a.csv"), absent("b.csv"), old("out.tab")}, .args = {"--csv", "a.csv", "--csv=b.csv"}},
      {.name = "ElementsOptionWithoutAName", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = GEMINIDS, .status = 2, .err_has = {"unknown option '--=x'\n"}, .out_lines = 0,
       .files = ele_untouched, .args = {"--=x"}},
      // ---- The published list that names the showers (--list): an input like the
      // catalogue, read before any output is opened.
      {.name = "RadiantsListMissing", .prog = P::radiants, .parameters = radiants_parameters(), .catalogue = GEMINIDS,
       .status = 2, .err_has = {"radiants: nolist.csv: cannot open: No such file or directory\n"}, .out_lines = 0,
       .files = {old("out.tab"), old("out.dev"), old("debug.d"), absent("nolist.csv"), absent("out.csv")},
       .args = {"--list", "nolist.csv", "--csv", "out.csv"}},
      {.name = "ElementsListThatIsNoList", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = GEMINIDS, .prepare = list_file(LIST_CATALOGUE_LINE), .status = 2,
       .err_has = {"elements: list.csv: no line has the layout of the list of meteor showers (26 fields separated by "
                   "'|')\n"},
       .out_lines = 0, .files = {old("out.tab"), old("out.dev"), absent("r.html")}, .args = {"--list", "list.csv", "--report", "r.html"}},
      {.name = "ElementsListIsADirectory", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = GEMINIDS, .status = 2, .err_has = {"elements: .: cannot read: Is a directory\n"}, .out_lines = 0,
       .files = ele_untouched, .args = {"--list", "."}},
      {.name = "RadiantsCsvOverTheList", .prog = P::radiants, .parameters = radiants_parameters(), .catalogue = GEMINIDS,
       .prepare = list_file(LIST_LINE), .status = 2,
       .err_has = {"radiants: showers.cat: record 1 (IAU 4, AdNo 1, LP 0) is not in the list list.csv",
                   "radiants: list.csv: the CSV file would overwrite the list\n"},
       .out_lines = 0, .files = rad_untouched, .args = {"--list", "list.csv", "--csv", "list.csv"}},
      {.name = "ElementsTableOverTheList", .prog = P::elements, .parameters = with_value(ELEMENTS_VALUES, 1, "list.csv"),
       .catalogue = GEMINIDS, .prepare = list_file(LIST_LINE), .status = 2,
       .err_has = {"elements: showers.cat: record 1 (IAU 4, AdNo 1, LP 0) is not in the list list.csv",
                   "elements: list.csv: the result table would overwrite the list\n"},
       .out_lines = 0,
       .files = {old("out.dev")}, .args = {"--list", "list.csv"}},
      {.name = "RadiantsListEmptyName", .prog = P::radiants, .parameters = radiants_parameters(), .catalogue = GEMINIDS,
       .status = 2, .err_has = {"radiants: option '--list' needs a file name\n"}, .out_lines = 0,
       .files = rad_untouched, .args = {"--list="}},
      // A record the list does not name is warned of, by its position and keys, and the run
      // writes what it writes without the list.
      {.name = "ElementsRecordNotInTheList", .prog = P::elements, .parameters = elements_parameters(),
       .catalogue = LIST_CATALOGUE_LINE + GEMINIDS, .prepare = list_file(LIST_LINE + LIST_UNCERTAIN), .status = 0,
       .err_has = {"elements: showers.cat: record 2 (IAU 4, AdNo 1, LP 0) is not in the list list.csv: no solution there "
                   "has its IAU, AdNo and LP\n"},
       .out_lines = 1, .files = {line_count("out.tab", 8)}, .same_as = plain_run(), .args = {"--list", "list.csv"}},
      {.name = "RadiantsRecordsNotInTheListCapped", .prog = P::radiants, .parameters = radiants_parameters(),
       .catalogue = repeated(FAR_AWAY, 22) + LIST_CATALOGUE_LINE + FAR_AWAY, .prepare = list_file(LIST_LINE),
       .status = 0, .err_has = not_in_list, .out_lines = 25, .same_as = plain_run(), .args = {"--list", "list.csv"}},
      {.name = "MdcImportKeysThatAreNoIntegers", .prog = P::mdc_import,
       .prepare = list_file("1|1.5" + LIST_LINE.substr(3) + LIST_LINE.substr(1) + LIST_LINE), .status = 2,
       .err_has = {"list.csv: line 1: field 1 (IAUNo): \"1.5\" is not a 32-bit integer\n",
                   "list.csv: line 2: field 0 (LP): \"\" is not a 32-bit integer\n",
                   "list.csv: 3 lines read, 1 solution written, 2 left out (0 missing value, 0 uncertain value, 0 "
                   "status, 2 unreadable)\n"},
       .out_lines = 0, .files = {equals("out.cat", LIST_CATALOGUE_LINE), equals("skipped.txt", "1 1.5 0 CAP unreadable=IAUNo\n- 1 0 CAP unreadable=LP\n")},
       .args = {"list.csv", "-o", "out.cat", "--skipped", "skipped.txt"}},

      // ---- parents: a line of an orbit file that is no orbit of its format is named with its
      // file, line and columns or field, the other lines are computed, and the run ends with
      // status 2; a body whose elements are impossible is named and skipped; faults of the
      // files and of the command line write nothing.
      {.name = "ParentsCometLineNotAnOrbit", .prog = P::parents,
       .prepare = orbit_file(example_lines("CometEls.txt", {1}) + example_line_with("CometEls.txt", 2, 31, " 0.56x124") +
                             example_lines("CometEls.txt", {3})),
       .status = 2,
       .err_has = {"orbits.txt: line 2: columns 31-39 (q): \" 0.56x124\" is not a number\n",
                   "2 bodies read from 1 file: 2 predicted, 0 ended by a consistency check; 1 line of the orbit files "
                   "not read\n"},
       .out_lines = 6, .files = {line_count("out.csv", 5), old("m.csv")},
       .args = {"orbits.txt", "--max-moid", "inf", "--csv", "out.csv"}},
      {.name = "ParentsMinorPlanetLineCutShort", .prog = P::parents,
       .prepare = orbit_file(example_lines("NEA.txt", {1}) + example_lines("NEA.txt", {2}).substr(0, 90) + "\n" +
                             example_lines("NEA.txt", {3})),
       .status = 2,
       .err_has = {"orbits.txt: line 2: the line ends after column 90; a minor-planet orbit needs columns 1-103 (up to "
                   "a)\n",
                   "2 bodies read from 1 file: 2 predicted, 0 ended by a consistency check; 1 line of the orbit files "
                   "not read\n"},
       .out_lines = 6, .args = {"orbits.txt", "--max-moid", "inf"}},
      {.name = "ParentsPlainLinesInLineOrder", .prog = P::parents,
       .prepare = orbit_file(PLAIN_IMPOSSIBLE + PLAIN_HALLEY + "bad 0.5 0.3 100 50\n"), .status = 2,
       .err_has = {"orbits.txt: line 1: neg: e = -0.3 is below 0; the body is skipped\n",
                   "orbits.txt: line 3: 5 fields where a plain orbit line has 6: name q e peri node incl\n",
                   "1 body read from 1 file: 1 predicted, 0 never within 0.2 au of the Earth's orbit, 0 ended by a "
                   "consistency check; 1 body with impossible elements skipped; 1 line of the orbit files not read\n"},
       .out_lines = 4, .files = {line_count("out.csv", 3)}, .args = {"orbits.txt", "--csv", "out.csv"}},
      {.name = "ParentsImpossibleElementsAreOnlyWarned", .prog = P::parents,
       .prepare = orbit_file(PLAIN_HALLEY + PLAIN_IMPOSSIBLE), .status = 0,
       .err_has = {"orbits.txt: line 2: neg: e = -0.3 is below 0; the body is skipped\n",
                   "1 body with impossible elements skipped\n"},
       .out_lines = 4, .args = {"orbits.txt"}},
      {.name = "ParentsFileOfNoFormat", .prog = P::parents, .prepare = orbit_file("nothing here\n"), .status = 2,
       .err_has = {"orbits.txt: no line reads as an orbit of the comet, minor-planet or plain format\n"},
       .out_lines = 0, .files = {old("out.csv")}, .args = {"orbits.txt", "--csv", "out.csv"}},
      {.name = "ParentsOrbitFileMissing", .prog = P::parents, .status = 2,
       .err_has = {"absent.txt: cannot open: No such file or directory\n"}, .out_lines = 0,
       .files = {old("out.csv"), absent("absent.txt")}, .args = {"absent.txt", "--csv", "out.csv"}},
      {.name = "ParentsFaultyLineOfTheList", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY, LIST_LINE + "x\n"),
       .status = 2,
       .err_has = {"list.csv: line 2: 1 field where the list has 26\n",
                   "1 faulty line of the list; 0 candidates among 1 shower\n"},
       .out_lines = 4, .files = {line_count("m.csv", 1)}, .args = {"orbits.txt", "--list", "list.csv", "--matches", "m.csv"}},
      {.name = "ParentsStandardOutputAppendedToTheOrbits", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY),
       .status = 2, .err_has = {"orbits.txt: the table on standard output would overwrite an orbit file\n"},
       .out_lines = -1, .args = {"orbits.txt"}, .stdout_to = ">>orbits.txt"},
      {.name = "ParentsCsvOntoTheCatalogue", .prog = P::parents, .catalogue = GEMINIDS, .prepare = orbit_file(PLAIN_HALLEY),
       .status = 2, .err_has = {"showers.cat: the CSV file of the bodies would overwrite the catalogue\n"},
       .out_lines = 0, .files = {old("m.csv")},
       .args = {"orbits.txt", "--catalogue", "showers.cat", "--csv", "showers.cat", "--matches", "m.csv"}},
      {.name = "ParentsWithoutOrbitFiles", .prog = P::parents, .status = 2, .err_has = {"missing operand: ORBITS...\n"},
       .out_lines = 0, .files = {old("out.csv")}, .args = {"--csv", "out.csv"}},
      {.name = "ParentsMoidLimitNotANumber", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY), .status = 2,
       .err_has = {"option '--max-moid' needs a number not below 0 (or inf), not 'x'\n"}, .out_lines = 0,
       .files = {old("out.csv")}, .args = {"orbits.txt", "--max-moid", "x", "--csv", "out.csv"}},
      {.name = "ParentsNegativeLimitOfD", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY), .status = 2,
       .err_has = {"option '--max-d' needs a number not below 0 (or inf), not '-1'\n"}, .out_lines = 0,
       .args = {"orbits.txt", "--max-d", "-1"}},
      {.name = "ParentsUnknownCriterion", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY), .status = 2,
       .err_has = {"option '--criterion' needs sh, d or h, not 'q'\n"}, .out_lines = 0,
       .args = {"orbits.txt", "--criterion", "q"}},
      {.name = "ParentsListAndCatalogueTogether", .prog = P::parents, .catalogue = GEMINIDS,
       .prepare = orbit_file(PLAIN_HALLEY, LIST_LINE), .status = 2,
       .err_has = {"options '--list' and '--catalogue' exclude each other\n"}, .out_lines = 0,
       .args = {"orbits.txt", "--list", "list.csv", "--catalogue", "showers.cat"}},
      {.name = "ParentsMatchesWithoutShowers", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY), .status = 2,
       .err_has = {"option '--matches' needs the showers to match against: '--list' or '--catalogue'\n"},
       .out_lines = 0, .files = {old("m.csv")}, .args = {"orbits.txt", "--matches", "m.csv"}},
      {.name = "ParentsCsvBeforeAnotherOption", .prog = P::parents, .prepare = orbit_file(PLAIN_HALLEY), .status = 2,
       .err_has = {"option '--csv' needs a file name, not '--report'"}, .out_lines = 0,
       .files = {absent("--report"), old("out.csv")}, .args = {"orbits.txt", "--csv", "--report", "r.html"}},
  };
}

// Rows are named by their name alone in failure messages.
void PrintTo(const bad_input& row, std::ostream* os) { *os << row.name; }

class BadInput : public ::testing::TestWithParam<bad_input> {};

void expect_files(const fs::path& dir, const std::vector<file_expectation>& files) {
  for (const file_expectation& f : files) {
    SCOPED_TRACE(f.name);
    const fs::path p = dir / f.name;
    switch (f.state) {
      case file_expectation::kind::absent:
        EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
        break;
      case file_expectation::kind::dangling_link:
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p)));
        EXPECT_FALSE(fs::exists(p));
        break;
      case file_expectation::kind::old:
      case file_expectation::kind::text:
        ASSERT_TRUE(fs::is_regular_file(p));
        EXPECT_EQ(read_file(p), f.text);
        break;
      case file_expectation::kind::lines: {
        ASSERT_TRUE(fs::is_regular_file(p));
        const std::string text = read_file(p);
        EXPECT_EQ(count_lines(text), f.lines);
        if (!f.text.empty()) {
          EXPECT_NE(text.find(f.text), std::string::npos) << "missing line: " << f.text;
        }
        break;
      }
    }
  }
}

// Lays down the row's inputs and the earlier run's outputs in dir.
void prepare(const bad_input& row, const fs::path& dir, const std::optional<std::string>& parameters,
             const std::optional<std::string>& catalogue) {
  const bool radiants = row.prog == program::radiants;
  if (row.prog == program::mdc_import) {
    write_file(dir / "out.cat", OLD);
  } else if (row.prog == program::parents) {
    write_file(dir / "out.csv", OLD);
    write_file(dir / "m.csv", OLD);
  } else {
    write_file(dir / "out.tab", OLD);
    write_file(dir / "out.dev", OLD);
  }
  if (radiants) write_file(dir / "debug.d", OLD);
  if (parameters) write_file(dir / (radiants ? "inparams.rad" : "inparams.ele"), *parameters);
  if (catalogue) write_file(dir / "showers.cat", *catalogue);
  if (row.prepare) row.prepare(dir);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every regular file in dir but the inputs, with its content.
std::map<std::string, std::string> outputs_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (entry.is_regular_file() && name != "inparams.rad" && name != "inparams.ele" && name != "showers.cat" &&
        name != "list.csv" && name != "orbits.txt") {
      files[name] = read_file(entry.path());
    }
  }
  return files;
}

TEST_P(BadInput, EveryFaultReportedAndNothingLost) {
  const bad_input& row = GetParam();
  if (row.needs_unprivileged && ::geteuid() == 0) {
    GTEST_SKIP() << "running as root, which may create files in a directory without write permission";
  }
  const std::string name = program_name(row.prog);

  scratch_dir dir(row.name);
  prepare(row, dir.path, row.parameters, row.catalogue);
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const char* input : {"inparams.rad", "inparams.ele", "showers.cat", "list.csv", "orbits.txt"}) {
    if (fs::is_regular_file(dir.path / input)) inputs.emplace_back(input, read_file(dir.path / input));
  }
  run_result r = run_with_stdout(row.prog, dir.path, row.stdout_mode, row.args, row.launcher, row.stdout_to,
                                 row.stderr_to);

  EXPECT_EQ(r.status, row.status) << r.err;
  // A command line refused: its line, then the usage.
  const std::size_t usage = r.err.find("\nUsage: " + name + " [options]");
  if (usage != std::string::npos) {
    EXPECT_EQ(row.status, 2);
    r.err.erase(usage + 1);
  }
  // One line per warning or fault, each naming the program, none overlong (a long value is
  // not copied whole), and no byte that a terminal would take for a command.
  const std::vector<std::string> err_lines = lines_of(r.err);
  EXPECT_EQ(err_lines.size(), row.err_has.size()) << r.err;
  EXPECT_TRUE(r.err.empty() || r.err.back() == '\n') << r.err;
  for (std::size_t k = 0; k < err_lines.size(); ++k) {
    EXPECT_EQ(err_lines[k].rfind(name + ": ", 0), 0u) << err_lines[k];
    EXPECT_LT(err_lines[k].size(), 500u) << err_lines[k];
    EXPECT_TRUE(std::none_of(err_lines[k].begin(), err_lines[k].end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        << err_lines[k];
    if (k < row.err_has.size()) {
      EXPECT_NE((err_lines[k] + "\n").find(row.err_has[k]), std::string::npos) << err_lines[k];
    }
  }
  if (row.stdout_mode == standard_output::appended) {
    // The earlier log is kept whole, before anything this run wrote.
    EXPECT_EQ(r.out.substr(0, EARLIER_LOG.size()), EARLIER_LOG);
    r.out.erase(0, EARLIER_LOG.size());
  }
  const bool out_seen = row.stdout_to.empty()
                            ? row.stdout_mode == standard_output::file || row.stdout_mode == standard_output::appended
                            : row.stdout_to == "|";
  if (out_seen && row.prog != program::mdc_import && row.prog != program::parents) {
    // The closing line appears on success only, and then as the last line.
    const bool closing = r.out.size() >= CLOSING.size() && r.out.compare(r.out.size() - CLOSING.size(), CLOSING.size(), CLOSING) == 0;
    EXPECT_EQ(closing, row.status == 0) << r.out.substr(0, 500);
    EXPECT_EQ(r.out.find("Program successfully terminated."), closing ? r.out.size() - CLOSING.size() + 1 : std::string::npos);
  }
  if (out_seen && row.out_lines >= 0) {
    EXPECT_EQ(count_lines(r.out), static_cast<std::size_t>(row.out_lines)) << r.out.substr(0, 500);
  }
  expect_files(dir.path, row.files);
  for (const auto& [input, text] : inputs) {
    SCOPED_TRACE(input + " is an input");  // whatever the run did, its inputs are as they were
    EXPECT_EQ(read_file(dir.path / input), text);
  }

  if (row.same_as) {
    SCOPED_TRACE("against the same run written plainly");
    scratch_dir plain(row.name + "_plain");
    prepare(row, plain.path, row.same_as->parameters ? row.same_as->parameters : row.parameters,
            row.same_as->catalogue ? row.same_as->catalogue : row.catalogue);
    const run_result p = met::test_support::run(row.prog, plain.path);
    EXPECT_EQ(p.status, r.status);
    EXPECT_EQ(p.out, r.out);
    EXPECT_EQ(outputs_in(plain.path), outputs_in(dir.path));
    for (const std::string& line : lines_of(p.err)) {
      EXPECT_NE(std::find(err_lines.begin(), err_lines.end(), line), err_lines.end()) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInput, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<bad_input>& info) { return info.param.name; });

// Every program under every memory limit from below the one the system needs to load it up
// to one where it runs whole, in small steps: it runs to the end with the outputs of a run
// without a limit, or ends with status 2 and one line saying the memory ran out; it never
// aborts. (127: the system could not load the program, which then never ran.) Limits at the
// low end meet a throw that cannot even allocate its exception.
TEST(MemoryLimit, NoProgramAbortsUnderAnyLimit) {
  if (SANITIZED) GTEST_SKIP() << "a sanitizer's address space does not fit under ulimit -v";
  for (const program prog : {program::radiants, program::elements, program::mdc_import, program::parents}) {
    const std::string name = program_name(prog);
    SCOPED_TRACE(name);
    std::vector<std::string> args;
    const auto lay_down = [&](const fs::path& dir) {
      if (prog == program::radiants) write_file(dir / "inparams.rad", with_value(RADIANTS_VALUES, 7, "1"));
      if (prog == program::elements) write_file(dir / "inparams.ele", elements_parameters());
      write_file(dir / "showers.cat", GEMINIDS + LEONIDS + SOUTHERN);
      write_file(dir / "list.csv", LIST_LINE + LIST_UNCERTAIN + "x\n");
      write_file(dir / "orbits.txt", PLAIN_ORBITS);
    };
    if (prog == program::mdc_import) args = {"list.csv", "-o", "out.cat", "--skipped", "skipped.txt"};
    if (prog == program::radiants || prog == program::elements) args = {"--csv", "out.csv"};
    if (prog == program::parents) args = {"orbits.txt", "--catalogue", "showers.cat", "--csv", "out.csv", "--matches", "m.csv"};
    scratch_dir plain(name + "_unlimited");
    lay_down(plain.path);
    const run_result reference = run_with_stdout(prog, plain.path, standard_output::file, args);
    ASSERT_EQ(reference.status, prog == program::mdc_import ? 2 : 0) << reference.err;
    const std::map<std::string, std::string> reference_files = outputs_in(plain.path);

    int completed = 0;
    for (int limit_kb = 4000; limit_kb <= 30000; limit_kb += 500) {
      SCOPED_TRACE("ulimit -v " + std::to_string(limit_kb));
      scratch_dir dir(name + "_limited");
      lay_down(dir.path);
      const run_result r = run_with_stdout(prog, dir.path, standard_output::file, args,
                                           "ulimit -v " + std::to_string(limit_kb) + " &&");
      if (r.status == 127) {
        EXPECT_NE(r.err.find("error while loading shared libraries"), std::string::npos) << r.err;
      } else if (r.status == 2 && r.err.find("not enough memory") != std::string::npos) {
        EXPECT_EQ(count_lines(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << r.err;
      } else {
        // As far as the memory goes, the run is the run without a limit.
        ASSERT_EQ(r.status, reference.status) << r.err;
        EXPECT_EQ(r.out, reference.out);
        EXPECT_EQ(r.err, reference.err);
        EXPECT_EQ(outputs_in(dir.path), reference_files);
        ++completed;
      }
    }
    EXPECT_GT(completed, 0);  // the upper limits hold a whole run
  }
}

// /dev/tty is the terminal standard output goes to when that is the controlling terminal: an
// output named so is refused as the same terminal, and accepted when standard output goes
// elsewhere. Run in a terminal of its own made by script (util-linux), skipped without it.
TEST(TerminalOutputs, DevTtyIsTheTerminalOfStandardOutput) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script (util-linux) is missing";
  struct row {
    program prog;
    std::string command;  // run in the terminal; "$P" is the program
    std::string expected;  // a line of the terminal's transcript
  };
  const std::string clash_csv = "radiants: /dev/tty: the CSV file would go to the same terminal or device as standard output";
  const std::string clash_skipped =
      "mdc-import: /dev/tty: the list of solutions left out would go to the same terminal or device as the catalogue "
      "on standard output";
  const row rows[] = {
      {program::radiants, "\"$P\" --csv /dev/tty", clash_csv},
      {program::radiants, "\"$P\" --csv /dev/tty >/dev/tty", clash_csv},
      {program::radiants, "\"$P\" --csv /dev/tty >/dev/null", ""},
      {program::mdc_import, "\"$P\" list.csv --skipped /dev/tty", clash_skipped},
      {program::mdc_import, "\"$P\" list.csv --skipped /dev/tty -o out.cat", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.command);
    scratch_dir dir("tty");
    write_file(dir.path / "inparams.rad", radiants_parameters());
    write_file(dir.path / "showers.cat", GEMINIDS);
    write_file(dir.path / "list.csv", LIST_LINE + LIST_UNCERTAIN);
    const std::string inner = "cd " + met::test_support::shell_quoted(dir.path.string()) +
                              " && P=" + met::test_support::shell_quoted(met::test_support::executable(r.prog)) +
                              " && " + r.command + "; echo \"status=$?\"";
    const fs::path transcript = dir.path.string() + ".tty";
    const std::string command = "script -qec " + met::test_support::shell_quoted(inner) + " /dev/null </dev/null >" +
                                met::test_support::shell_quoted(transcript.string()) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string text = read_file(transcript);
    fs::remove(transcript);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (r.expected.empty()) {
      EXPECT_NE(text.find("status=0\n"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(r.expected + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find("status=2\n"), std::string::npos) << text;
      // Nothing of the run came out: no progress line, no CSV header, no catalogue line.
      EXPECT_EQ(text.find("METEOR SHOWER"), std::string::npos) << text;
      EXPECT_EQ(text.find("serial,"), std::string::npos) << text;
      EXPECT_EQ(text.find("128.9"), std::string::npos) << text;
    }
  }
}

}  // namespace
