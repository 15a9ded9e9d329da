// Free-format reader, fixed-column writer, list-directed writer and checked output files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "tests/file_test_support.hpp"

namespace {

using met::file_fault;
using met::textio::fixed_format;
using met::textio::format_fixed;
using met::textio::format_int;
using met::textio::list_line;
using met::textio::list_real;
using met::textio::output_file;
using met::textio::record_reader;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------------------
// Reader: one read of the items named by kinds ('i' int32, 'r' double, 't' text), each item
// starting from a marker value so that an untouched item shows. The values come back as
// text: integers in decimal, reals with %.17g, texts in brackets; then the first word of
// what the next read sees, to show where the read left the file.

struct read_outcome {
  std::vector<std::string> values;
  std::string next;
};

// Item k of the read points at element k of the vector for its kind, and the elements of the other
// two vectors at k stay unused. The vectors get their full size before any address is taken and
// are not resized afterwards, because growing them could leave the items with dangling pointers.
read_outcome read_kinds(const std::string& kinds, const std::string& input) {
  record_reader in("test.txt", input);
  // The markers make a null value visible: ",2,,4" read as "iiii" comes back as -7, 2, -7, 4. A
  // new case should not use -7, -7.5 or "unset" as a real input value, or a stored value and an
  // untouched item would look the same.
  std::vector<std::int32_t> ints(kinds.size(), -7);
  std::vector<double> reals(kinds.size(), -7.5);
  std::vector<std::string> texts(kinds.size(), "unset");
  std::vector<record_reader::item> items;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == 'i') items.emplace_back(&ints[k]);
    if (kinds[k] == 'r') items.emplace_back(&reals[k]);
    if (kinds[k] == 't') items.emplace_back(record_reader::text_item{&texts[k]});
  }
  in.read(items);
  read_outcome out;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    char buf[64];
    if (kinds[k] == 'i') out.values.push_back(std::to_string(ints[k]));
    if (kinds[k] == 'r') {
      // Seventeen significant digits tell any two different doubles apart, so 0.1 shows as
      // 0.10000000000000001 and a rounding error in the last bit changes the text. The format also
      // keeps the sign of zero, which the underflow case relies on with "-0".
      std::snprintf(buf, sizeof buf, "%.17g", reals[k]);
      out.values.emplace_back(buf);
    }
    // The brackets separate an empty text, shown as [], from a missing one, and make leading or
    // trailing blanks visible.
    if (kinds[k] == 't') out.values.push_back("[" + texts[k] + "]");
  }
  std::string next;
  // The second read is the end-aware one, so an exhausted input gives "<eof>" instead of a fault.
  // With "1 2 3 4\nnext" and two items it returns "next", which proves that the unused 3 and 4
  // were dropped with their line.
  out.next = in.read_or_end({record_reader::text_item{&next}}) ? next : "<eof>";
  return out;
}

struct reader_case {
  const char* what;
  std::string kinds;
  std::string input;
  std::vector<std::string> values;
  std::string next;
};

// Each case runs on a fresh reader and checks both the values stored and the place where the read
// stopped. The second check matters because a read can fill its items correctly and still leave
// the following record misaligned.
TEST(FreeFormatReader, AcceptsEveryFormOfTheGrammar) {
  const std::string name30 = "a_catalogue_name_of_30_chars.x";
  // Commas need the closest look: "1 , , 2" holds a null between its two commas, so the second
  // item keeps -7, while in "1,\n2" the line end adds no null and the items are 1 and 2. Repeats
  // are converted for each item separately, so "3*5" read as "irt" gives the integer 5, the real 5
  // and the text "5".
  const std::vector<reader_case> cases = {
      {"blanks and tabs", "iii", "1\t 2   3\nnext", {"1", "2", "3"}, "next"},
      {"commas with and without blanks", "iii", "1 , 2,3", {"1", "2", "3"}, "<eof>"},
      {"null values keep the item", "iiii", ",2,,4", {"-7", "2", "-7", "4"}, "<eof>"},
      {"null value between blanked commas", "iii", "1 , , 2", {"1", "-7", "2"}, "<eof>"},
      {"null value at the start after blank lines", "ii", "\n  \n ,5", {"-7", "5"}, "<eof>"},
      {"comma at a line end separates only", "ii", "1,\n2", {"1", "2"}, "<eof>"},
      {"repeat factor", "iiii", "3*7 2", {"7", "7", "7", "2"}, "<eof>"},
      {"repeat of nulls", "iii", "2* 9", {"-7", "-7", "9"}, "<eof>"},
      {"comma after repeated nulls separates only", "iii", "2*,5", {"-7", "-7", "5"}, "<eof>"},
      {"repeated value converted per item", "irt", "3*5", {"5", "5", "[5]"}, "<eof>"},
      {"surplus copies ignored", "ii", "5*1 8\nnext", {"1", "1"}, "next"},
      {"slash ends the read and the line", "iii", "1 2 / 3\nnext", {"1", "2", "-7"}, "next"},
      {"slash right after a value", "ii", "1/2\nnext", {"1", "-7"}, "next"},
      {"slash before any value", "i", "  /5\nnext", {"-7"}, "next"},
      {"record over lines with blank lines", "iii", "1\n\n \t\n2 3 99\nnext", {"1", "2", "3"}, "next"},
      {"values after the last item ignored", "ii", "1 2 3 4\nnext", {"1", "2"}, "next"},
      {"carriage returns count as blanks", "ii", "1\r\n\r\n2\r\nnext\r\n", {"1", "2"}, "next"},
      {"integer signs and limits", "iii", "+4 -2147483648 2147483647", {"4", "-2147483648", "2147483647"}, "<eof>"},
      {"real forms", "rrrrrrr", "1.5E3 2d-2 -3.D+1 .5 5. 7 +1e+2",
       {"1500", "0.02", "-30", "0.5", "5", "7", "100"}, "<eof>"},
      {"nearest double", "rr", "0.1 9007199254740993", {"0.10000000000000001", "9007199254740992"}, "<eof>"},
      {"underflow to a signed zero, subnormals kept", "rrrrr", "1e-400 -1e-400 4.9406564584124654e-324 0.001e-320 0.0001e-320",
       {"0", "-0", "4.9406564584124654e-324", "9.8813129168249309e-324", "0"}, "<eof>"},
      {"zero with an enormous exponent", "r", "0e99999999999999999999", {"0"}, "<eof>"},
      {"quoted text with blanks, comma and slash", "tt", "'a b,c/d' x", {"[a b,c/d]", "[x]"}, "<eof>"},
      {"doubled marks", "tt", "'it''s' \"say \"\"hi\"\"\"", {"[it's]", "[say \"hi\"]"}, "<eof>"},
      {"other mark inside quotes", "t", "\"it's\"", {"[it's]"}, "<eof>"},
      {"line end inside quotes dropped", "t", "'ab\ncd' x\nnext", {"[abcd]"}, "next"},
      {"CR LF inside quotes dropped", "t", "'ab\r\ncd'\r\nnext", {"[abcd]"}, "next"},
      {"empty quoted text", "tt", "'' x", {"[]", "[x]"}, "<eof>"},
      {"unquoted text ends at semicolon", "t", "abc;def\nnext", {"[abc]"}, "next"},
      {"semicolon separates texts", "tt", "ab;cd", {"[ab]", "[cd]"}, "<eof>"},
      {"unquoted text ends at slash", "tt", "a/b\nnext", {"[a]", "[unset]"}, "next"},
      {"unquoted text ends at comma and tab", "ttt", "ab,cd\tef", {"[ab]", "[cd]", "[ef]"}, "<eof>"},
      {"digits and star are a repeat factor", "ttt", "2*xy zz", {"[xy]", "[xy]", "[zz]"}, "<eof>"},
      {"digits and star alone are nulls", "ttt", "2* zz", {"[unset]", "[unset]", "[zz]"}, "<eof>"},
      {"repeated quoted text", "tt", "2*'a b'", {"[a b]", "[a b]"}, "<eof>"},
      {"star without digits is text", "tt", "a*b -2*3", {"[a*b]", "[-2*3]"}, "<eof>"},
      {"numbers read as text", "tt", "1.5 -3", {"[1.5]", "[-3]"}, "<eof>"},
      {"quote inside unquoted text", "t", "ab'cd", {"[ab'cd]"}, "<eof>"},
      {"long text kept whole", "t", name30 + " x", {"[" + name30 + "]"}, "<eof>"},
      {"file without a final line end", "ii", "1 2", {"1", "2"}, "<eof>"},
  };
  for (const reader_case& c : cases) {
    SCOPED_TRACE(c.what);
    const read_outcome got = read_kinds(c.kinds, c.input);
    EXPECT_EQ(got.values, c.values);
    EXPECT_EQ(got.next, c.next);
  }
}

// The message is stored without its "test.txt: " prefix, which the test adds when it compares.
struct bad_case {
  std::string kinds;
  std::string input;
  std::string message;
};

TEST(FreeFormatReader, BadValuesNameLineItemAndText) {
  const std::vector<bad_case> cases = {
      {"i", "IAU 5", "line 1: item 1: bad value \"IAU\" (expected an integer)"},
      {"ii", "1 1.5", "line 1: item 2: bad value \"1.5\" (expected an integer)"},
      {"i", "1e3", "line 1: item 1: bad value \"1e3\" (expected an integer)"},
      {"i", "2147483648", "line 1: item 1: bad value \"2147483648\" (expected an integer)"},
      {"i", "-2147483649", "line 1: item 1: bad value \"-2147483649\" (expected an integer)"},
      {"i", "99999999999999999999999", "line 1: item 1: bad value \"99999999999999999999999\" (expected an integer)"},
      {"i", "'5'", "line 1: item 1: bad value \"'5'\" (expected an integer)"},
      {"i", "5;6", "line 1: item 1: bad value \"5;6\" (expected an integer)"},
      {"iii", "1 2 '3\n4 5 6\n", "line 1: item 3: bad value \"'3\" (expected an integer)"},
      {"r", "\"1.5\r\n2\"", "line 1: item 1: bad value \"\\\"1.5\" (expected a real number)"},
      {"r", "nan", "line 1: item 1: bad value \"nan\" (expected a real number)"},
      {"r", "inf", "line 1: item 1: bad value \"inf\" (expected a real number)"},
      {"r", "-Infinity", "line 1: item 1: bad value \"-Infinity\" (expected a real number)"},
      {"r", "0x1p3", "line 1: item 1: bad value \"0x1p3\" (expected a real number)"},
      {"r", "1.2.3", "line 1: item 1: bad value \"1.2.3\" (expected a real number)"},
      {"r", "1e", "line 1: item 1: bad value \"1e\" (expected a real number)"},
      {"r", "e5", "line 1: item 1: bad value \"e5\" (expected a real number)"},
      {"r", ".", "line 1: item 1: bad value \".\" (expected a real number)"},
      {"r", "-", "line 1: item 1: bad value \"-\" (expected a real number)"},
      {"r", "1+5", "line 1: item 1: bad value \"1+5\" (expected a real number)"},
      {"r", "1.5q", "line 1: item 1: bad value \"1.5q\" (expected a real number)"},
      {"r", "1e400", "line 1: item 1: bad value \"1e400\" (beyond the range of a real number)"},
      {"r", "-1.8e308", "line 1: item 1: bad value \"-1.8e308\" (beyond the range of a real number)"},
      {"i", "0*5", "line 1: item 1: bad value \"0*5\" (a repeat count must be a positive 32-bit integer)"},
      {"i", "3000000000*", "line 1: item 1: bad value \"3000000000*\" (a repeat count must be a positive 32-bit integer)"},
      {"ri", "2*1.5", "line 1: item 2: bad value \"2*1.5\" (expected an integer)"},
      {"iiii", "1 2\n\n3 x", "line 3: item 4: bad value \"x\" (expected an integer)"},
      {"i", std::string("\x01\xff\"\\", 4), "line 1: item 1: bad value \"\\x01\\xff\\\"\\\\\" (expected an integer)"},
      {"i", std::string(60, '7') + "x",
       "line 1: item 1: bad value \"" + std::string(40, '7') + "...\" (expected an integer)"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      read_kinds(c.kinds, c.input);
      // Reached only when the reader accepts the bad value. Without it such a case would pass,
      // since the only comparison stands in the catch block.
      ADD_FAILURE() << "no fault";
    } catch (const file_fault& f) {
      EXPECT_EQ(std::string(f.what()), "test.txt: " + c.message);
    }
  }
}

// Turns the outcome of a call into a string, so one comparison checks both that a fault came and
// what it says. Only file_fault is caught; another exception type leaves the function and fails
// the test instead of being mistaken for the expected message.
template <class F>
std::string fault_of(F&& f) {
  try {
    f();
  } catch (const file_fault& e) {
    return e.what();
  }
  return "no fault";
}

TEST(FreeFormatReader, EndOfFile) {
  struct eof_case {
    std::string input;
    std::string message;  // of a plain read of three integers
  };
  const std::vector<eof_case> cases = {
      {"", "test.txt: end of file (the file is empty): item 1 of 3 not read"},
      {"1\n2\n", "test.txt: end of file after line 2: item 3 of 3 not read"},
      {"1\n2", "test.txt: end of file after line 2: item 3 of 3 not read"},
      {"\n\n\n", "test.txt: end of file after line 3: item 1 of 3 not read"},
  };
  for (const eof_case& c : cases) {
    SCOPED_TRACE(c.input);
    std::int32_t a = 0, b = 0, d = 0;
    record_reader plain("test.txt", c.input);
    try {
      plain.read({&a, &b, &d});
      ADD_FAILURE() << "no fault";
    } catch (const file_fault& f) {
      EXPECT_EQ(std::string(f.what()), c.message);
    }
    // A second reader over the same input is needed because the first has already consumed it. The
    // shortage that makes read() throw must make read_or_end() return false, also when some items
    // were filled before the end, as with "1\n2\n".
    record_reader aware("test.txt", c.input);
    EXPECT_FALSE(aware.read_or_end({&a, &b, &d}));
  }

  // An end-aware read that fills its items succeeds even on the last, unterminated line, and
  // the next one then reports the end.
  record_reader in("test.txt", "1 2 3\n\n4 5 6");
  std::int32_t a = 0, b = 0, d = 0;
  EXPECT_TRUE(in.read_or_end({&a, &b, &d}));
  EXPECT_TRUE(in.read_or_end({&a, &b, &d}));
  EXPECT_EQ(d, 6);
  EXPECT_FALSE(in.read_or_end({&a, &b, &d}));
  record_reader after_last("test.txt", "1 2 3\n\n4 5 6");
  after_last.read({&a, &b, &d});
  after_last.read({&a, &b, &d});
  EXPECT_EQ(fault_of([&] { after_last.read({&a, &b, &d}); }), "test.txt: end of file after line 3: item 1 of 3 not read");

  // A quote left open runs to the end of the file: for a text item that is the end of the
  // file inside quoted text. For a number it is a bad value where the quote begins, also in
  // an end-aware read, which would otherwise take it for the end of its records.
  std::string text;
  record_reader open_text("test.txt", "'abc\n\n");
  EXPECT_EQ(fault_of([&] { open_text.read({record_reader::text_item{&text}}); }),
            "test.txt: line 1: the quote opened here is never closed (the file ends after line 2)");
  record_reader open_text_aware("test.txt", "'abc\n\n");
  // For a text item, the open quote counts as the end of the file, so the end-aware read returns
  // false here where the plain read above throws.
  EXPECT_FALSE(open_text_aware.read_or_end({record_reader::text_item{&text}}));
  // A read of no items passes over one line, and at the end of the file meets the end.
  record_reader skip("test.txt", "a\nb");
  skip.read({});
  skip.read({});
  EXPECT_EQ(fault_of([&] { skip.read({}); }), "test.txt: end of file after line 2: no line left to pass over");
  EXPECT_FALSE(skip.read_or_end({}));

  record_reader open_number_aware("test.txt", "1 2 3\n4 '5\n7 8 9\n");
  EXPECT_TRUE(open_number_aware.read_or_end({&a, &b, &d}));
  EXPECT_EQ(fault_of([&] { open_number_aware.read_or_end({&a, &b, &d}); }),
            "test.txt: line 2: item 2: bad value \"'5\" (expected an integer)");
}

// What a read took and what it passed over, as its caller sees it afterwards.
TEST(FreeFormatReader, ReadExtent) {
  struct extent_case {
    const char* what;
    std::string kinds;
    std::string input;
    int start_line, first_line, last_line;
    std::size_t filled, values_left;
    bool slash;
    std::string decimal_comma;  // the number a decimal comma split
    std::string last_value, attached;
    std::vector<int> item_lines;
  };
  const std::vector<extent_case> cases = {
      {"one line", "ii", "1 2\n", 1, 1, 1, 2, 0, false, "", "2", "", {1, 1}},
      {"values left, slash and remark counted alike", "ii", "1 2 3,4 ;5 / six\n", 1, 1, 1, 2, 4, false, "", "2", "",
       {1, 1}},
      {"over lines after blank ones", "iii", "\n\n 1\n\n2 3 4\n", 1, 3, 5, 3, 1, false, "", "3", "", {3, 5, 5}},
      {"a decimal comma at the start of a line", "r", "1,5 x\n", 1, 1, 1, 1, 2, false, "1,5", "1", ",5", {1}},
      {"a decimal comma after a blank", "ii", "1 122,3 x\n", 1, 1, 1, 2, 2, false, "122,3", "122", ",3", {1, 1}},
      {"a decimal comma before the line end", "iii", "1 2,5\n7\n", 1, 1, 1, 3, 0, false, "2,5", "5", "", {1, 1, 1}},
      {"a comma after the digits is no decimal comma", "ii", "1 122,3,4\n", 1, 1, 1, 2, 2, false, "", "122", ",3,4", {1, 1}},
      {"commas alone", "ii", "1,2,3\n", 1, 1, 1, 2, 1, false, "", "2", ",3", {1, 1}},
      {"a name cut at a slash", "t", "out/b.tab\n", 1, 1, 1, 1, 1, false, "", "out", "/b.tab", {1}},
      {"a slash ends the read", "iii", "7 / 8 9\n", 1, 1, 1, 1, 2, true, "", "7", "", {1, 0, 0}},
      {"null values fill nothing", "iii", ",2,,\n", 1, 1, 1, 3, 0, false, "", "2", ",,", {0, 1, 0}},
      {"surplus copies", "ii", "5*1\n", 1, 1, 1, 2, 3, false, "", "5*1", "", {1, 1}},
      {"quoted text", "t", "'a b'/x\n", 1, 1, 1, 1, 1, false, "", "'a b'", "/x", {1}},
  };
  for (const extent_case& c : cases) {
    SCOPED_TRACE(c.what);
    record_reader in("test.txt", c.input);
    std::vector<std::int32_t> ints(c.kinds.size());
    std::vector<double> reals(c.kinds.size());
    std::vector<std::string> texts(c.kinds.size());
    std::vector<record_reader::item> items;
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
      if (c.kinds[k] == 'i') items.emplace_back(&ints[k]);
      if (c.kinds[k] == 'r') items.emplace_back(&reals[k]);
      if (c.kinds[k] == 't') items.emplace_back(record_reader::text_item{&texts[k]});
    }
    in.read(items);
    const record_reader::read_extent& ex = in.last_read();
    EXPECT_EQ(ex.start_line, c.start_line);
    EXPECT_EQ(ex.first_line, c.first_line);
    EXPECT_EQ(ex.last_line, c.last_line);
    EXPECT_EQ(ex.filled, c.filled);
    EXPECT_EQ(ex.values_left, c.values_left);
    EXPECT_EQ(ex.slash, c.slash);
    EXPECT_EQ(ex.decimal_comma.text, c.decimal_comma);
    EXPECT_EQ(ex.last_value, c.last_value);
    EXPECT_EQ(ex.attached, c.attached);
    EXPECT_EQ(ex.item_lines, c.item_lines);
  }

  // The end of the file inside a record: how much of it was there, and where it began.
  record_reader in("test.txt", "1 2 3\n\n4 5\n");
  std::int32_t a = 0, b = 0, d = 0;
  EXPECT_TRUE(in.read_or_end({&a, &b, &d}));
  EXPECT_FALSE(in.read_or_end({&a, &b, &d}));
  EXPECT_EQ(in.last_read().start_line, 2);
  EXPECT_EQ(in.last_read().first_line, 3);
  EXPECT_EQ(in.last_read().filled, 2u);
  EXPECT_FALSE(in.read_or_end({&a, &b, &d}));
  EXPECT_EQ(in.last_read().first_line, 0);
  EXPECT_EQ(in.last_read().filled, 0u);
}

// Gives each test its own scratch directory and builds names inside it. GoogleTest constructs a
// new fixture object for each test, so the tests do not share a fixture.
class TempDir : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string contents(const std::string& p) { return met::test_support::read_file(p); }
  met::test_support::scratch_dir scratch_{"textio"};
  // A reference into scratch_, so scratch_ has to stay declared before it: members are initialised
  // in the order of declaration.
  const std::filesystem::path& dir_ = scratch_.path;
};

TEST_F(TempDir, OpenReadsTheFileAndNeverCreatesOne) {
  {
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the reader opens it.
    std::ofstream(path("cat.txt")) << "  5\n";
  }
  record_reader in = record_reader::open(path("cat.txt"));
  std::int32_t v = 0;
  in.read({&v});
  EXPECT_EQ(v, 5);

  EXPECT_EQ(fault_of([&] { record_reader::open(path("missing.cat")); }),
            path("missing.cat") + ": cannot open: No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(path("missing.cat")));
  // A directory can be opened for reading on Linux and fails only when bytes are requested, hence
  // "cannot read" here and not "cannot open".
  EXPECT_EQ(fault_of([&] { record_reader::open(dir_.string()); }), dir_.string() + ": cannot read: Is a directory");
  // An empty name is replaced by a description, since the message would otherwise begin with a
  // bare colon.
  EXPECT_EQ(fault_of([&] { record_reader::open(""); }), "(empty file name): cannot open: No such file or directory");

  // Never beyond the size limit: a file of exactly that size is read, one byte more is not,
  // and a device that never ends is refused there.
  const std::size_t limit = 1 << 20;
  { std::ofstream(path("full.cat"), std::ios::binary) << std::string(limit, '\n'); }
  // The file holds 1048576 line ends, exactly 1 MiB, and must still open. The byte appended next
  // makes it 1048577, the smallest size that is refused.
  EXPECT_EQ(fault_of([&] { record_reader::open(path("full.cat"), limit); }), "no fault");
  { std::ofstream(path("full.cat"), std::ios::app | std::ios::binary) << "\n"; }
  EXPECT_EQ(fault_of([&] { record_reader::open(path("full.cat"), limit); }),
            path("full.cat") + ": too large: an input file may hold at most 1 MiB");
  // This device supplies zero bytes without end, so a reader that waited for the end of the file
  // would not return.
  EXPECT_EQ(fault_of([&] { record_reader::open("/dev/zero", limit); }),
            "/dev/zero: too large: an input file may hold at most 1 MiB");
}

// A name as messages show it: control bytes and bytes outside printable UTF-8 escaped, so
// that a message is never cut short (NUL) nor reaches the terminal raw (ESC); the accented
// letters of a name kept.
TEST_F(TempDir, MessagesEscapeWhatIsNotPrintable) {
  struct name_case {
    std::string name;
    std::string shown;
  };
  // Validity as UTF-8 alone does not decide. The pair c3 a9 is a printable letter and is kept, but
  // c2 9b is also well formed and still escaped, because it encodes a control character. A lone
  // e9, the cut sequence e2 98 and the overlong c0 af are not valid UTF-8 and are escaped byte by
  // byte.
  const std::vector<name_case> cases = {
      {"plain name.cat", "plain name.cat"},
      {"m\xc3\xa9t\xc3\xa9ores \xe2\x98\x84.cat", "m\xc3\xa9t\xc3\xa9ores \xe2\x98\x84.cat"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"tab\tand\rreturn\x7f", "tab\\x09and\\x0dreturn\\x7f"},
      {"latin1 caf\xe9", "latin1 caf\\xe9"},
      {"c1 \xc2\x9b control", "c1 \\xc2\\x9b control"},
      {"cut \xe2\x98", "cut \\xe2\\x98"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
  };
  for (const name_case& c : cases) {
    // None of these files exists, so the open fails and the name comes back inside the message.
    // The output below fails because its directory is missing, which means that no file with such
    // a name is ever created.
    EXPECT_EQ(fault_of([&] { record_reader::open(path(c.name)); }),
              path("") + c.shown + ": cannot open: No such file or directory");
    EXPECT_EQ(fault_of([&] { output_file f(path("no dir/" + c.name)); }),
              path("") + "no dir/" + c.shown + ": cannot create: No such file or directory");
  }
  // A NUL would cut the name short for the system too: refused whole.
  const std::string with_nul = path(std::string("a\0b.cat", 7));
  EXPECT_EQ(fault_of([&] { record_reader::open(with_nul); }),
            path("") + "a\\x00b.cat: cannot open: a file name cannot hold a NUL byte");
  EXPECT_EQ(fault_of([&] { met::textio::run_outputs files({}, {{"the result table", with_nul}}); }),
            path("") + "a\\x00b.cat: cannot create: a file name cannot hold a NUL byte");
  // The system reads a name only up to its first NUL, so passing this one on would have created a
  // file called "a".
  EXPECT_FALSE(std::filesystem::exists(path("a")));
}

// ---------------------------------------------------------------------------------------
// Fixed-column output.

TEST(FixedColumns, IntegerFields) {
  struct int_case {
    std::int64_t v;
    int w;
    const char* field;
  };
  // Numbers stand at the right of the field, and the sign takes a column of its own: -12 fits
  // three columns, -123 needs four and turns the whole field into asterisks. Digits are not cut
  // off, because a shortened number would look like a valid one.
  const int_case cases[] = {
      {123456, 5, "*****"}, {-12, 3, "-12"},    {-123, 3, "***"},          {42, 5, "   42"},
      {0, 1, "0"},          {99999, 5, "99999"}, {-2147483648LL, 11, "-2147483648"},
  };
  for (const int_case& c : cases) EXPECT_EQ(format_int(c.v, c.w), c.field) << c.v << " I" << c.w;
}

TEST(FixedColumns, RealFields) {
  struct fixed_case {
    double v;
    int w, d;
    const char* field;
  };
  // The zero before the point is dropped only if the field is too narrow for it: 0.5 gives "
  // 0.500" in six columns and ".500" in four, while -0.5 needs at least five. Rounding comes
  // before the width test, so 0.99996 with four decimals becomes 1.0000, whose leading 1 cannot be
  // dropped, and five columns overflow. Infinity is spelled out from eight columns on, or nine
  // with a minus sign, and shortened to Inf below that.
  const fixed_case cases[] = {
      // Exact ties go to the even digit; everything else to the nearest.
      {12.25, 6, 1, "  12.2"},
      {12.35, 6, 1, "  12.3"},  // 12.3499999999999996447...
      {0.125, 5, 2, " 0.12"},
      {0.375, 5, 2, " 0.38"},
      {0.0625, 6, 3, " 0.062"},
      {0.1875, 6, 3, " 0.188"},
      {2.675, 5, 2, " 2.67"},  // 2.67499999999999982236431605997495353221893310546875
      {1.5, 3, 0, " 2."},
      {2.5, 3, 0, " 2."},
      // Signs.
      {-0.0004, 6, 3, "-0.000"},
      {-0.0, 9, 3, "   -0.000"},
      {-1.5, 6, 2, " -1.50"},
      // The optional zero before the point.
      {0.5, 6, 3, " 0.500"},
      {0.12345, 9, 5, "  0.12345"},
      {0.5, 4, 3, ".500"},
      {-0.5, 5, 3, "-.500"},
      {-0.5, 4, 3, "****"},
      {0.4, 2, 0, "0."},
      {-0.4, 3, 0, "-0."},
      // Overflow of the field, carries into a new digit.
      {10000.0, 6, 1, "******"},
      {1000.04, 6, 1, "1000.0"},
      {359.96, 6, 1, " 360.0"},
      {999.9996, 8, 3, "1000.000"},
      {0.99996, 6, 4, "1.0000"},
      {0.99996, 5, 4, "*****"},
      {1e300, 9, 3, "*********"},
      {5e-324, 6, 3, " 0.000"},
      // Values that are not numbers.
      {nan, 6, 3, "   NaN"},
      {nan, 3, 1, "NaN"},
      {nan, 2, 1, "**"},
      {inf, 9, 3, " Infinity"},
      {inf, 8, 3, "Infinity"},
      {inf, 7, 1, "    Inf"},
      {inf, 3, 1, "Inf"},
      {inf, 2, 1, "**"},
      {-inf, 9, 3, "-Infinity"},
      {-inf, 8, 3, "    -Inf"},
      {-inf, 3, 1, "***"},
  };
  for (const fixed_case& c : cases) {
    EXPECT_EQ(format_fixed(c.v, c.w, c.d), c.field) << c.v << " F" << c.w << "." << c.d;
  }
}

TEST(FixedColumns, FormatDescriptions) {
  struct format_case {
    const char* format;
    std::vector<fixed_format::item> items;
    std::string lines;
  };
  // A slash ends the current line and the end of the format ends one more, so "(i3/i3,2/)" with 1
  // and 2 writes two lines of numbers and two empty ones. A text wider than its field keeps its
  // first characters ("abcd" under a2 gives "ab"), a shorter one is padded on the left, and a
  // plain "a" takes the text at its own length.
  const std::vector<format_case> cases = {
      {"(i5,i6,i3,2f9.5,3f9.3)",
       {7, 4, 0, 0.1, 0.96821, 178.5, 139.2, 11.9},
       "    7     4  0  0.10000  0.96821  178.500  139.200   11.900\n"},
      {"(14x,2f9.5,3f9.3,/)", {0.1, 0.5, 1.0, 2.0, 3.0}, "                0.10000  0.50000    1.000    2.000    3.000\n\n"},
      {"(/,'text')", {}, "\ntext\n"},
      {"('ser.No. IAU AdNo   q        e       arg.     node       i')",
       {},
       "ser.No. IAU AdNo   q        e       arg.     node       i\n"},
      {"('IAU No. =',i5,' AdNo. =',i3,'    q_orig =',f6.3,'    q_rec. =',f6.3)",
       {4, 1000, 0.12345, 1.5},
       "IAU No. =    4 AdNo. =***    q_orig = 0.123    q_rec. = 1.500\n"},
      {"(a3,a5,a2,a)", {"abc", "ab", "abcd", "xyz "}, "abc   ababxyz \n"},
      {"('it''s',1x,i2,\"!\")", {7}, "it's  7!\n"},
      {"( I3 , 2X , F5.1 )", {1, 2.25}, "  1    2.2\n"},
      {"(2(i2,x),'|')", {1, 2}, " 1  2 |\n"},
      {"(i3/i3,2/)", {1, 2}, "  1\n  2\n\n\n"},
      {"(i3,' km',i3,' end')", {1}, "  1 km\n"},  // stops at the data descriptor with no item
      {"(i5)", {}, "\n"},
      {"()", {}, "\n"},
  };
  for (const format_case& c : cases) {
    EXPECT_EQ(fixed_format(c.format).write(c.items), c.lines) << c.format;
  }
}

// A malformed format, or items that do not match it, raises std::invalid_argument and not
// file_fault. A handler that catches only file_fault therefore does not report a programming
// mistake as trouble with a file.
TEST(FixedColumns, ProgramFaultsInFormatsAreRejected) {
  // The constructor parses the whole description, so these throw before any item is supplied. A
  // count of zero and a repeated text literal are refused along with unclosed parentheses and
  // missing widths.
  for (const char* bad : {"i5", "(i5", "(e12.4)", "(f9)", "(f9.)", "(i)", "('abc)", "(i5) x", "(0i5)", "(2'a')"}) {
    EXPECT_THROW(fixed_format{bad}, std::invalid_argument) << bad;
  }
  // Items are not converted to suit the descriptor: 1.0 is refused by i5, and the integer 1 by
  // f5.1. Too many items are a fault as well, where Fortran would start the format again on a new
  // line; too few are allowed and simply end the output early.
  EXPECT_THROW(fixed_format("(i5)").write({1.0}), std::invalid_argument);
  EXPECT_THROW(fixed_format("(f5.1)").write({1}), std::invalid_argument);
  EXPECT_THROW(fixed_format("(i5)").write({1, 2}), std::invalid_argument);
}

// ---------------------------------------------------------------------------------------
// List-directed output.

TEST(ListDirected, Reals) {
  struct real_case {
    double v;
    const char* field;
  };
  // Each field is 25 columns wide with 17 significant digits. Zero and magnitudes from 0.1 up to,
  // but not including, 1e17 are written without an exponent and leave five blanks where it would
  // stand. Thus 0.1 is plain, the double just below it switches to E-002, and 1e17 switches to
  // E+017.
  const real_case cases[] = {
      {1.000000001, "  1.0000000010000001     "},
      {4.0000002, "  4.0000001999999997     "},
      {1e-5, "  1.0000000000000001E-005"},
      {-1e-5, " -1.0000000000000001E-005"},
      {-1.0, " -1.0000000000000000     "},
      {0.0, "  0.0000000000000000     "},
      {-0.0, " -0.0000000000000000     "},
      {0.1, " 0.10000000000000001     "},
      {-0.1, "-0.10000000000000001     "},
      {0.09999999999999999, "  9.9999999999999992E-002"},
      {123.456, "  123.45600000000000     "},
      {1e16, "  10000000000000000.     "},
      {-99999999999999984.0, " -99999999999999984.     "},
      {1e17, "  1.0000000000000000E+017"},
      {1.5e300, "  1.5000000000000001E+300"},
      {5e-324, "  4.9406564584124654E-324"},
      {nan, "                      NaN"},
      {inf, "                 Infinity"},
      {-inf, "                -Infinity"},
  };
  for (const real_case& c : cases) EXPECT_EQ(list_real(c.v), c.field) << c.v;
}

TEST(ListDirected, Lines) {
  // The three blanks after the equals sign are one separator and the two that begin the 25-column
  // number. A line also starts with one blank of its own.
  EXPECT_EQ(list_line().text("QKONTR =").real(1.000000001).str(), " QKONTR =   1.0000000010000001     \n");
  // Integers take 11 columns. Before the 4 stand twelve blanks: the one that ends the text, the
  // separator, and ten of padding.
  EXPECT_EQ(list_line().text("METEOR SHOWER - IAU No., AdNo. = ").integer(4).integer(0).str(),
            " METEOR SHOWER - IAU No., AdNo. =            4           0\n");
  // A first item gets the blank that starts the line but no separator, so three blanks precede the
  // 4 and not four.
  EXPECT_EQ(list_line().real(4.0000002).str(), "   4.0000001999999997     \n");
  EXPECT_EQ(list_line().text("").str(), " \n");
  EXPECT_EQ(list_line().text("Program successfully terminated.").str(), " Program successfully terminated.\n");
  // No blank between two texts; one blank between any other neighbours.
  EXPECT_EQ(list_line().text("ab ").text("cd").integer(-5).text("x").real(2.0).str(),
            " ab cd          -5 x   2.0000000000000000     \n");
}

// ---------------------------------------------------------------------------------------
// Output files.

TEST_F(TempDir, OutputFileReplacesContentsAndClosesOnDestruction) {
  { std::ofstream(path("out.tab")) << "an older and longer content\n"; }
  {
    // The old content is 28 bytes and the new one 14, so a file that was overwritten without being
    // emptied first would show the rest of the old line in the comparison.
    output_file f(path("out.tab"));
    f.write("line 1\n");
    f.write("");
    f.write("line 2\n");
    f.close();
    f.close();  // a second close does nothing
  }
  EXPECT_EQ(contents(path("out.tab")), "line 1\nline 2\n");
  {
    output_file f(path("left.tab"));
    f.write("kept\n");
  }
  EXPECT_EQ(contents(path("left.tab")), "kept\n");
}

TEST_F(TempDir, OutputFaultsNameTheFile) {
  EXPECT_EQ(fault_of([&] { output_file f(path("no/such/dir.tab")); }),
            path("no/such/dir.tab") + ": cannot create: No such file or directory");
  std::filesystem::create_directory(path("adir"));
  EXPECT_EQ(fault_of([&] { output_file f(path("adir")); }), path("adir") + ": cannot create: Is a directory");
  // This device accepts the open and refuses the data with "no space left". A short line may wait
  // in the stream's buffer, in which case the failure first appears when the buffer is flushed, so
  // the sequence includes close() and expects the fault from one of the two calls.
  EXPECT_EQ(fault_of([&] {
              output_file f("/dev/full");
              f.write("a line that the device cannot take\n");
              f.close();
            }),
            "/dev/full: write failed: No space left on device");
  // A write larger than the stream's buffer fails in the write itself.
  EXPECT_EQ(fault_of([&] {
              output_file f("/dev/full");
              f.write(std::string(1 << 20, 'x'));
            }),
            "/dev/full: write failed: No space left on device");
}

// A run's outputs open together: either all of them, emptied, or none, every file as it was.
TEST_F(TempDir, RunOutputsOpenTogetherOrLeaveEveryFileAsItWas) {
  using met::textio::run_file;
  using met::textio::run_outputs;
  // Output k of a case takes role k, which is why a fault on the second name speaks of the
  // deviation list. A case can list at most three outputs.
  const char* const roles[] = {"the result table", "the deviation list", "the detailed log"};
  struct outputs_case {
    const char* what;
    std::vector<std::string> outputs;  // names in the scratch directory, or absolute
    std::string fault;                 // "" when all open; else the message, names relative
  };
  // Two names clash when they lead to the same file, whatever their spelling: a symbolic link, a
  // hard link and "./new.tab" are all recognised. The message adds the other name in parentheses
  // only if it is spelled differently. Devices are exempt, so /dev/null may serve as input and as
  // several outputs at once.
  const std::vector<outputs_case> cases = {
      {"an existing and a new output", {"old.tab", "new.tab"}, ""},
      {"devices may be named twice, also as an input", {"/dev/null", "/dev/null", "/dev/null"}, ""},
      {"an output that cannot be created", {"old.tab", "new.tab", "no/such.dev"},
       "no/such.dev: cannot create: No such file or directory"},
      {"an output that is a directory", {"new.tab", "adir"}, "adir: cannot create: Is a directory"},
      {"the catalogue by its own name", {"new.tab", "in.cat"}, "in.cat: the deviation list would overwrite the catalogue"},
      {"the catalogue through a symbolic link", {"link.cat"},
       "link.cat: the result table would overwrite the catalogue (in.cat)"},
      {"the catalogue through a hard link", {"hard.cat"},
       "hard.cat: the result table would overwrite the catalogue (in.cat)"},
      {"two new outputs spelled differently", {"new.tab", "./new.tab"},
       "./new.tab: the deviation list would overwrite the result table (new.tab)"},
      {"an existing output named twice", {"new.tab", "old.tab", "old.tab"},
       "old.tab: the detailed log would overwrite the deviation list"},
  };
  for (const outputs_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = dir_ / "case";
    // Starting from an empty directory keeps a new.tab written by an earlier case from turning a
    // "new" output into an existing one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "adir");
    { std::ofstream(dir / "in.cat") << "catalogue\n"; }
    { std::ofstream(dir / "old.tab") << "earlier run\n"; }
    // A relative link target is resolved from the directory of the link, so the bare name is right
    // here. The hard link below needs the full path, since its target is looked up from the
    // working directory.
    std::filesystem::create_symlink("in.cat", dir / "link.cat");
    std::filesystem::create_hard_link(dir / "in.cat", dir / "hard.cat");
    const auto full = [&](const std::string& name) { return name[0] == '/' ? name : (dir / name).string(); };
    const std::vector<run_file> inputs = {{"the catalogue", full("in.cat")}, {"the null device", "/dev/null"}};
    std::vector<run_file> outputs;
    for (std::size_t k = 0; k < c.outputs.size(); ++k) outputs.push_back({roles[k], full(c.outputs[k])});
    // Directory iteration has no defined order, so the names are sorted to make the two listings
    // comparable.
    const auto names_before = [&] {
      std::vector<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = names_before();

    const std::string fault = fault_of([&] {
      // The constructor does all the checking and opening, so the writes below run only when the
      // whole set is available. Their text carries the index k, which lets the test detect two
      // outputs that were swapped.
      run_outputs files(inputs, outputs);
      for (std::size_t k = 0; k < files.size(); ++k) files[k].write("line " + std::to_string(k) + "\n");
      files.close_all();
    });
    EXPECT_EQ(contents((dir / "in.cat").string()), "catalogue\n");
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "no fault");
      for (std::size_t k = 0; k < c.outputs.size(); ++k) {
        if (c.outputs[k][0] != '/') {
          EXPECT_EQ(contents(full(c.outputs[k])), "line " + std::to_string(k) + "\n");
        }
      }
    } else {
      // Messages name the files as given; the names here are absolute, so cut the directory.
      std::string shown = fault;
      // A message about a clash can contain two absolute names, so the directory is cut out
      // repeatedly until no occurrence is left.
      for (std::size_t at; (at = shown.find(dir.string() + "/")) != std::string::npos;) {
        shown.erase(at, dir.string().size() + 1);
      }
      EXPECT_EQ(shown, c.fault);
      // In several cases old.tab comes before the output that fails. Its content survives only if
      // no file is emptied until all of them have been opened and checked.
      EXPECT_EQ(contents((dir / "old.tab").string()), "earlier run\n");
      EXPECT_EQ(names_before(), before);  // nothing created is left behind
    }
  }
}

// With standard output closed, an output does not take its descriptor, so that a line meant
// for standard output fails instead of landing in the file.
TEST_F(TempDir, RunOutputsNeverTakeAClosedStandardStream) {
  const std::string table = path("out.tab");
  // The statement runs in a child process, so closing descriptor 1 does not affect the test
  // program. A new file gets the lowest free descriptor, which would now be 1, and the progress
  // line would then end up in the table. Exit code 3 means that the write to standard output
  // failed as required, 0 that it went through.
  EXPECT_EXIT(
      {
        ::close(STDOUT_FILENO);
        met::textio::run_outputs files({}, {{"the result table", table}});
        files[0].write("table\n");
        files.close_all();
        try {
          met::textio::write_stdout("progress\n");
        } catch (const file_fault&) {
          // _Exit skips destructors and does not have to flush streams, so the table must already
          // be closed at this point for the parent to find its content.
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(contents(table), "table\n");
}

TEST(StandardOutput, FailedWriteIsAFault) {
  // Replacing standard output is confined to the child process. Code 4 marks a failed setup, so it
  // cannot be confused with 3, the expected fault, or with 0, a failure that went unnoticed.
  EXPECT_EXIT(
      {
        if (std::freopen("/dev/full", "w", stdout) == nullptr) std::_Exit(4);
        try {
          met::textio::write_stdout(" Program successfully terminated.\n");
        } catch (const file_fault& f) {
          // The death test matches its pattern against what the child writes to standard error, so
          // the message has to be sent there to be checked.
          std::fputs(f.what(), stderr);
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3), "standard output: write failed: No space left on device");
}

}  // namespace
