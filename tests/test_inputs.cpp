// Parameter files of both programs and loading of the shower catalogue.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/inputs.hpp"
#include "tests/input_readers.hpp"
#include "common/run_stop.hpp"
#include "common/run_warnings.hpp"
#include "tests/file_test_support.hpp"

namespace {

using met::file_fault;
using met::shower_record;

// Gives a test its own scratch directory, writes input text there as real files, and turns a
// reader's exception into a string that can be compared with an expected message. A typical case
// goes from text through file() to a path, from the path to a reader, and from there to the
// values, the warnings or the text returned by fault_of(). googletest builds a new fixture object
// for each test, so files are shared between the cases of one test but not through this object
// between tests.
class InputFiles : public ::testing::Test {
 protected:
  // Returns the full path, which is what the readers take and what they put at the head of their
  // messages. The table-driven tests write one name again for each case, so a write has to replace
  // the earlier contents.
  std::string file(const std::string& name, const std::string& text) const {
    const std::string p = (dir_ / name).string();
    met::test_support::write_file(p, text);
    return p;
  }

  // The fault message with the directory taken off the file name.
  template <class F>
  std::string fault_of(F&& f) const {
    // Only file_fault is turned into text. An exception of another type leaves this function and
    // fails the test through googletest, so a reader that starts throwing something else can't
    // pass as an expected fault.
    try {
      f();
    } catch (const file_fault& e) {
      std::string m = e.what();
      // The directory is cut off only when the message really starts with it. A message about a
      // file elsewhere, such as /dev/zero, stays whole, and one shorter than the prefix simply
      // compares unequal.
      const std::string prefix = dir_.string() + "/";
      if (m.compare(0, prefix.size(), prefix) == 0) m.erase(0, prefix.size());
      return m;
    }
    // Reached when the call returns normally. The text matches no expected message, so a reader
    // that accepts bad input shows up as a readable mismatch.
    return "no fault";
  }

  // dir_ is a reference into scratch_, and members are initialised in the order of their
  // declaration, so scratch_ must stay above it.
  met::test_support::scratch_dir scratch_{"inputs"};
  const std::filesystem::path& dir_ = scratch_.path;
};

// The sixteen lines of a parameter file from the eight values, with comments between.
std::string parameter_file(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += "comment line\n" + v + "\n";
  return text;
}

// ---------------------------------------------------------------------------------------
// Parameter files.

TEST_F(InputFiles, RadiantsParameters) {
  const std::string p = file("inparams.rad",
                             "Name of the catalogue file\n"
                             "showers.cat   the catalogue (a remark)\n"
                             "  indented comment\n"
                             "'result table.tab'\n"
                             "x\n"
                             "'out/deviations, list;1.dev  '\n"
                             "LS tolerance\n"
                             "1\n"
                             "RA\n"
                             "2.5D0 degrees\n"
                             "DEC\n"
                             "-1e-1,\n"
                             "Vg\n"
                             "0\n"
                             "switch\n"
                             "1 log on\n");
  const met::radiants_parameters r = met::test_support::read_radiants_parameters(p);
  EXPECT_EQ(r.catalogue_file, "showers.cat");
  EXPECT_EQ(r.table_file, "result table.tab");
  EXPECT_EQ(r.deviation_file, "out/deviations, list;1.dev");  // trailing blanks are not part of a name
  EXPECT_EQ(r.tol_LS, 1.0);
  EXPECT_EQ(r.tol_RA, 2.5);
  EXPECT_EQ(r.tol_DEC, -0.1);
  EXPECT_EQ(r.tol_Vg, 0.0);
  EXPECT_EQ(r.debug_flag, 1);
}

TEST_F(InputFiles, ElementsParametersWithLongNamesAndCrLf) {
  const std::string long_name = "a_catalogue_name_well_beyond_24_chars.cat";
  std::string text = parameter_file({long_name, "'/tmp/some dir/elements table.tab'", "dev.out", "0.01", "1E-2",
                                     "2", "3.0d0", "-5"});
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const met::elements_parameters e = met::test_support::read_elements_parameters(file("inparams.ele", crlf));
  EXPECT_EQ(e.catalogue_file, long_name);
  EXPECT_EQ(e.table_file, "/tmp/some dir/elements table.tab");
  EXPECT_EQ(e.deviation_file, "dev.out");
  EXPECT_EQ(e.tol_q, 0.01);
  EXPECT_EQ(e.tol_e, 0.01);
  EXPECT_EQ(e.tol_arg, 2.0);
  EXPECT_EQ(e.tol_node, 3.0);
  EXPECT_EQ(e.tol_i, -5.0);
}

TEST_F(InputFiles, ParameterFileFaults) {
  const std::vector<std::string> good = {"c.cat", "t.tab", "d.dev", "1", "1", "1", "1", "1"};
  auto with = [&](std::size_t k, const std::string& v) {
    std::vector<std::string> values = good;
    values[k] = v;
    return parameter_file(values);
  };
  // A blank comment line is passed over: the next line is taken as the comment and every
  // later read takes the line after its own, until a tolerance meets comment text.
  std::string blank_comment = parameter_file(good);
  blank_comment.replace(blank_comment.find("comment line\nt.tab"), 12, "   ");

  struct fault_case {
    const char* what;
    std::string text;
    std::string radiants_message;
  };
  const std::vector<fault_case> cases = {
      {"empty file", "", "inparams.rad: end of file (the file is empty): item 1 of 1 not read"},
      {"short file", parameter_file({"c.cat", "t.tab", "d.dev", "1", "1"}),
       "inparams.rad: end of file after line 10: item 1 of 1 not read"},
      {"last value missing", parameter_file(good).substr(0, parameter_file(good).rfind("1\n")),
       "inparams.rad: end of file after line 15: item 1 of 1 not read"},
      {"tolerance that is text", with(3, "one degree"),
       "inparams.rad: line 8: item 1: bad value \"one\" (expected a real number)"},
      {"switch that is a fraction", with(7, "1.0"),
       "inparams.rad: line 16: item 1: bad value \"1.0\" (expected an integer)"},
      // The reads after it take each line for the one before: the fault is named where it
      // begins, not where a comment first meets a tolerance.
      {"blank comment line", blank_comment,
       "inparams.rad: line 3: a line is missing or empty here (a comment must hold at least one word), so the lines "
       "after it were read out of place"},
      {"empty value line", with(4, ""),
       "inparams.rad: line 10: a line is missing or empty here (a comment must hold at least one word), so the lines "
       "after it were read out of place"},
      {"comment opening an unclosed quote", "'quoted comment\n" + parameter_file(good).substr(13),
       "inparams.rad: line 1: the quote opened here is never closed (the file ends after line 16)"},
      {"name opening an unclosed quote", with(2, "'d.dev"),
       "inparams.rad: line 6: the quote opened here is never closed (the file ends after line 16)"},
      {"empty quoted file name", with(1, "''"), "inparams.rad: line 4: empty file name"},
      {"file name of blanks", with(0, "'   '"), "inparams.rad: line 2: empty file name"},
      {"null value for a file name", with(2, ", remark"), "inparams.rad: line 6: empty file name"},
  };
  for (const fault_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = file("inparams.rad", c.text);
    EXPECT_EQ(fault_of([&] { met::test_support::read_radiants_parameters(p); }), c.radiants_message);
  }

  EXPECT_EQ(fault_of([&] { met::test_support::read_elements_parameters((dir_ / "inparams.ele").string()); }),
            "inparams.ele: cannot open: No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "inparams.ele"));
  // The elements file ends with a real where the radiants file has the switch.
  EXPECT_EQ(met::test_support::read_elements_parameters(file("inparams.ele", with(7, "1.5"))).tol_i, 1.5);
}

// Values that the free-format rules read otherwise than they were meant are read as before,
// and warned of.
TEST_F(InputFiles, ParameterWarnings) {
  struct warning_case {
    const char* what;
    std::vector<std::string> values;
    std::vector<std::string> warnings;
  };
  const std::vector<warning_case> cases = {
      {"plain file", {"c.cat", "t.tab", "d.dev", "1", "1", "1", "1", "1"}, {}},
      {"remarks, quoted slashes and commas",
       {"c.cat the catalogue", "'out/t.tab'", "'d,1.dev'", "1, LS", "1 ,5", "1.5e1", "2", "0 no log"},
       {}},
      {"decimal commas",
       {"c.cat", "t.tab", "d.dev", "1,5", "1", "-0,25 degrees", "1", "1,0"},
       {"inparams.rad: line 8: \"1,5\" is read as 1; a decimal comma must be written as a point",
        "inparams.rad: line 12: \"-0,25\" is read as -0; a decimal comma must be written as a point",
        "inparams.rad: line 16: \"1,0\" is read as 1; a decimal comma must be written as a point"}},
      {"names with a slash",
       {"data/c.cat", "t.tab", "out/d.dev remark", "1", "1", "1", "1", "1"},
       {"inparams.rad: line 2: \"data/c.cat\" is read as the name \"data\"; a name with a slash must be written "
        "between apostrophes",
        "inparams.rad: line 6: \"out/d.dev\" is read as the name \"out\"; a name with a slash must be written "
        "between apostrophes"}},
  };
  for (const warning_case& c : cases) {
    SCOPED_TRACE(c.what);
    met::run_warnings warnings;
    const met::radiants_parameters p = met::read_radiants_parameters(file("inparams.rad", parameter_file(c.values)), warnings);
    std::vector<std::string> got = warnings.kept();
    for (std::string& w : got) w.erase(0, dir_.string().size() + 1);
    EXPECT_EQ(got, c.warnings);
    // Read as the free-format rules have it, warning or not.
    const met::radiants_parameters plain = met::test_support::read_radiants_parameters(file("plain.rad", parameter_file(c.values)));
    EXPECT_EQ(p.table_file, plain.table_file);
    EXPECT_EQ(p.tol_LS, plain.tol_LS);
    EXPECT_EQ(p.debug_flag, plain.debug_flag);
  }

  // A blank line between a value and the next comment is passed over and the file reads as
  // it should; still the layout has a line too many, which is worth a word.
  // Warnings come in the order of the lines, the empty line first.
  std::string extra_blank = parameter_file({"c.cat", "t.tab", "d.dev", "1,5", "2", "3", "4", "1"});
  extra_blank.insert(extra_blank.find("comment line\nt.tab"), "\n");
  met::run_warnings warnings;
  const met::radiants_parameters p = met::read_radiants_parameters(file("inparams.rad", extra_blank), warnings);
  EXPECT_EQ(p.table_file, "t.tab");
  EXPECT_EQ(p.tol_Vg, 4.0);
  ASSERT_EQ(warnings.count(), 2u);
  EXPECT_EQ(warnings.kept()[0].substr(dir_.string().size() + 1),
            "inparams.rad: line 3: an empty line was passed over, and every value after it was read from one line "
            "further down");
  EXPECT_EQ(warnings.kept()[1].substr(dir_.string().size() + 1),
            "inparams.rad: line 9: \"1,5\" is read as 1; a decimal comma must be written as a point");
}

// ---------------------------------------------------------------------------------------
// Catalogue.

shower_record shower(std::int32_t iau, std::int32_t adno, double ls, double ra, double dec, double vg, double q,
                     double e, double arg, double node, double incl, std::int32_t trailing) {
  // The arguments follow the order of the twelve values in a catalogue record, so a row such as 1
  // to 12 can be copied straight into an expected record.
  shower_record r;
  r.iau = iau;
  r.adno = adno;
  r.ls = ls;
  r.ra = ra;
  r.dec = dec;
  r.vg = vg;
  r.orbit = {q, e, arg, node, incl};
  r.trailing_int = trailing;
  return r;
}

void expect_same(const std::vector<shower_record>& got, const std::vector<shower_record>& want) {
  // Must stop here on a mismatch, as the loop indexes both vectors by the size of the first.
  // ASSERT_EQ returns from this helper alone, which is why the helper returns void; the calling
  // test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k + 1));
    // Exact comparison throughout, doubles included: the text read and the literal expected must
    // round to the same value.
    EXPECT_EQ(got[k].iau, want[k].iau);
    EXPECT_EQ(got[k].adno, want[k].adno);
    EXPECT_EQ(got[k].ls, want[k].ls);
    EXPECT_EQ(got[k].ra, want[k].ra);
    EXPECT_EQ(got[k].dec, want[k].dec);
    EXPECT_EQ(got[k].vg, want[k].vg);
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(got[k].orbit[j], want[k].orbit[j]) << "orbit " << j;
    EXPECT_EQ(got[k].trailing_int, want[k].trailing_int);
  }
}

TEST_F(InputFiles, CatalogueLayoutsThatLoadAlike) {
  const shower_record a = shower(4, 0, 283.3, 230.1, 48.5, 40.4, 0.977, 0.672, 172.5, 283.3, 72.5, 1);
  const shower_record b = shower(7, 1, 140.0, 46.2, 57.4, 58.9, 0.952, 0.985, 151.5, 140.0, 113.0, 0);
  const std::string line_a = "4 0 283.3 230.1 48.5 40.4 0.977 0.672 172.5 283.3 72.5 1";
  const std::string line_b = "7 1 140.0 46.2 57.4 58.9 0.952 0.985 151.5 140.0 113.0 0";

  struct layout {
    const char* what;
    std::string text;
  };
  const std::vector<layout> layouts = {
      {"one record per line", line_a + "\n" + line_b + "\n"},
      {"no final line end", line_a + "\n" + line_b},
      {"blank lines between and after", "\n" + line_a + "\n\n  \t\n" + line_b + "\n\n\n   \n"},
      {"records split over lines", "4 0 283.3 230.1\n48.5 40.4 0.977\n\n0.672 172.5 283.3 72.5 1\n7 1 140.0 46.2 57.4 58.9 "
                                   "0.952\n0.985 151.5 140.0 113.0 0\n"},
      {"extra values ignored", line_a + " 99 98 x\n" + line_b + " 5\n"},
      {"CR LF line ends", line_a + "\r\n" + line_b + "\r\n\r\n"},
      {"commas, tabs, exponents", "4,0,283.3,230.1,48.5,40.4,0.977,0.672,172.5,283.3,72.5,1\n"
                                  "7\t1\t1.4d2 46.2 57.4 58.9 9.52E-1 0.985 151.5 140.0 113.0 0\n"},
  };
  for (const layout& l : layouts) {
    SCOPED_TRACE(l.what);
    expect_same(met::test_support::load_catalogue(file("showers.cat", l.text)), {a, b});
  }
}

TEST_F(InputFiles, CatalogueRecordsThatAreShortOrCut) {
  // Eleven values on the first line: its trailing_int is the first value of the next line,
  // the rest of which is lost; the third line loads normally.
  expect_same(met::test_support::load_catalogue(file("eleven.cat",
                                       "1 2 3 4 5 6 7 8 9 10 11\n"
                                       "20 21 22 23 24 25 26 27 28 29 30 31\n"
                                       "40 41 42 43 44 45 46 47 48 49 50 51\n")),
              {shower(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20), shower(40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51)});

  // Null values and a slash leave fields at zero, never at the previous record's values; a
  // record cut short by the end of the file is dropped.
  expect_same(met::test_support::load_catalogue(file("nulls.cat",
                                       "1 2 3 4 5 6 7 8 9 10 11 12\n"
                                       "5 6,,8 9 10 11 12 13 14 15 16\n"
                                       "2*9 /\n"
                                       "3*1 2*2.5 7*\n"
                                       "30 31 32 33\n")),
              {shower(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), shower(5, 6, 0, 8, 9, 10, 11, 12, 13, 14, 15, 16),
               shower(9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), shower(1, 1, 1, 2.5, 2.5, 0, 0, 0, 0, 0, 0, 0)});

  EXPECT_TRUE(met::test_support::load_catalogue(file("empty.cat", "")).empty());
  EXPECT_TRUE(met::test_support::load_catalogue(file("blank.cat", "\n  \n\r\n")).empty());
}

// What the reader passes over is warned of, one line each, the records loaded as before.
TEST_F(InputFiles, CatalogueWarnings) {
  const std::string good = "4 0 283.3 230.1 48.5 40.4 0.977 0.672 172.5 283.3 72.5 1\n";
  const std::string eleven = "1 2 3 4 5 6 7 8 9 10 11\n";
  struct warning_case {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
  };
  const std::vector<warning_case> cases = {
      {"clean, split and spaced records", good + "\n4 0 283.3 230.1\n48.5 40.4 0.977\n0.672 172.5 283.3 72.5 1\n" + good, {}},
      {"values separated by commas alone", "4,0,283.3,230.1,48.5,40.4,0.977,0.672,172.5,283.3,72.5,1\n", {}},
      {"thirteen values", "1 2 3 4 5 6 7 8 9 10 11 12 13\n" + good,
       {"c.cat: line 1: 1 value after the record was ignored"}},
      {"two records on a line", good.substr(0, good.size() - 1) + " " + good + good,
       {"c.cat: line 1: 12 values after the record were ignored"}},
      {"thirteen values, commas alone", "4,0,283.3,230.1,48.5,40.4,0.977,0.672,172.5,283.3,72.5,1,7\n",
       {"c.cat: line 1: 1 value after the record was ignored"}},
      {"copies of a repeat beyond the record", "1 2 3 4 5 6 7 8 9 10 11 3*12\n",
       {"c.cat: line 1: 2 values after the record were ignored"}},
      // LS 261, RA 6, DEC 112, Vg 9, q 32, e 3, ...
      {"decimal commas", "4 1 261,6 112,9 32,3 34,6 0,141 0,898 324,2 261,6 23,5 0\n",
       {"c.cat: line 1: \"261,6\" at item 3 was read as two values, and 9 values after the record were ignored; a "
        "decimal comma must be written as a point",
        "c.cat: line 1: DEC = 112 deg lies beyond a pole; the record is used as it stands"}},
      // Eleven values and a decimal comma fill a record, every value after the comma one
      // item on.
      {"a decimal comma that fills the record", "1 2 3,5 4 5 6 7 8 9 10 11\n" + good,
       {"c.cat: line 1: \"3,5\" at item 3 was read as two values; a decimal comma must be written as a point"}},
      {"a line of eleven values", eleven + "20 21 22 23 24 25 26 27 28 29 30 31\n" + good,
       {"c.cat: line 1: fewer than 12 values: the record took the first values of line 2, and the 11 values left "
        "there were ignored"}},
      {"every line of eleven values", "\n" + eleven + eleven + eleven + eleven + eleven,
       {"c.cat: line 2: fewer than 12 values: the record took the first values of line 3, and the 10 values left "
        "there were ignored (2 records were read this way)",
        "c.cat: line 6: the file ends inside this record (11 of 12 values), which was dropped"}},
      {"a slash", "1 2 3 4 5 6 7 / 8 9\n", {"c.cat: line 1: a slash ended the record after 7 of 12 values; the "
                                             "other fields are 0, and 2 values after the slash were ignored"}},
      {"a slash and a remark-free rest", "1 2 3 4 5 6 7 8 9 10 /\n",
       {"c.cat: line 1: a slash ended the record after 10 of 12 values; the other fields are 0"}},
      {"cut short by the end of the file", good + "\n30 31 32\n33", {"c.cat: line 3: the file ends inside this record "
                                                                      "(4 of 12 values), which was dropped"}},
      {"values no shower can have",
       "1 0 1 2 90 3 -0.5 0.5 1 2 3 0\n"       // q below 0; DEC 90 is the pole itself
       "2 0 1 2 -90.5 0 0 -1e-9 1 2 3 0\n"     // DEC, Vg 0, q 0, e below 0
       "3 0 1 2 3 -4 1 0 1 2 3 0\n"            // Vg below 0; e 0 is a circle
       "4 0 1 2 3\n4 -1 0 1 2 3 0\n",         // q on the record's second line
       {"c.cat: line 1: q = -0.5 au is not above 0; the record is used as it stands",
        "c.cat: line 2: q = 0 au is not above 0; the record is used as it stands",
        "c.cat: line 2: e = -1e-09 is below 0; the record is used as it stands",
        "c.cat: line 2: DEC = -90.5 deg lies beyond a pole; the record is used as it stands",
        "c.cat: line 2: Vg = 0 km/s is not above 0; the record is used as it stands",
        "c.cat: line 3: Vg = -4 km/s is not above 0; the record is used as it stands",
        "c.cat: line 5: q = -1 au is not above 0; the record is used as it stands"}},
      {"fields left empty", "1 2 3 4 5 6,,0.5 1 2 3 0\n",
       {"c.cat: line 1: q = 0 au is not above 0; the record is used as it stands"}},
  };
  for (const warning_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = file("c.cat", c.text);
    met::run_warnings warnings;
    const std::vector<shower_record> got = met::load_catalogue(p, warnings);
    std::vector<std::string> lines = warnings.kept();
    for (std::string& w : lines) w.erase(0, dir_.string().size() + 1);
    EXPECT_EQ(lines, c.warnings);
    expect_same(got, met::test_support::load_catalogue(p));
  }

  // A warning on every line: all counted, the first twenty kept.
  std::string many;
  for (int k = 0; k < 1000; ++k) many += "1 2 3 4 5 6 7 8 9 10 11 12 13\n";
  met::run_warnings warnings;
  EXPECT_EQ(met::load_catalogue(file("many.cat", many), warnings).size(), 1000u);
  EXPECT_EQ(warnings.count(), 1000u);
  ASSERT_EQ(warnings.kept().size(), met::run_warnings::DEFAULT_KEPT);
  EXPECT_EQ(warnings.kept().back().substr(dir_.string().size() + 1),
            "many.cat: line 20: 1 value after the record was ignored");

  // Values moved from one record to the next are shown beyond the limit, in line order.
  met::run_warnings moved;
  EXPECT_EQ(met::load_catalogue(file("moved.cat", eleven + many), moved).size(), 1000u);
  EXPECT_EQ(moved.count(), 1000u);  // the line the first record took from has no warning of its own
  const std::vector<std::string> shown = moved.kept();
  ASSERT_EQ(shown.size(), met::run_warnings::DEFAULT_KEPT + 1);
  EXPECT_EQ(shown.front().substr(dir_.string().size() + 1),
            "moved.cat: line 1: fewer than 12 values: the record took the first values of line 2, and the 12 values "
            "left there were ignored");
  EXPECT_EQ(shown.back().substr(dir_.string().size() + 1), "moved.cat: line 22: 1 value after the record was ignored");
}

TEST_F(InputFiles, CatalogueFaults) {
  struct fault_case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string good = "4 0 283.3 230.1 48.5 40.4 0.977 0.672 172.5 283.3 72.5 1\n";
  const std::vector<fault_case> cases = {
      {"header line", "IAU AdNo LS RA DEC Vg q e arg node i x\n" + good,
       "c.cat: line 1: item 1: bad value \"IAU\" (expected an integer)"},
      {"fraction in AdNo", good + good + "5 1.5 1 2 3 4 5 6 7 8 9 0\n",
       "c.cat: line 3: item 2: bad value \"1.5\" (expected an integer)"},
      {"fraction in trailing_int on a continued line", good + "5 1 1 2 3 4\n5 6 7 8 9 0.5\n",
       "c.cat: line 3: item 12: bad value \"0.5\" (expected an integer)"},
      {"nan", good + "5 1 nan 2 3 4 5 6 7 8 9 0\n", "c.cat: line 2: item 3: bad value \"nan\" (expected a real number)"},
      {"binary bytes", good + std::string("5 1 \x00\x01 2\n", 9),
       "c.cat: line 2: item 3: bad value \"\\x00\\x01\" (expected a real number)"},
      // A decimal comma moves every later value one item on, and the fault is named with it.
      {"a decimal comma before the last real", "1 1 122,3 306.7 -9.3 23.4 0.55 0.768 273.3 122.3 7.7 0\n",
       "c.cat: line 1: item 12: bad value \"7.7\" (expected an integer); \"122,3\" at item 3 was read as two values: "
       "a decimal comma must be written as a point"},
      {"a decimal comma on the line before the fault", "1 1 122,3 306.7 -9.3\n23.4 0.55 0.768 273.3 122.3 7.7 0\n",
       "c.cat: line 2: item 12: bad value \"7.7\" (expected an integer); \"122,3\" on line 1 at item 3 was read as "
       "two values: a decimal comma must be written as a point"},
  };
  for (const fault_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = file("c.cat", c.text);
    EXPECT_EQ(fault_of([&] { met::test_support::load_catalogue(p); }), c.message);
  }
  EXPECT_EQ(fault_of([&] { met::test_support::load_catalogue((dir_ / "missing.cat").string()); }),
            "missing.cat: cannot open: No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.cat"));
  // A device that never ends is refused at the size limit, not read until memory runs out.
  EXPECT_EQ(fault_of([&] { met::test_support::load_catalogue("/dev/zero"); }),
            "/dev/zero: too large: an input file may hold at most 64 MiB");
}

TEST_F(InputFiles, CatalogueHasNoFixedLimit) {
  std::string text;
  const int n = 6001;
  for (int k = 1; k <= n; ++k) {
    text += std::to_string(k) + " 0 1 2 3 4 5 6 7 8 9 " + std::to_string(-k) + "\n";
  }
  const std::vector<shower_record> cat = met::test_support::load_catalogue(file("big.cat", text));
  ASSERT_EQ(cat.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(cat[4999].iau, 5000);
  EXPECT_EQ(cat[5000].iau, 5001);
  EXPECT_EQ(cat.back().trailing_int, -n);
}

}  // namespace
