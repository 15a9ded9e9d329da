// The importer of the published list of all meteor showers: a table of small lists with the
// catalogue, the list of solutions left out and the messages each gives, and the summary
// line.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/inputs.hpp"
#include "common/run_stop.hpp"
#include "mdc_import/import_list.hpp"
#include "shower_list/list_showers.hpp"
#include "tests/file_test_support.hpp"
#include "tests/input_readers.hpp"
#include "tests/list_contents_check.hpp"
#include "tests/list_import_support.hpp"

namespace {

using met::shower_list::list_rules;
using met::test_support::collected_import;
using met::test_support::import_text;

// ---------------------------------------------------------------------------------------
// Small lists.

// A line of the list in its 26 fields with all nine values given (the list's fourth line,
// padding shortened), with some fields replaced: {field number, new text}.
std::string line(std::map<int, std::string> changes = {}) {
  // The nine values sit in fields 7 to 9 (LaSun, Ra, De), 12 (Vg) and 14 to 18 (q, e, peri, node,
  // inc). The expected strings of many cases repeat these numbers, so a change here must be
  // carried through to them.
  std::vector<std::string> f = {"4",    "1",     "3",    "CAP",  "alpha Capricornids  ", " annual ", "1",
                                "129",  "308.4", "-9.6", "0.9",  "0.3",                  "22.8",     "2.53",
                                "0.59", "0.77",  "269",  "127.7", "7",                   "21",       "0",
                                "0",    "169P/NEAT (= 2002 EX12) ", "  ", "P   ",        "4) <A href='x'>Cook, 1973</A>"};
  // The field number is used as an index without a check, so a key must lie between 0 and 25.
  for (const auto& [k, text] : changes) f[static_cast<std::size_t>(k)] = text;
  std::string out;
  // A bar goes before each field but the first, giving 25 bars for 26 fields. A bar at the end
  // would add an empty 27th field.
  for (std::size_t k = 0; k < f.size(); ++k) out += (k == 0 ? "" : "|") + f[k];
  // The line feed is the last character, and the cases that test line ends or add a field cut it
  // off with substr.
  return out + "\n";
}

// What the unchanged line() gives in the catalogue: IAUNo, AdNo, the nine values in the order
// LaSun, Ra, De, Vg, q, e, peri, node, inc, and LP at the end. The semi-major axis is not written.
const std::string WRITTEN = "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 4\n";

// Field numbers in the 26-field layout, counted from zero as in the messages. Cases that change
// other fields, such as 16 for peri, give the bare number.
constexpr int LP = 0, IAU = 1, ADNO = 2, CODE = 3, NAME = 4, STATUS = 6, VG = 12, A = 13, Q = 14, E = 15,
              REFS = 25;

list_rules accept_uncertain() { return {true, false, std::nullopt}; }
list_rules derive_e() { return {false, true, std::nullopt}; }
list_rules statuses(std::vector<std::int32_t> s) { return {false, false, std::move(s)}; }

struct list_case {
  std::string name;
  std::string text;
  list_rules options;
  std::string catalogue;
  // One line for each solution left out: LP, IAUNo, AdNo and Code, then the reasons. A blank key
  // is shown as "-", which keeps the columns in step.
  std::string skipped;
  // Faults and notes of a derived e share this list, in the order of the input lines. Values that
  // are merely missing or uncertain give no message.
  std::vector<std::string> messages;
  // Counts faults by field and not by line: q and e both unreadable on one line make two. Notes of
  // a derived e do not count, so most cases can leave this out.
  std::size_t faults = 0;
};

std::vector<list_case> list_cases() {
  const std::string two = line() + line({{LP, "5"}, {ADNO, "4"}, {VG, "(29.8)"}});
  return {
      {"OneSolution", line(), {}, WRITTEN, "", {}},
      {"PaddingAndTabsTrimmed",
       line({{7, "  129 "}, {8, "\t308.4\t"}, {9, " -09.6"}}),
       {},
       "1 3 129 308.4 -09.6 22.8 0.59 0.77 269 127.7 7 4\n",
       "",
       {}},
      {"UncertainLeftOut", two, {}, WRITTEN, "5 1 4 CAP uncertain=Vg\n", {}},
      {"UncertainAccepted", two, accept_uncertain(), WRITTEN + "1 4 129 308.4 -9.6 29.8 0.59 0.77 269 127.7 7 5\n", "",
       {}},
      {"BlankValuesMissing",
       line({{Q, "       "}, {E, ""}, {16, " "}}),
       {},
       "",
       "4 1 3 CAP missing=q,e,peri\n",
       {}},
      // Missing outweighs uncertain: accepting uncertain values would not bring it in.
      {"MissingAndUncertain", line({{E, " "}, {VG, "(29.8)"}}), {}, "", "4 1 3 CAP missing=e uncertain=Vg\n", {}},
      {"CommentsAndBlankLinesPassedOver",
       ": Meteor Data Center list of all showers\n:last update 2024-01-01\n\n   \n" + line() + "\n",
       {},
       WRITTEN,
       "",
       {}},
      {"NoFinalLineFeed", line().substr(0, line().size() - 1), {}, WRITTEN, "", {}},
      {"CrLfLineEnds", ":comment\r\n" + line().substr(0, line().size() - 1) + "\r\n" + line({{LP, "5"}}) ,
       {}, WRITTEN + "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 5\n", "", {}},
      {"ByteOrderMark", "\xEF\xBB\xBF" + line(), {}, WRITTEN, "", {}},
      // Names and references outside ASCII, with bytes that are not even UTF-8.
      {"TextOutsideAsciiPassesThrough",
       line({{NAME, "\xCE\xB1 Capricornids \xE2\x80\x93 \xFF"}, {REFS, "Jenniskens \xC3\xA9t al. \x01"}}),
       {},
       WRITTEN,
       "",
       {}},
      {"HeadingTakesFieldsByName",
       "LP | AdNo | IAUNo | Code | s | a | q | e | inc | node | peri | LaSun | Ra | De | Vg\n"
       "7 | 2 | 10 | QUA | 1 | 3.1 | 0.98 | 0.685 | 72.0 | 283.2 | 172.5 | 283.2 | 230.2 | 49.2 | 41.2\n",
       {},
       "10 2 283.2 230.2 49.2 41.2 0.98 0.685 172.5 283.2 72.0 7\n",
       "",
       {}},
      {"HeadingInAComment",
       ":LP|IAUNo|AdNo|LaSun|Ra|De|Vg|q|e|peri|node|inc\n8|10|2|283.2|230.2|49.2|41.2|0.98|0.685|172.5|283.2|72\n",
       {},
       "10 2 283.2 230.2 49.2 41.2 0.98 0.685 172.5 283.2 72 8\n",
       "",
       {}},
      {"WrongFieldCounts",
       line() + "5|1|4|CAP|short line\n" + line({{LP, "6"}}).substr(0, line().size() - 1) + "|extra\n" + line({{LP, "7"}}),
       {},
       WRITTEN + "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 7\n",
       "5 1 4 CAP fields=5\n6 1 3 CAP fields=27\n",
       {"list.csv: line 2: 5 fields where the list has 26", "list.csv: line 3: 27 fields where the list has 26"},
       2},
      {"BadNumbers",
       line({{VG, "1.2.3"}}) + line({{LP, "5"}, {Q, "12a"}, {E, "nan"}}) + line({{LP, "6"}, {16, "1e999"}}) +
           line({{LP, "7"}, {E, "\x1b[2J"}}) + line({{LP, "8"}}),
       {},
       "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 8\n",
       "4 1 3 CAP unreadable=Vg\n5 1 3 CAP unreadable=q,e\n6 1 3 CAP unreadable=peri\n7 1 3 CAP unreadable=e\n",
       {"list.csv: line 1: field 12 (Vg): \"1.2.3\" is not a number",
        "list.csv: line 2: field 14 (q): \"12a\" is not a number",
        "list.csv: line 2: field 15 (e): \"nan\" is not a number",
        "list.csv: line 3: field 16 (peri): \"1e999\" is not a number",
        "list.csv: line 4: field 15 (e): \"\\x1b[2J\" is not a number"},
       5},
      // Outside the nine, only LP, IAUNo and AdNo must read.
      {"KeysMustBeIntegers",
       line({{IAU, "1.5"}}) + line({{LP, ""}}) + line({{LP, "6"}, {ADNO, "99999999999"}}) +
           line({{LP, "7"}, {A, "Inf."}, {10, "x"}, {STATUS, "?"}}),
       {},
       "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 7\n",
       "4 1.5 3 CAP unreadable=IAUNo\n- 1 3 CAP unreadable=LP\n6 1 99999999999 CAP unreadable=AdNo\n",
       {"list.csv: line 1: field 1 (IAUNo): \"1.5\" is not a 32-bit integer",
        "list.csv: line 2: field 0 (LP): \"\" is not a 32-bit integer",
        "list.csv: line 3: field 2 (AdNo): \"99999999999\" is not a 32-bit integer"},
       3},
      // Two solutions of one shower with the same AdNo stay apart by LP.
      {"DuplicateKeysKept", line({{LP, "1551"}, {IAU, "812"}, {ADNO, "0"}}) + line({{LP, "1552"}, {IAU, "812"}, {ADNO, "0"}}),
       {},
       "812 0 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 1551\n812 0 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 1552\n",
       "",
       {}},
      {"StatusSelected",
       line({{STATUS, "1"}}) + line({{LP, "5"}, {STATUS, "0"}}) + line({{LP, "6"}, {STATUS, "-2"}, {E, ""}}) +
           line({{LP, "7"}, {STATUS, ""}}),
       statuses({1}),
       WRITTEN,
       "5 1 3 CAP status=0\n6 1 3 CAP status=-2 missing=e\n7 1 3 CAP status=-\n",
       {}},
      {"StatusList", line({{STATUS, "1"}}) + line({{LP, "5"}, {STATUS, "-2"}}) + line({{LP, "6"}, {STATUS, "4"}}),
       statuses({-2, 1}),
       WRITTEN + "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 5\n",
       "6 1 3 CAP status=4\n",
       {}},
      {"DeriveE",
       // 1 - 0.59/2.53, a hyperbolic orbit from a negative a, and an uncertain e not taken.
       line({{E, ""}}) + line({{LP, "5"}, {E, ""}, {A, "-6.4"}, {Q, "0.963"}}) + line({{LP, "6"}, {E, "(0.7)"}}),
       derive_e(),
       "1 3 129 308.4 -9.6 22.8 0.59 0.766798418972332 269 127.7 7 4\n"
       "1 3 129 308.4 -9.6 22.8 0.963 1.15046875 269 127.7 7 5\n"
       "1 3 129 308.4 -9.6 22.8 0.59 0.766798418972332 269 127.7 7 6\n",
       "",
       {"list.csv: line 1: e derived as 1 - q/a = 0.766798418972332 (q 0.59, a 2.53)",
        "list.csv: line 2: e derived as 1 - q/a = 1.15046875 (q 0.963, a -6.4)",
        "list.csv: line 3: e derived as 1 - q/a = 0.766798418972332 (q 0.59, a 2.53)"}},
      // a = q: a circle, e exactly 0, which is an eccentricity and is written.
      {"DeriveEOfAnOrbitWhoseAIsQ", line({{E, ""}, {A, "0.59"}}), derive_e(),
       "1 3 129 308.4 -9.6 22.8 0.59 0 269 127.7 7 4\n", "",
       {"list.csv: line 1: e derived as 1 - q/a = 0 (q 0.59, a 0.59)"}},
      {"DeriveENeedsAPlainA",
       line({{E, ""}, {A, "Inf."}}) + line({{LP, "5"}, {E, ""}, {A, "999"}}) + line({{LP, "6"}, {E, ""}, {A, "(2.5)"}}) +
           line({{LP, "7"}, {E, ""}, {A, "0.3"}}) + line({{LP, "8"}, {E, ""}, {A, ""}}) +
           line({{LP, "9"}, {E, ""}, {A, "0"}}) + line({{LP, "10"}, {E, "(0.7)"}, {Q, "(0.6)"}}) +
           line({{LP, "11"}, {A, "2"}}),
       derive_e(),
       // A given e is never replaced.
       "1 3 129 308.4 -9.6 22.8 0.59 0.77 269 127.7 7 11\n",
       "4 1 3 CAP missing=e\n5 1 3 CAP missing=e\n6 1 3 CAP missing=e\n7 1 3 CAP missing=e\n"
       "8 1 3 CAP missing=e\n9 1 3 CAP missing=e\n10 1 3 CAP uncertain=q,e\n",
       {}},
      // A solution left out for another value gets no note of its e.
      {"DerivedEOfASolutionLeftOut", line({{E, ""}, {VG, "(29.8)"}}), derive_e(), "", "4 1 3 CAP uncertain=Vg\n", {}},
      // With uncertain values accepted, an uncertain a serves, and an uncertain e is kept.
      {"DeriveEFromAnUncertainA",
       line({{E, ""}, {A, "(2.5)"}}) + line({{LP, "5"}, {E, "(0.7)"}}),
       {true, true, std::nullopt},
       "1 3 129 308.4 -9.6 22.8 0.59 0.764 269 127.7 7 4\n1 3 129 308.4 -9.6 22.8 0.59 0.7 269 127.7 7 5\n",
       "",
       {"list.csv: line 1: e derived as 1 - q/a = 0.764 (q 0.59, a 2.5)"}},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// list_case. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const list_case& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; each case brings all its input through GetParam.
class ListCase : public ::testing::TestWithParam<list_case> {};

TEST_P(ListCase, CatalogueSkippedAndMessages) {
  const list_case& c = GetParam();
  const collected_import r = import_text("list.csv", c.text, c.options);
  EXPECT_EQ(r.catalogue, c.catalogue);
  EXPECT_EQ(r.skipped, c.skipped);
  EXPECT_EQ(r.messages, c.messages);
  EXPECT_EQ(r.counts.faults, c.faults);
  EXPECT_TRUE(r.counts.has_list_layout);
  // Every solution is either written or left out, once.
  std::size_t solutions = 0;
  for (char ch : r.catalogue) solutions += ch == '\n';
  EXPECT_EQ(r.counts.written, solutions);
  std::size_t skipped = 0;
  for (char ch : r.skipped) skipped += ch == '\n';
  EXPECT_EQ(r.counts.left_out_total(), skipped);
}

// The list read whole gives, for the same list and rules, the records the catalogue loader
// reads from the import's catalogue, the same solutions left out for the same reasons, and
// the import's messages and counts.
TEST_P(ListCase, ReadWholeAgreesWithTheImport) {
  const list_case& c = GetParam();
  const collected_import r = import_text("list.csv", c.text, c.options);
  const met::shower_list::list_contents read = met::shower_list::read_list_contents("list.csv", c.text, c.options, 1000);
  met::textio::record_reader catalogue("list.cat", r.catalogue);
  met::test_support::expect_same_as_import(read, met::test_support::load_catalogue(catalogue), r.skipped, r.messages,
                                           r.counts);
}

// The lambda puts the case's name in place of an index, so a single case can be picked with a test
// filter, as in Lists/ListCase.CatalogueSkippedAndMessages/DeriveE.
INSTANTIATE_TEST_SUITE_P(Lists, ListCase, ::testing::ValuesIn(list_cases()),
                         [](const ::testing::TestParamInfo<list_case>& info) { return info.param.name; });

TEST(ImportList, WithoutALineOfTheListsLayout) {
  for (const std::string& text : {std::string(""), std::string(":only a comment\n\n"),
                                 std::string("4 1 261.6 112.9 32.3 34.6 0.141 0.898 324.2 261.6 23.5 0\n"),
                                 std::string("a|b|c\n")}) {
    const collected_import r = import_text("x.csv", text);
    EXPECT_FALSE(r.counts.has_list_layout) << text;
    EXPECT_FALSE(met::shower_list::has_list_layout(text)) << text;
    EXPECT_EQ(r.catalogue, "");
  }
  // A heading alone is a list without solutions; a faulty line before the first line of the
  // layout does not hide it.
  for (const std::string& text :
       {std::string("LP|IAUNo|AdNo|LaSun|Ra|De|Vg|q|e|peri|node|inc\n"), "a|b|c\n" + line()}) {
    EXPECT_TRUE(import_text("x.csv", text).counts.has_list_layout) << text;
    EXPECT_TRUE(met::shower_list::has_list_layout(text)) << text;
  }
}

TEST(ImportList, SummaryCountsEveryReason) {
  const std::string text = ":comment\n" + line() + line({{LP, "5"}, {VG, "(29.8)"}}) + line({{LP, "6"}, {Q, ""}}) +
                           line({{LP, "7"}, {STATUS, "0"}}) + line({{LP, "8"}, {Q, "x"}}) + "1|2\n" +
                           line({{LP, "9"}, {E, ""}, {A, "2"}});
  const collected_import r = import_text("list.csv", text, {false, true, std::vector<std::int32_t>{1}});
  EXPECT_EQ(met::mdc::summary_line("list.csv", r.counts),
            "list.csv: 8 lines read, 2 solutions written, 5 left out (1 missing value, 1 uncertain value, 1 status, "
            "2 unreadable), 1 with e derived from q and a");
  EXPECT_EQ(met::mdc::summary_line("list.csv", import_text("list.csv", line()).counts),
            "list.csv: 1 line read, 1 solution written, 0 left out (0 missing value, 0 uncertain value, 0 status, "
            "0 unreadable)");
}

// The texts a program joins to its catalogue, as the list writes them without padding;
// keys that do not read are left empty, whatever the line; a line of the wrong field count
// keeps what it has at the layout's positions.
TEST(ReadListWhole, KeysAndTextsOfEverySolution) {
  const std::string text = line({{STATUS, " -2 "}}) + line({{LP, "5"}, {IAU, "1.5"}, {E, ""}}) +
                           line({{LP, "6"}, {CODE, ""}, {NAME, "  "}, {22, ""}}) + "7|8|9|XYZ|short\n";
  const met::shower_list::list_contents read = met::shower_list::read_list_contents("list.csv", text, {});
  ASSERT_EQ(read.solutions.size(), 4u);
  const auto& a = read.solutions[0];
  EXPECT_EQ(a.line, 1u);
  EXPECT_EQ(a.lp, 4);
  EXPECT_EQ(a.iau, 1);
  EXPECT_EQ(a.adno, 3);
  EXPECT_EQ(a.code, "CAP");
  EXPECT_EQ(a.name, "alpha Capricornids");
  EXPECT_EQ(a.activity, "annual");
  EXPECT_EQ(a.status, "-2");
  EXPECT_EQ(a.parent, "169P/NEAT (= 2002 EX12)");
  ASSERT_TRUE(a.record);
  EXPECT_EQ(a.record->trailing_int, 4);
  EXPECT_EQ(a.record->orbit[1], 0.77);
  const auto& b = read.solutions[1];
  EXPECT_EQ(b.lp, 5);
  EXPECT_FALSE(b.iau);
  EXPECT_EQ(b.left_out, met::shower_list::left_out_reason::unreadable);
  EXPECT_EQ(b.details, "unreadable=IAUNo missing=e");
  EXPECT_EQ(b.name, "alpha Capricornids");
  const auto& c = read.solutions[2];
  EXPECT_EQ(c.code, "");
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(c.parent, "");
  const auto& d = read.solutions[3];
  EXPECT_EQ(d.line, 4u);
  EXPECT_EQ(d.lp, 7);
  EXPECT_EQ(d.iau, 8);
  EXPECT_EQ(d.adno, 9);
  EXPECT_EQ(d.code, "XYZ");
  EXPECT_EQ(d.left_out, met::shower_list::left_out_reason::unreadable);
  EXPECT_EQ(d.details, "fields=5");
  EXPECT_EQ(read.faults.kept(), (std::vector<std::string>{"list.csv: line 2: field 1 (IAUNo): \"1.5\" is not a 32-bit integer",
                                                          "list.csv: line 4: 5 fields where the list has 26"}));
}

// Only the first messages are kept, the others counted; the solutions are all there.
TEST(ReadListWhole, FaultMessagesKeptUpToTheirLimit) {
  std::string text;
  for (int k = 0; k < 30; ++k) text += line({{LP, std::to_string(k + 10)}, {Q, "x"}});
  const met::shower_list::list_contents read = met::shower_list::read_list_contents("list.csv", text, {}, 3);
  EXPECT_EQ(read.solutions.size(), 30u);
  EXPECT_EQ(read.counts.faults, 30u);
  EXPECT_EQ(read.faults.count(), 30u);
  const std::vector<std::string> kept = read.faults.kept();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[2], "list.csv: line 3: field 14 (q): \"x\" is not a number");
}

// The file faults are mdc-import's: the same reading of the file, the same check of its
// layout, the file named as messages show it.
TEST(ReadListWhole, FileFaultsNameTheFile) {
  met::test_support::scratch_dir dir("read_list_whole");
  met::test_support::write_file(dir.path / "cat.txt", WRITTEN);
  met::test_support::write_file(dir.path / "list.csv", line());
  struct row {
    std::string file;
    std::string message;
  };
  for (const row& r : {row{(dir.path / "none.csv").string(), "none.csv: cannot open: No such file or directory"},
                       row{dir.path.string(), ": cannot read: Is a directory"},
                       row{(dir.path / "cat.txt").string(),
                           "cat.txt: no line has the layout of the list of meteor showers (26 fields separated by '|')"}}) {
    SCOPED_TRACE(r.file);
    try {
      met::shower_list::read_list_file(r.file, {});
      ADD_FAILURE() << "no fault";
    } catch (const met::file_fault& f) {
      EXPECT_TRUE(std::string(f.what()).ends_with(r.message)) << f.what();
    }
  }
  EXPECT_EQ(met::shower_list::read_list_file((dir.path / "list.csv").string(), {}).solutions.size(), 1u);
}

}  // namespace
