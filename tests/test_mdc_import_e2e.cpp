// mdc-import end to end: the command line, bad input and outputs that would destroy a file,
// one row per case in a scratch directory; then the whole published list imported, read
// back by the catalogue loader value for value, and run through both programs.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/inputs.hpp"
#include "tests/input_readers.hpp"
#include "project_version.hpp"
#include "shower_list/list_layout.hpp"
#include "shower_list/list_showers.hpp"
#include "tests/file_test_support.hpp"
#include "tests/list_contents_check.hpp"
#include "tests/list_import_support.hpp"

namespace {

namespace fs = std::filesystem;
using met::test_support::count_lines;
using met::test_support::read_file;
using met::test_support::run_result;
using met::test_support::scratch_dir;
using met::test_support::write_file;

// Built from the source tree's path, so it does not depend on the working directory of the test.
// The last test also takes its parent directory as the place of the two inparams files.
const fs::path REAL_LIST = fs::path(MET_SOURCE_DIR) / "examples" / "mdc" / "streamfulldata.csv";

// mdc-import in dir with the arguments given; standard output to a file beside dir unless
// stdout_redirect sends it elsewhere.
run_result run_mdc_import(const fs::path& dir, const std::vector<std::string>& args,
                          const std::string& stdout_redirect = "") {
  return met::test_support::run_executable(MET_MDC_IMPORT_EXE, dir, args, "", stdout_redirect, 600);
}

// ---------------------------------------------------------------------------------------
// Small lists, one row per case.

const std::string GOOD =
    "1|1|0|CAP|alpha Capricornids | annual |1|128.9|306.6|-8.2|0.54|0.26|22.2|2.618|0.602| 0.77 |266.67|128.9|7.68|36|0|0|"
    "169P| | |ref\n";
// Only Vg is doubtful, marked by the parentheses in (23.4), so a run without options leaves this
// line out as uncertain=Vg. The blank field before q does not count as a missing value. With
// --accept-uncertain the line is written with 23.4, and its e of 0.768 is kept even under
// --derive-e because the list gives one.
const std::string UNCERTAIN =
    "2|1|1|CAP|alpha Capricornids | annual |1|122.3|306.7|-9.3|0.91|0.25|(23.4)| |0.55|0.768|273.3|122.3|7.7|269|0|0|"
    "169P| |R |ref\n";
// The q field 0.5.94 has two decimal points and cannot be read as a number. The string has no line
// feed at its end, so it must come last in a list, and the FaultyLine row also shows that an
// unterminated last line is still counted.
const std::string BAD_Q =
    "3|1|2|CAP|alpha Capricornids | annual |1|123.8|303.4|-10.6|0.75|0.28|22.2|2.54|0.5.94|0.7|267.6|123.8|7.2| |0|0|"
    "169P| |P |ref";
// GOOD with a blank e. Its q and a remain, so --derive-e can fill the gap: 1 - 0.602/2.618 =
// 0.77005...
const std::string NO_E =
    "1|1|0|CAP|alpha Capricornids | annual |1|128.9|306.6|-8.2|0.54|0.26|22.2|2.618|0.602|      |266.67|128.9|7.68|36|0|0|"
    "169P| | |ref\n";
// One line that is written and one that is left out by default, so a single run exercises both
// paths. The counts in SUMMARY_LIST depend on this mix.
const std::string LIST = GOOD + UNCERTAIN;
// What GOOD becomes: IAU, AdNo, solar longitude, radiant, Vg, the five orbital elements, and LP
// moved from first to last. The values 0.54, 0.26 and 2.618 are not carried over, and the blanks
// around 0.77 are gone.
const std::string GOOD_LINE = "1 0 128.9 306.6 -8.2 22.2 0.602 0.77 266.67 128.9 7.68 1\n";
// Laid down as out.cat before a run, it shows whether the program touched the output: a refused
// run must leave exactly this text, and a successful one must replace it.
const std::string OLD = "output of an earlier run\n";

struct file_state {
  std::string name;
  std::optional<std::string> content;  // nullopt: the file does not exist
};

// One run of the program and what must hold afterwards. The rows are filled by position, so a new
// or moved member changes the meaning of every row in rows().
struct e2e_row {
  std::string name;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;       // laid down before the run
  // Runs after the files are laid down, because a hard link can only be made to a file that
  // exists. Left empty when a row needs no links.
  std::function<void(const fs::path&)> prepare;   // more setup
  std::string stdout_redirect;                    // empty: a file beside the directory
  int status;
  std::optional<std::string> out;                 // standard output, when checked
  // The "..." has its special meaning only as the last entry; anywhere else it would be compared
  // as literal text.
  std::vector<std::string> err_lines;             // standard error, line for line ("..." : any lines)
  // Names are relative to the scratch directory. A file that is not listed here is not checked, so
  // a row that must preserve a file has to name it.
  std::vector<file_state> after;
};

const std::string SUMMARY_LIST =
    "mdc-import: list.csv: 2 lines read, 1 solution written, 1 left out (0 missing value, 1 uncertain value, 0 "
    "status, 0 unreadable)";

std::vector<e2e_row> rows() {
  const std::string usage = "Usage: mdc-import [options] LIST";
  const std::map<std::string, std::string> list_and_old = {{"list.csv", LIST}, {"out.cat", OLD}};
  auto link_to_list = [](const std::string& kind) {
    return [kind](const fs::path& dir) {
      if (kind == "symbolic") fs::create_symlink("list.csv", dir / "link.csv");
      if (kind == "hard") fs::create_hard_link(dir / "list.csv", dir / "link.csv");
    };
  };
  return {
      // ---- The command line.
      {"Help", {"--help"}, {}, {}, "", 0, std::nullopt, {}, {}},
      {"Version", {"--version", "list.csv"}, {}, {}, "", 0, "mdc-import " + std::string(met::project_version) + "\n",
       {}, {}},
      {"UnknownOption", {"--bogus", "-o", "out.cat", "list.csv"}, {{"list.csv", LIST}}, {}, "", 2, "",
       {"mdc-import: unknown option '--bogus'", usage, "..."}, {{"out.cat", std::nullopt}}},
      {"MissingValue", {"list.csv", "--skipped"}, {{"list.csv", LIST}}, {}, "", 2, "",
       {"mdc-import: option '--skipped' needs a file name", usage, "..."}, {}},
      {"NoList", {"-o", "out.cat"}, {}, {}, "", 2, "", {"mdc-import: missing operand: LIST", usage, "..."},
       {{"out.cat", std::nullopt}}},
      {"BadStatus", {"--status", "1,x", "-o", "out.cat", "list.csv"}, list_and_old, {}, "", 2, "",
       {"mdc-import: option '--status' needs status flags such as 1 or -2,0,1, not '1,x'", usage, "..."},
       {{"out.cat", OLD}}},
      {"EmptyOutputName", {"-o", "", "list.csv"}, {{"list.csv", LIST}}, {}, "", 2, "",
       {"mdc-import: option '--output' needs a file name", usage, "..."}, {}},

      // ---- The list.
      {"ListMissing", {"-o", "out.cat", "nolist.csv"}, {{"out.cat", OLD}}, {}, "", 2, "",
       {"mdc-import: nolist.csv: cannot open: No such file or directory"}, {{"out.cat", OLD}, {"nolist.csv", std::nullopt}}},
      {"ListIsADirectory", {"-o", "out.cat", "."}, {{"out.cat", OLD}}, {}, "", 2, "",
       {"mdc-import: .: cannot read: Is a directory"}, {{"out.cat", OLD}}},
      {"NotTheList", {"-o", "out.cat", "list.csv"},
       {{"list.csv", "1 0 128.9 306.6 -8.2 22.2 0.602 0.77 266.67 128.9 7.68 1\n"}, {"out.cat", OLD}}, {}, "", 2, "",
       {"mdc-import: list.csv: no line has the layout of the list of meteor showers (26 fields separated by '|')"},
       {{"out.cat", OLD}}},
      {"ToStandardOutput", {"list.csv"}, {{"list.csv", LIST}}, {}, "", 0, GOOD_LINE, {SUMMARY_LIST}, {}},
      {"ToFiles", {"list.csv", "-o", "out.cat", "--skipped", "skipped.txt"}, list_and_old, {}, "", 0, "",
       {SUMMARY_LIST}, {{"out.cat", GOOD_LINE}, {"skipped.txt", "2 1 1 CAP uncertain=Vg\n"}}},
      {"OptionsTakeEffect", {"--accept-uncertain", "--derive-e", "--status=1,0", "list.csv"}, {{"list.csv", LIST}}, {},
       "", 0, GOOD_LINE + "1 1 122.3 306.7 -9.3 23.4 0.55 0.768 273.3 122.3 7.7 2\n",
       {"mdc-import: list.csv: 2 lines read, 2 solutions written, 0 left out (0 missing value, 0 uncertain value, 0 "
        "status, 0 unreadable)"},
       {}},
      // The faulty line is named and left out, the rest is written, and the status tells.
      {"FaultyLine", {"list.csv", "-o", "out.cat", "--skipped", "skipped.txt"}, {{"list.csv", LIST + BAD_Q}}, {}, "",
       2, "",
       {"mdc-import: list.csv: line 3: field 14 (q): \"0.5.94\" is not a number",
        "mdc-import: list.csv: 3 lines read, 1 solution written, 2 left out (0 missing value, 1 uncertain value, 0 "
        "status, 1 unreadable)"},
       {{"out.cat", GOOD_LINE}, {"skipped.txt", "2 1 1 CAP uncertain=Vg\n3 1 2 CAP unreadable=q\n"}}},
      {"DerivedENamed", {"--derive-e", "list.csv"}, {{"list.csv", NO_E}}, {}, "", 0,
       "1 0 128.9 306.6 -8.2 22.2 0.602 0.7700534759358288 266.67 128.9 7.68 1\n",
       {"mdc-import: list.csv: line 1: e derived as 1 - q/a = 0.7700534759358288 (q 0.602, a 2.618)",
        "mdc-import: list.csv: 1 line read, 1 solution written, 0 left out (0 missing value, 0 uncertain value, 0 "
        "status, 0 unreadable), 1 with e derived from q and a"},
       {}},

      // ---- Outputs that would destroy a file: nothing written, every file as it was.
      {"OutputIsTheList", {"list.csv", "-o", "list.csv"}, {{"list.csv", LIST}}, {}, "", 2, "",
       {"mdc-import: list.csv: the catalogue would overwrite the list"}, {{"list.csv", LIST}}},
      {"OutputIsALinkToTheList", {"list.csv", "-o", "link.csv"}, list_and_old, link_to_list("symbolic"), "", 2, "",
       {"mdc-import: link.csv: the catalogue would overwrite the list (list.csv)"}, {{"list.csv", LIST}}},
      {"OutputIsAHardLinkToTheList", {"link.csv", "-o", "./list.csv"}, list_and_old, link_to_list("hard"), "", 2, "",
       {"mdc-import: ./list.csv: the catalogue would overwrite the list (link.csv)"}, {{"list.csv", LIST}}},
      {"SkippedIsTheList", {"list.csv", "-o", "out.cat", "--skipped", "list.csv"}, list_and_old, {}, "", 2, "",
       {"mdc-import: list.csv: the list of solutions left out would overwrite the list"},
       {{"list.csv", LIST}, {"out.cat", OLD}}},
      {"SkippedIsTheCatalogue", {"list.csv", "-o", "out.cat", "--skipped", "out.cat"}, list_and_old, {}, "", 2, "",
       {"mdc-import: out.cat: the list of solutions left out would overwrite the catalogue"},
       {{"list.csv", LIST}, {"out.cat", OLD}}},
      {"StandardOutputAppendsToTheList", {"list.csv"}, {{"list.csv", LIST}}, {}, ">>list.csv", 2, std::nullopt,
       {"mdc-import: list.csv: the catalogue on standard output would overwrite the list"}, {{"list.csv", LIST}}},
      {"StandardOutputIsTheOutput", {"list.csv", "--skipped", "out.cat"}, list_and_old, {}, ">>out.cat", 2,
       std::nullopt,
       {"mdc-import: out.cat: the list of solutions left out would overwrite the catalogue on standard output"},
       {{"list.csv", LIST}, {"out.cat", OLD}}},
      {"StandardOutputFull", {"list.csv"}, {{"list.csv", LIST}}, {}, ">/dev/full", 2, std::nullopt,
       {"mdc-import: standard output: write failed: No space left on device"}, {}},
      {"DevicesMayBeNamed", {"list.csv", "-o", "/dev/null", "--skipped", "/dev/null"}, {{"list.csv", LIST}}, {}, "", 0,
       "", {SUMMARY_LIST}, {}},
  };
}

// Found by GoogleTest through the namespace of e2e_row, so it must stay beside that type. Without
// it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const e2e_row& row, std::ostream* os) { *os << row.name; }

class ImportRun : public ::testing::TestWithParam<e2e_row> {};

// Sets up the directory, runs the program once, then checks status, standard output, standard
// error and files in turn. Most checks are EXPECT, so one failing row reports all its differences
// together.
TEST_P(ImportRun, StatusMessagesAndFiles) {
  const e2e_row& row = GetParam();
  scratch_dir dir("mdc_import_" + row.name);
  for (const auto& [name, content] : row.files) write_file(dir.path / name, content);
  // Calling an empty std::function throws, hence the test before the call.
  if (row.prepare) row.prepare(dir.path);

  const run_result r = run_mdc_import(dir.path, row.args, row.stdout_redirect);
  EXPECT_EQ(r.status, row.status) << r.err;
  if (row.out) {
    EXPECT_EQ(r.out, *row.out);
  }

  std::vector<std::string> err;
  std::istringstream lines(r.err);
  for (std::string l; std::getline(lines, l);) err.push_back(l);
  if (!row.err_lines.empty() && row.err_lines.back() == "...") {
    // With two expected lines and a closing "...", at least two lines must have arrived. ASSERT
    // ends the test here, since the resize below would otherwise pad a short list with empty
    // strings.
    ASSERT_GE(err.size(), row.err_lines.size() - 1) << r.err;
    err.resize(row.err_lines.size() - 1);
    EXPECT_EQ(err, std::vector<std::string>(row.err_lines.begin(), row.err_lines.end() - 1));
  } else if (row.name != "Help" && row.name != "Version") {
    // Exact comparison: an extra message fails the row just as a missing one does.
    EXPECT_EQ(err, row.err_lines);
  }

  for (const file_state& f : row.after) {
    SCOPED_TRACE(f.name);
    if (!f.content) {
      EXPECT_FALSE(fs::exists(dir.path / f.name));
    } else {
      EXPECT_EQ(read_file(dir.path / f.name), *f.content);
    }
  }
  if (row.name == "Help") {
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(r.out.rfind("Usage: mdc-import [options] LIST\n", 0), 0u);
    for (const char* option : {"-o, --output FILE", "--accept-uncertain", "--derive-e", "--status S[,S...]",
                               "--skipped FILE", "--help", "--version", "Exit status:"}) {
      EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    // Requested help belongs on standard output alone, whereas the usage text after a wrong
    // command line goes to standard error.
    EXPECT_EQ(r.err, "");
  }
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits
// only, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Rows, ImportRun, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<e2e_row>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// The whole published list.

// The list's lines by "LP IAU AdNo", cut into trimmed fields. LP alone is not enough: the
// five lines appended from a newer edition repeat running numbers of earlier lines.
std::map<std::string, std::vector<std::string>> list_by_key(const std::string& text) {
  std::map<std::string, std::vector<std::string>> by_key;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    for (const std::string_view f : met::shower_list::split_fields(line)) fields.emplace_back(met::shower_list::trimmed(f));
    const std::string key = fields.at(0) + " " + fields.at(1) + " " + fields.at(2);
    EXPECT_TRUE(by_key.emplace(key, fields).second) << key;
  }
  return by_key;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The value a field of the list denotes, converted independently of the catalogue reader;
// parentheses dropped.
double denoted(std::string field) {
  // For "(23.4)", six characters long, this takes four characters from position 1 and leaves
  // "23.4". The last character is dropped without a look at it.
  if (!field.empty() && field.front() == '(') field = field.substr(1, field.size() - 2);
  // An empty field yields 0, so a blank must be told apart before this value is relied on.
  return std::strtod(field.c_str(), nullptr);
}

// Fields of the list (counted from 0) in the order of a catalogue line, LP last.
constexpr int CATALOGUE_FIELDS[12] = {1, 2, 7, 8, 9, 12, 14, 15, 16, 17, 18, 0};

// Every written value is the list's text, and the catalogue loader reads it back as the
// double that text denotes; e derived with --derive-e reads back as 1 - q/a.
void expect_read_back(const std::string& list_text, const std::string& catalogue, bool derived) {
  const auto by_key = list_by_key(list_text);
  met::textio::record_reader in("mdc.cat", catalogue);
  const std::vector<met::shower_record> records = met::test_support::load_catalogue(in);
  std::istringstream lines(catalogue);
  std::size_t k = 0;
  std::size_t e_derived = 0;
  for (std::string line; std::getline(lines, line); ++k) {
    SCOPED_TRACE(line);
    const std::vector<std::string> w = words(line);
    ASSERT_EQ(w.size(), 12u);
    ASSERT_LT(k, records.size());
    const std::vector<std::string>& f = by_key.at(w[11] + " " + w[0] + " " + w[1]);
    const met::shower_record& r = records[k];
    const double read_back[9] = {r.ls, r.ra, r.dec, r.vg, r.orbit[0], r.orbit[1], r.orbit[2], r.orbit[3], r.orbit[4]};
    EXPECT_EQ(std::to_string(r.iau), f[1]);
    EXPECT_EQ(std::to_string(r.adno), f[2]);
    for (int j = 0; j < 9; ++j) {
      const std::string& field = f[static_cast<std::size_t>(CATALOGUE_FIELDS[j + 2])];
      if (j == 5 && derived && (field.empty() || field.front() == '(') ) {
        // e derived: 1 - q/a in doubles, q and a as the list gives them.
        EXPECT_EQ(read_back[j], 1.0 - denoted(f[14]) / denoted(f[13]));
        ++e_derived;
        continue;
      }
      std::string text = field;
      if (!text.empty() && text.front() == '(') text = text.substr(1, text.size() - 2);
      EXPECT_EQ(w[static_cast<std::size_t>(j + 2)], text);
      EXPECT_EQ(read_back[j], denoted(field));
    }
  }
  EXPECT_EQ(records.size(), k);
  if (!derived) {
    EXPECT_EQ(e_derived, 0u);
  }
}

TEST(RealList, EveryValueReadsBackAsTheListWritesIt) {
  const std::string text = read_file(REAL_LIST);
  ASSERT_EQ(count_lines(text), 1782u) << "the copy of the list in examples/mdc";  // no line feed after the last

  using met::test_support::import_text;
  const met::test_support::collected_import plain = import_text("streamfulldata.csv", text);
  EXPECT_EQ(plain.counts.written, 1325u);
  EXPECT_EQ(plain.counts.faults, 0u);
  expect_read_back(text, plain.catalogue, false);

  const met::test_support::collected_import all = import_text("streamfulldata.csv", text, {true, true, std::nullopt});
  EXPECT_EQ(all.counts.faults, 0u);
  EXPECT_GT(all.counts.written, plain.counts.written);
  expect_read_back(text, all.catalogue, true);
}

TEST(RealList, ImportedThenBothProgramsRunToTheEnd) {
  scratch_dir dir("mdc_import_real");
  for (const char* name : {"inparams.rad", "inparams.ele"}) {
    fs::copy_file(REAL_LIST.parent_path() / name, dir.path / name);
  }
  fs::copy_file(REAL_LIST, dir.path / "streamfulldata.csv");

  const run_result imported =
      run_mdc_import(dir.path, {"streamfulldata.csv", "-o", "mdc.cat", "--skipped", "skipped.txt"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  // The counts tie together: 450 + 8 = 458 left out, and 1325 + 458 = 1783 lines read. The two
  // line counts below check that the files hold what this message claims.
  EXPECT_EQ(imported.err,
            "mdc-import: streamfulldata.csv: 1783 lines read, 1325 solutions written, 458 left out (450 missing "
            "value, 8 uncertain value, 0 status, 0 unreadable)\n");
  const std::string catalogue = read_file(dir.path / "mdc.cat");
  EXPECT_EQ(count_lines(catalogue), 1325u);
  EXPECT_EQ(count_lines(read_file(dir.path / "skipped.txt")), 458u);
  // The ten (IAU, AdNo) pairs that occur twice stay apart.
  EXPECT_NE(catalogue.find("812 0 "), catalogue.rfind("812 0 "));

  using met::test_support::run_executable;
  const run_result elements = run_executable(MET_ELEMENTS_EXE, dir.path, {}, "", "", 600);
  EXPECT_EQ(elements.status, 0) << elements.err;
  EXPECT_EQ(elements.out, " Program successfully terminated.\n");
  EXPECT_EQ(elements.err, "");

  const run_result radiants = run_executable(MET_RADIANTS_EXE, dir.path, {}, "", "", 600);
  EXPECT_EQ(radiants.status, 0) << radiants.err;
  EXPECT_EQ(count_lines(radiants.out), 1326u);  // a progress line per shower and the closing line
  // 34 is the length of the closing line including its line feed. If the output were shorter, the
  // subtraction would wrap round and substr would throw, which also fails the test.
  EXPECT_EQ(radiants.out.substr(radiants.out.size() - 34), " Program successfully terminated.\n");
}

// The list read whole, against mdc-import run on it: every usable solution's record is the
// one the catalogue loader reads from the catalogue mdc-import wrote, bit for bit and in the
// same order, the same solutions are left out for the same reasons, and the counts agree;
// by default and with every rule that changes the values taken.
TEST(RealList, ReadWholeGivesWhatTheCatalogueLoaderReadsFromTheImport) {
  scratch_dir dir("mdc_read_whole");
  fs::copy_file(REAL_LIST, dir.path / "streamfulldata.csv");
  struct rules_row {
    std::vector<std::string> options;
    met::shower_list::list_rules rules;
    std::size_t usable;
  };
  for (const rules_row& r : {rules_row{{}, {}, 1325}, rules_row{{"--accept-uncertain", "--derive-e"}, {true, true, std::nullopt}, 0},
                             rules_row{{"--status", "1"}, {false, false, std::vector<std::int32_t>{1}}, 0}}) {
    std::vector<std::string> args = r.options;
    for (const char* a : {"streamfulldata.csv", "-o", "mdc.cat", "--skipped", "skipped.txt"}) args.push_back(a);
    SCOPED_TRACE(args.front());
    const run_result imported = run_mdc_import(dir.path, args);
    ASSERT_EQ(imported.status, 0) << imported.err;
    met::run_warnings warnings;
    const std::vector<met::shower_record> catalogue = met::load_catalogue((dir.path / "mdc.cat").string(), warnings);
    EXPECT_EQ(warnings.count(), 0u);
    // Read as mdc-import read it, by the same name, so that the messages name it alike.
    const fs::path here = fs::current_path();
    fs::current_path(dir.path);
    const met::shower_list::list_contents read = met::shower_list::read_list_file("streamfulldata.csv", r.rules, 100000);
    fs::current_path(here);
    if (r.usable != 0) {
      EXPECT_EQ(catalogue.size(), r.usable);
    }
    // The messages mdc-import wrote, without its name and its summary line; it shows only
    // the first 20 of each kind, so that beyond them the in-process import's are taken.
    std::vector<std::string> messages;
    std::istringstream err(imported.err);
    for (std::string line; std::getline(err, line);) {
      if (line.find(" lines read, ") == std::string::npos) messages.push_back(line.substr(std::string("mdc-import: ").size()));
    }
    const met::test_support::collected_import in_process =
        met::test_support::import_text("streamfulldata.csv", read_file(REAL_LIST), r.rules);
    if (in_process.messages.size() <= 20) {
      EXPECT_EQ(messages, in_process.messages);
    }
    EXPECT_EQ("mdc-import: " + met::mdc::summary_line("streamfulldata.csv", read.counts) + "\n",
              imported.err.substr(imported.err.rfind("mdc-import: ")));
    met::test_support::expect_same_as_import(read, catalogue, read_file(dir.path / "skipped.txt"), in_process.messages,
                                             in_process.counts);
  }
}

}  // namespace
