// The reader of the published list of all meteor showers: how one value is judged, the
// heading, and the record of a solution with every field its users join or compute with.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shower_list/list_layout.hpp"
#include "shower_list/list_reader.hpp"
#include "shower_list/list_rules.hpp"

namespace {

using met::shower_list::judge_real;
using met::shower_list::list_value;
using kind = met::shower_list::list_value::kind;

// ---------------------------------------------------------------------------------------
// One value.

TEST(ListValue, JudgedAsTheCatalogueLoaderWouldReadIt) {
  struct row {
    std::string field;
    kind what;
    std::string text;  // number and uncertain: the text written to the catalogue
    double value;
  };
  const row rows[] = {
      {"0.55", kind::number, "0.55", 0.55},
      {"  -09.3 ", kind::number, "-09.3", -9.3},  // padding goes, digits stay
      {"\t22.8\r", kind::number, "22.8", 22.8},
      {"+0.25", kind::number, "+0.25", 0.25},
      {"129", kind::number, "129", 129.0},
      {"5.", kind::number, "5.", 5.0},
      {".5", kind::number, ".5", 0.5},
      {"1.5e-3", kind::number, "1.5e-3", 0.0015},
      {"1.5D2", kind::number, "1.5D2", 150.0},
      {"1e-400", kind::number, "1e-400", 0.0},  // below the smallest double: zero, as the loader reads it
      {"", kind::blank, "", 0.0},
      {"       ", kind::blank, "", 0.0},
      {"( )", kind::blank, "", 0.0},
      {"(29.8)", kind::uncertain, "29.8", 29.8},
      {" ( 0.371 ) ", kind::uncertain, "0.371", 0.371},
      {"Inf.", kind::unreadable, "Inf.", 0.0},
      {"1.2.3", kind::unreadable, "1.2.3", 0.0},
      {"12a", kind::unreadable, "12a", 0.0},
      {"nan", kind::unreadable, "nan", 0.0},
      {"inf", kind::unreadable, "inf", 0.0},
      {"1e999", kind::unreadable, "1e999", 0.0},  // beyond the range of a double
      {"0x1p3", kind::unreadable, "0x1p3", 0.0},
      {"1,5", kind::unreadable, "1,5", 0.0},  // the loader would read 1 and 5
      {"1 5", kind::unreadable, "1 5", 0.0},
      {"2*5", kind::unreadable, "2*5", 0.0},  // the loader would read two fives
      {"1/2", kind::unreadable, "1/2", 0.0},
      {"'7'", kind::unreadable, "'7'", 0.0},
      {"-", kind::unreadable, "-", 0.0},
      {"e5", kind::unreadable, "e5", 0.0},
      {"(29.8", kind::unreadable, "(29.8", 0.0},
      {"(abc)", kind::unreadable, "(abc)", 0.0},
      {"((1))", kind::unreadable, "((1))", 0.0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("field \"" + r.field + "\"");
    const list_value v = judge_real(r.field);
    EXPECT_EQ(v.what, r.what);
    EXPECT_EQ(std::string(v.text), r.text);
    if (r.what == kind::number || r.what == kind::uncertain) {
      EXPECT_EQ(v.value, r.value);
    }
  }
}

TEST(ListValue, IntegersWithin32Bits) {
  EXPECT_EQ(met::shower_list::plain_int32("797"), 797);
  EXPECT_EQ(met::shower_list::plain_int32("-2"), -2);
  EXPECT_EQ(met::shower_list::plain_int32("2147483647"), 2147483647);
  EXPECT_EQ(met::shower_list::plain_int32("-2147483648"), std::numeric_limits<std::int32_t>::min());
  for (const char* bad : {"", "2147483648", "1.0", "1e3", "12a", "1 2", "3*1", "(4)"}) {
    EXPECT_EQ(met::shower_list::plain_int32(bad), std::nullopt) << bad;
  }
}

// ---------------------------------------------------------------------------------------
// The heading.

TEST(ListHeading, NamesTheColumnsInAnyOrder) {
  const auto layout =
      met::shower_list::heading_layout(" IAU No | AdNo | LP |Ra (deg)|DEC| LaSun |vg|q|E|peri|Node|i [deg]|Code|s|a");
  ASSERT_TRUE(layout.has_value());
  using met::shower_list::column;
  EXPECT_EQ(layout->fields, 15u);
  EXPECT_EQ(layout->at(column::iau), 0u);
  EXPECT_EQ(layout->at(column::lp), 2u);
  EXPECT_EQ(layout->at(column::ra), 3u);
  EXPECT_EQ(layout->at(column::de), 4u);
  EXPECT_EQ(layout->at(column::inc), 11u);
  EXPECT_EQ(layout->at(column::a), 14u);

  // A data line, and a heading without the nine values, are not headings.
  EXPECT_FALSE(met::shower_list::heading_layout("1|1|0|CAP|alpha Capricornids| annual |1|128.9|306.6|-8.2|0.54|0.26|22.2|"
                                        "2.618|0.602||266.67|128.9|7.68|36|0|0|x||P|ref"));
  EXPECT_FALSE(met::shower_list::heading_layout("LP|IAUNo|AdNo|LaSun|Ra|De|Vg|q|e|peri|node"));
  // Code, s and a may be absent.
  EXPECT_TRUE(met::shower_list::heading_layout("LP|IAUNo|AdNo|LaSun|Ra|De|Vg|q|e|peri|node|inc"));
}

// ---------------------------------------------------------------------------------------
// Records.

// The list's second line as this copy has it (padding shortened), a heading that reorders
// the fields and leaves some out, a line of it, and a line with the wrong field count.
const std::string LIST =
    ":comment\n"
    "2|1|1|CAP|alpha Capricornids  | annual |1|122.3|306.7|-9.3|0.91|0.25|(23.4)|Inf.|0.55|0.768|273.3|122.3|7.7|269|0|0|"
    "169P/NEAT (= 2002 EX12)   | |R |2) ref\n"
    "\n"
    "LP | IAU | AdNo | Parent body | shower name | LaSun | Ra | De | Vg | q | e | peri | node | inc | status\n"
    "x | 10 | 2 | 2003 EH1 | Quadrantids | 283.2 | 230.2 | 49.2 | 41.2 | 0.98 | | 172.5 | 283.2 | 72.0 | 1\r\n"
    "7 | 10 | 3\n";

TEST(ListReader, ASolutionWithEveryField) {
  std::vector<met::shower_list::list_solution> solutions;
  std::vector<met::shower_list::field_count_fault> faults;
  // The records' texts are views into LIST, which outlives them.
  const met::shower_list::list_extent extent = met::shower_list::read_list(
      LIST, {[&](const met::shower_list::list_solution& s, const met::shower_list::list_layout&) { solutions.push_back(s); },
             [&](const met::shower_list::field_count_fault& f) { faults.push_back(f); }});
  EXPECT_EQ(extent.lines, 6u);
  EXPECT_TRUE(extent.has_list_layout);
  ASSERT_EQ(solutions.size(), 2u);

  const met::shower_list::list_solution& cap = solutions[0];
  EXPECT_EQ(cap.line, 2u);
  EXPECT_EQ(cap.lp.text, "2");
  EXPECT_EQ(cap.lp.value, 2);
  EXPECT_EQ(cap.iau.value, 1);
  EXPECT_EQ(cap.adno.value, 1);
  EXPECT_EQ(cap.code, "CAP");
  EXPECT_EQ(cap.name, "alpha Capricornids");
  EXPECT_EQ(cap.activity, "annual");
  EXPECT_EQ(cap.status.text, "1");
  EXPECT_EQ(cap.status.value, 1);
  EXPECT_EQ(cap.parent, "169P/NEAT (= 2002 EX12)");
  const char* const texts[9] = {"122.3", "306.7", "-9.3", "23.4", "0.55", "0.768", "273.3", "122.3", "7.7"};
  const double values[9] = {122.3, 306.7, -9.3, 23.4, 0.55, 0.768, 273.3, 122.3, 7.7};
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(cap.values[k].text, texts[k]) << k;
    EXPECT_EQ(cap.values[k].value, values[k]) << k;
    EXPECT_EQ(cap.values[k].what, k == 3 ? kind::uncertain : kind::number) << k;
  }
  EXPECT_EQ(cap.a.what, kind::unreadable);
  EXPECT_EQ(cap.a.text, "Inf.");

  // By the heading's names: what it leaves out reads as blank, LP that is no integer keeps
  // its text.
  const met::shower_list::list_solution& qua = solutions[1];
  EXPECT_EQ(qua.line, 5u);
  EXPECT_EQ(qua.lp.text, "x");
  EXPECT_EQ(qua.lp.value, std::nullopt);
  EXPECT_EQ(qua.iau.value, 10);
  EXPECT_EQ(qua.name, "Quadrantids");
  EXPECT_EQ(qua.parent, "2003 EH1");
  EXPECT_EQ(qua.code, "");
  EXPECT_EQ(qua.activity, "");
  EXPECT_EQ(qua.status.value, 1);
  EXPECT_EQ(qua.values[5].what, kind::blank);
  EXPECT_EQ(qua.values[8].text, "72.0");
  EXPECT_EQ(qua.a.what, kind::blank);

  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].line, 6u);
  EXPECT_EQ(faults[0].fields, 3u);
  EXPECT_EQ(faults[0].expected, 15u);
  EXPECT_EQ(faults[0].lp, "7");
  EXPECT_EQ(faults[0].adno, "3");
  EXPECT_EQ(faults[0].code, "");
}

// The rules on those records: a derived e carries its text and value, and counts neither as
// missing nor as uncertain.
TEST(ListRules, VerdictOfASolution) {
  std::vector<met::shower_list::solution_verdict> verdicts;
  std::vector<met::shower_list::list_solution> solutions;
  const std::string list = "LP|IAUNo|AdNo|LaSun|Ra|De|Vg|a|q|e|peri|node|inc|s\n"
                           "1|4|0|261.6|112.9|32.3|34.6|2|0.5||324.2|261.6|23.5|1\n"
                           "2|4|1|261.6|112.9|32.3|(34.6)|1.4|0.14|0.9|324.2|261.6|23.5|0\n";
  met::shower_list::list_rules rules;
  rules.derive_e = true;
  rules.statuses = std::vector<std::int32_t>{1};
  met::shower_list::read_list(list, {[&](const met::shower_list::list_solution& s, const met::shower_list::list_layout&) {
                                       solutions.push_back(s);
                                       verdicts.push_back(met::shower_list::judge_solution(s, rules));
                                     },
                                     {}});
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_EQ(verdicts[0].left_out, std::nullopt);
  ASSERT_TRUE(verdicts[0].derived_e.has_value());
  EXPECT_EQ(verdicts[0].value_text(solutions[0], 5), "0.75");
  EXPECT_EQ(verdicts[0].value(solutions[0], 5), 0.75);
  EXPECT_EQ(verdicts[0].derived_e->q_text, "0.5");
  EXPECT_EQ(verdicts[0].derived_e->a_text, "2");
  EXPECT_EQ(verdicts[0].value_text(solutions[0], 4), "0.5");
  EXPECT_TRUE(verdicts[0].missing.empty());
  EXPECT_EQ(verdicts[1].left_out, met::shower_list::left_out_reason::status);
  EXPECT_EQ(verdicts[1].uncertain, std::vector<met::shower_list::column>{met::shower_list::column::vg});
}

}  // namespace
