// Packed designations of minor planets and comets unpacked, packed epochs, and the names of
// the readable columns, each as a table of the forms the MPC writes and of near misses.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bodies/designation.hpp"

namespace met::bodies {
namespace {

struct unpack_row {
  const char* packed;
  const char* expected;  // nullptr: not a designation
};

template <std::size_t N>
void expect_unpacked(const unpack_row (&rows)[N], std::optional<std::string> (*unpack)(std::string_view)) {
  for (const unpack_row& r : rows) {
    SCOPED_TRACE(r.packed);
    const std::optional<std::string> got = unpack(r.packed);
    if (r.expected) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(r.expected, *got);
    } else {
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
}

TEST(Designation, MinorPlanets) {
  const unpack_row rows[] = {
      // numbered: five digits, a letter for the ten-thousands, '~' and base 62 from 620,000
      {"00433", "(433)"},
      {"03200  ", "(3200)"},
      {"99999", "(99999)"},
      {"A0000", "(100000)"},
      {"F5140", "(155140)"},
      {"J6256  ", "(196256)"},
      {"a0001", "(360001)"},
      {"z9999", "(619999)"},
      {"~0000", "(620000)"},
      {"~000z", "(620061)"},
      {"~0010", "(620062)"},
      {"~zzzz", "(15396335)"},
      // provisional: century, year, half-month, cycle count (a letter for the tens), letter
      {"K03E01H", "2003 EH1"},
      {"J95X00A", "1995 XA"},
      {"K19A00A", "2019 AA"},
      {"J98SA8Q", "1998 SQ108"},
      {"K07Tf8A", "2007 TA418"},
      {"K14Od2G", "2014 OG392"},
      {"I99Y99Z", "1899 YZ99"},
      // surveys
      {"PLS2040", "2040 P-L"},
      {"T1S3138", "3138 T-1"},
      {"T2S1010", "1010 T-2"},
      {"T3S4101", "4101 T-3"},
      // near misses
      {"00000", nullptr},    // number 0
      {"0433", nullptr},     // four characters
      {" 0433", nullptr},    // a blank inside the number
      {"0043A", nullptr},    // a letter after the first character
      {"~00!0", nullptr},    // not base 62
      {"K03I01H", nullptr},  // no half-month I
      {"K03Z01H", nullptr},  // no half-month Z
      {"K03E01I", nullptr},  // no second letter I
      {"K03E0AH", nullptr},  // the units of the cycle count are a digit
      {"M03E01H", nullptr},  // no century M
      {"K03E01h", nullptr},  // a lower-case second letter is a comet's fragment
      {"PLS20a0", nullptr},
      {"T4S1010", nullptr},
      {"03200 X", nullptr},
      {"", nullptr},
  };
  expect_unpacked(rows, unpack_minor_planet);
}

TEST(Designation, Comets) {
  const unpack_row rows[] = {
      {"    CJ95O010", "C/1995 O1"},
      {"    CK24E010", "C/2024 E1"},
      {"    CK01M100", "C/2001 M10"},
      {"    PK04V05a", "P/2004 V5-A"},  // fragment
      {"    CK25K01b", "C/2025 K1-B"},
      {"    CJ97B06A", "C/1997 BA6"},  // designated first as a minor planet
      {"    PJ99XC0N", "P/1999 XN120"},
      {"    CK14UR1N", "C/2014 UN271"},
      {"    CK14Od2G", "C/2014 OG392"},
      {"    AK18W030", "A/2018 W3"},
      {"    CI61G010", "C/1861 G1"},
      {"    DJ93F020", "D/1993 F2"},
      {"0001P       ", "1P"},
      {"0109P       ", "109P"},
      {"   2P       ", "2P"},
      {"0003D      a", "3D-A"},
      {"0073P     bt", "73P-BT"},  // two fragment letters
      {"0001I       ", "1I"},      // interstellar
      {"0003I       ", "3I"},
      {"0073PJ95D030", "73P"},  // a number with its provisional designation
      {"0141PK99P01d", "141P-D"},
      // near misses
      {"0000P       ", nullptr},  // number 0
      {"0001Q       ", nullptr},  // no orbit type Q
      {"0001p       ", nullptr},
      {"    C       ", nullptr},  // neither number nor designation
      {"    CK24E000", nullptr},  // a comet's cycle count starts at 1
      {"    CK24I010", nullptr},  // no half-month I
      {"    CK24E01!", nullptr},
      {"    CK24E01B", "C/2024 EB1"},  // (an upper-case letter is a second letter)
      {"00a1P       ", nullptr},
      {"0073P      B", nullptr},  // fragments are lower case
      {"0073P     b ", nullptr},  // fragment letters are right-aligned
      {"0073P a     ", nullptr},  // not a provisional designation
      {"0073PJ95D03!", nullptr},
      {"0001P      ", nullptr},  // eleven columns
  };
  expect_unpacked(rows, unpack_comet);
}

TEST(Designation, PackedEpochs) {
  struct row {
    const char* packed;
    int year, month, day;  // year 0: not a date
  };
  const row rows[] = {
      {"K1972", 2019, 7, 2},  {"K25BL", 2025, 11, 21}, {"J9611", 1996, 1, 1}, {"K24CV", 2024, 12, 31},
      {"K242T", 2024, 2, 29}, {"I0011", 1800, 1, 1},   {"K232T", 0, 0, 0},  // 2023 February 29
      {"J002T", 0, 0, 0},  // 1900 February 29: not a Gregorian leap year
      {"K192U", 0, 0, 0},  // February 30
      {"K194V", 0, 0, 0},  // April 31
      {"K19D1", 0, 0, 0},  // month 13
      {"K1900", 0, 0, 0},  // day 0
      {"K19AW", 0, 0, 0},  // day 32
      {"K197", 0, 0, 0},      {"k1972", 0, 0, 0},      {"K1A72", 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.packed);
    const std::optional<calendar_date> d = unpack_epoch(r.packed);
    if (r.year == 0) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(r.year, d->year);
    EXPECT_EQ(r.month, d->month);
    EXPECT_EQ(static_cast<double>(r.day), d->day);
  }
}

TEST(Designation, ReadableNamesAndFullNames) {
  struct row {
    orbit_format format;
    const char* designation;
    const char* readable;
    const char* name;  // nullptr: the column does not begin with the designation
  };
  const row rows[] = {
      {orbit_format::comet, "1P", "1P/Halley", "Halley"},
      {orbit_format::comet, "3D-A", "3D-A/Biela", "Biela"},
      {orbit_format::comet, "1I", "1I/`Oumuamua", "`Oumuamua"},
      {orbit_format::comet, "C/1995 O1", "C/1995 O1 (Hale-Bopp)", "Hale-Bopp"},
      {orbit_format::comet, "C/2025 K1-B", "C/2025 K1-B", ""},
      {orbit_format::comet, "A/2018 W3", "A/2018 W3", ""},
      {orbit_format::comet, "1P", "10P/Tempel", nullptr},
      {orbit_format::comet, "C/2024 E1", "C/2024 E10 (X)", nullptr},
      {orbit_format::comet, "2P", "1P/Halley", nullptr},
      {orbit_format::minor_planet, "(3200)", "(3200) Phaethon", "Phaethon"},
      {orbit_format::minor_planet, "(196256)", "(196256) 2003 EH1", "2003 EH1"},
      {orbit_format::minor_planet, "2019 AB1", "2019 AB1", ""},
      {orbit_format::minor_planet, "(3200)", "(3201) Phaethon", nullptr},
      {orbit_format::minor_planet, "(3200)", "(3200)/Phaethon", nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.readable);
    const std::optional<std::string> name = readable_name(r.format, r.designation, r.readable);
    if (!r.name) {
      EXPECT_FALSE(name.has_value());
      continue;
    }
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(r.name, *name);
    body_record b;
    b.format = r.format;
    b.designation = r.designation;
    b.name = *name;
    EXPECT_EQ(r.readable, full_name(b));  // the MPC's own spelling back
  }
  body_record plain;
  plain.designation = "C/1861 G1 (Thatcher)";
  EXPECT_EQ("C/1861 G1 (Thatcher)", full_name(plain));
}

}  // namespace
}  // namespace met::bodies
