// Calendar dates and Julian dates: published worked examples in both directions, fixed dates
// across every calendar range, every day from 4800 BC to AD 2400 against an independent day
// count, the years far before 4713 BC, and round trips through invjul.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/calendar.hpp"

namespace {

using met::invjul;
using met::julian;

struct calendar_day {
  std::int32_t year, month;
  double day;
};

// Leap years of the historical calendar, written independently of the routines under test:
// the Julian calendar to 1582 carried back before AD 1, where the astronomical year
// (0 for 1 BC, -1 for 2 BC, ...) is a leap year when divisible by 4, so 1 BC, 5 BC, 9 BC, ...
// are leap years; the Gregorian calendar after 1582.
bool is_leap(int year) {
  const int astronomical = year < 0 ? year + 1 : year;
  if (year > 1582 && astronomical % 100 == 0) return astronomical % 400 == 0;
  return astronomical % 4 == 0;
}

int month_length(int year, int month) {
  static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : days[month];
}

// Julian date of 4800 BC January 1.0, counted back from 4713 BC January 1.0 (JD -0.5): 87
// Julian years, 21 of them leap years (4797 BC, 4793 BC, ..., 4717 BC).
constexpr double JD_4800_BC = -0.5 - (87 * 365 + 21);

// The walks over many dates stop after this many reported dates.
constexpr int MAX_REPORTED = 5;

// Whether invjul gives the date back exactly from its Julian date; a failure names the date.
bool comes_back(const calendar_day& c) {
  const met::calendar_date back = invjul(julian(c.year, c.month, c.day).jd);
  if (back.year == c.year && back.month == c.month && back.day == c.day) return true;
  ADD_FAILURE() << c.year << "-" << c.month << "-" << c.day << " came back as " << back.year << "-" << back.month
                << "-" << back.day;
  return false;
}

// The date invjul returns equals the expected one; the day within `tolerance` days.
void expect_date(const met::calendar_date& got, const calendar_day& want, double tolerance = 0.0) {
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.month, want.month);
  EXPECT_NEAR(got.day, want.day, tolerance);
}

// Worked examples of a standard textbook of astronomical algorithms, years before AD 1 given
// in this calendar's numbering (1001 BC is -1001, astronomical -1000). A day fraction that is
// not a multiple of 1/4 has no exact binary form; those dates are held to 1e-9 days (86
// microseconds, a few units in the last place of the Julian date): their Julian dates come out
// to the last bit and their days come back within 1e-10 days.
TEST(Calendar, PublishedExamplesBothWays) {
  struct example {
    calendar_day date;
    double jd;
    double tolerance;
  };
  const example cases[] = {
      {{2000, 1, 1.5}, 2451545.0, 0.0},
      {{1999, 1, 1.0}, 2451179.5, 0.0},
      {{1987, 1, 27.0}, 2446822.5, 0.0},
      {{1987, 6, 19.5}, 2446966.0, 0.0},
      {{1988, 1, 27.0}, 2447187.5, 0.0},
      {{1988, 6, 19.5}, 2447332.0, 0.0},
      {{1957, 10, 4.81}, 2436116.31, 1e-9},
      {{1900, 1, 1.0}, 2415020.5, 0.0},
      {{1600, 1, 1.0}, 2305447.5, 0.0},
      {{1600, 12, 31.0}, 2305812.5, 0.0},
      {{837, 4, 10.3}, 2026871.8, 1e-9},
      {{333, 1, 27.5}, 1842713.0, 0.0},
      {{-124, 12, 31.0}, 1676496.5, 0.0},
      {{-123, 1, 1.0}, 1676497.5, 0.0},
      {{-1001, 7, 12.5}, 1356001.0, 0.0},
      {{-1001, 2, 29.0}, 1355866.5, 0.0},  // 1001 BC is a leap year
      {{-1002, 8, 17.9}, 1355671.4, 1e-9},
      {{-4713, 1, 1.5}, 0.0, 0.0},
      {{-4714, 12, 31.5}, -1.0, 0.0},
  };
  for (const example& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day);
    EXPECT_NEAR(julian(c.date.year, c.date.month, c.date.day).jd, c.jd, c.tolerance);
    expect_date(invjul(c.jd), c.date, c.tolerance);
  }
}

TEST(Calendar, FixedDatesInEveryRange) {
  struct fixed_date {
    calendar_day date;
    double jd;
  };
  const fixed_date cases[] = {
      {{2000, 1, 1.0}, 2451544.5},    // start of the Earth window
      {{2001, 1, 1.0}, 2451910.5},    // 366 days later: 2000 is a leap year
      {{1899, 12, 31.5}, 2415020.0},  // 1900 January 0.5, epoch of the centuries returned
      {{1582, 10, 15.0}, 2299160.5},  // first Gregorian day
      {{1582, 10, 4.0}, 2299159.5},   // last Julian day, one day earlier
      {{1582, 12, 31.0}, 2299237.5},
      {{1583, 1, 1.0}, 2299238.5},
      {{2100, 1, 1.0}, 2488069.5},
      {{2100, 3, 1.0}, 2488128.5},    // 2100 is a common year
      {{1, 1, 1.0}, 1721423.5},
      {{-1, 12, 31.0}, 1721422.5},    // the day before AD 1
      {{-4713, 1, 1.0}, -0.5},
      {{-4712, 1, 1.0}, 365.5},       // 4713 BC is a leap year
      {{-4800, 1, 1.0}, JD_4800_BC},
  };
  for (const fixed_date& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day);
    EXPECT_EQ(julian(c.date.year, c.date.month, c.date.day).jd, c.jd);
    expect_date(invjul(c.jd), c.date);
  }
}

TEST(Calendar, CenturiesFrom1900) {
  struct centuries {
    calendar_day date;
    double t;
  };
  const centuries cases[] = {
      {{1900, 1, 0.5}, 0.0},
      {{2000, 1, 1.5}, 1.0},
      {{1800, 1, 0.5}, -36524.0 / 36525.0},  // 1800 is a common year
  };
  for (const centuries& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date.year);
    EXPECT_EQ(julian(c.date.year, c.date.month, c.date.day).t_centuries_1900, c.t);
  }
}

// January and February together, 59 days in a common year and 60 in a leap year: Gregorian
// centuries, a Julian century, and the leap years before AD 1 (1 BC, 5 BC, ..., not 4 BC).
TEST(Calendar, LeapYears) {
  struct leap_case {
    std::int32_t year;
    double days_to_march;
  };
  const leap_case cases[] = {
      {2000, 60},  {1900, 59},  {2100, 59},  {1500, 60}, {4, 60},  {1, 59},  {-1, 60},
      {-2, 59},    {-4, 59},    {-5, 60},    {-4713, 60}, {-4712, 59}, {-4716, 59}, {-4717, 60},
  };
  for (const leap_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year);
    EXPECT_EQ(julian(c.year, 3, 1.0).jd - julian(c.year, 1, 1.0).jd, c.days_to_march);
  }
}

// Dates that come back as another date, or only within the precision of the Julian date.
TEST(Calendar, RoundTripsThatDiffer) {
  struct trip {
    calendar_day given, back;
    double tolerance;
  };
  const trip cases[] = {
      // A day lost in the reform is counted on as if the calendar had not changed.
      {{1582, 10, 10.0}, {1582, 10, 20.0}, 0.0},
      // Year 0 is read as a leap year beginning on 1 BC December 31; from March 1 on its
      // dates are those of AD 1.
      {{0, 1, 1.0}, {-1, 12, 31.0}, 0.0},
      {{0, 1, 31.5}, {1, 1, 30.5}, 0.0},
      {{0, 2, 29.0}, {1, 2, 28.0}, 0.0},
      {{0, 3, 1.0}, {1, 3, 1.0}, 0.0},
      {{0, 12, 31.75}, {1, 12, 31.75}, 0.0},
      // Any fraction of a day comes back to the precision of the Julian date.
      {{1987, 6, 19.3}, {1987, 6, 19.3}, 1e-9},
      {{-3001, 2, 29.1}, {-3001, 2, 29.1}, 1e-9},
  };
  for (const trip& c : cases) {
    SCOPED_TRACE(testing::Message() << c.given.year << "-" << c.given.month << "-" << c.given.day);
    expect_date(invjul(julian(c.given.year, c.given.month, c.given.day).jd), c.back, c.tolerance);
  }
}

// Every day from 4800 BC to AD 2400 is the next day of a count that starts at the literal
// Julian date of 4800 BC January 1.0 and follows the month lengths written above (there is
// no year 0, and the reform skips October 5..14 of 1582), and invjul gives each date back at
// four times of the day, the BC leap days included.
TEST(Calendar, EveryDayAgainstAnIndependentCount) {
  double expected = JD_4800_BC;
  int failures = 0;
  for (int y = -4800; y <= 2400; ++y) {
    if (y == 0) continue;
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= month_length(y, m); ++d) {
        if (y == 1582 && m == 10 && d > 4 && d < 15) continue;
        const double jd = julian(y, m, d).jd;
        if (jd != expected) {
          ADD_FAILURE() << y << "-" << m << "-" << d << ": jd " << jd << ", counted " << expected;
          if (++failures == MAX_REPORTED) return;
        }
        expected += 1.0;
        for (const double fraction : {0.0, 0.25, 0.5, 0.75}) {
          if (!comes_back({y, m, d + fraction}) && ++failures == MAX_REPORTED) return;
        }
      }
    }
  }
}

// Far before 4713 BC the years still follow one another with their Julian lengths, counted
// back from 4800 BC, and their first, leap and last days come back from invjul.
TEST(Calendar, YearsFarBefore4713BC) {
  double january_1 = JD_4800_BC;
  int failures = 0;
  for (int y = -4801; y >= -200000; --y) {
    january_1 -= is_leap(y) ? 366.0 : 365.0;
    const double jd = julian(y, 1, 1.0).jd;
    if (jd != january_1) {
      ADD_FAILURE() << y << "-1-1: jd " << jd << ", counted " << january_1;
      if (++failures == MAX_REPORTED) return;
    }
    const calendar_day days[] = {{y, 1, 1.0}, {y, 2, double(month_length(y, 2))}, {y, 3, 1.5}, {y, 12, 31.75}};
    for (const calendar_day& c : days) {
      if (!comes_back(c) && ++failures == MAX_REPORTED) return;
    }
  }
}

TEST(Calendar, NonFiniteOrFarDateEnds) {
  for (const double jd : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300}) {
    SCOPED_TRACE(testing::Message() << "jd " << jd);
    const met::calendar_date got = invjul(jd);
    EXPECT_EQ(got.month, 0);
    EXPECT_TRUE(std::isnan(got.day));
  }
}

}  // namespace
