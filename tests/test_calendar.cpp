// Calendar dates and Julian dates: fixed dates across every calendar range, the length of
// every day and month over two millennia, and round trips through invjul.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/calendar.hpp"

namespace {

using met::invjul;
using met::julian;

// Days in a month of the historical calendar (Julian to 1582, Gregorian after), written
// independently of the routines under test. Before AD 1 the routines keep their own
// proleptic rule: years divisible by 4 are leap years, and so is 1 BC (-1).
int month_length(int year, int month) {
  static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return days[month];
  bool leap = year % 4 == 0 || year == -1;
  if (year > 1582 && year % 100 == 0 && year % 400 != 0) leap = false;
  return leap ? 29 : 28;
}

struct fixed_date {
  std::int32_t year, month;
  double day;
  double jd;
};

TEST(Julian, FixedDatesInEveryRange) {
  const fixed_date cases[] = {
      {2000, 1, 1.0, 2451544.5},   // start of the Earth window
      {2001, 1, 1.0, 2451910.5},   // 366 days later: 2000 is a leap year
      {2000, 1, 1.5, 2451545.0},   // J2000.0
      {1900, 1, 0.5, 2415020.0},   // epoch of the centuries returned
      {1582, 10, 15.0, 2299160.5}, // first Gregorian day
      {1582, 10, 4.0, 2299159.5},  // last Julian day, one day earlier
      {1582, 12, 31.0, 2299237.5},
      {1583, 1, 1.0, 2299238.5},
      {1, 1, 1.0, 1721423.5},
      {0, 1, 1.0, 1721422.5},      // year 0 is read as the day before AD 1
      {-1, 12, 31.0, 1721422.5},
      {-4713, 1, 1.0, -0.5},
      {-4713, 1, 1.5, 0.0},
  };
  for (const fixed_date& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(julian(c.year, c.month, c.day).jd, c.jd);
  }
}

TEST(Julian, CenturiesFrom1900) {
  EXPECT_EQ(julian(1900, 1, 0.5).t_centuries_1900, 0.0);
  EXPECT_EQ(julian(2000, 1, 1.5).t_centuries_1900, 1.0);
  EXPECT_EQ(julian(1800, 1, 0.5).t_centuries_1900, -36524.0 / 36525.0);  // 1800 is a common year
}

TEST(Julian, IrregularDaysAndLeapYears) {
  // A day lost in the reform is counted on as if the calendar had not changed.
  EXPECT_EQ(julian(1582, 10, 10.0).jd, julian(1582, 10, 20.0).jd);
  EXPECT_EQ(julian(1900, 3, 1.0).jd - julian(1900, 1, 1.0).jd, 59.0);  // Gregorian century
  EXPECT_EQ(julian(2000, 3, 1.0).jd - julian(2000, 1, 1.0).jd, 60.0);  // divisible by 400
  EXPECT_EQ(julian(1500, 3, 1.0).jd - julian(1500, 1, 1.0).jd, 60.0);  // Julian century
  EXPECT_EQ(julian(-1, 3, 1.0).jd - julian(-1, 1, 1.0).jd, 60.0);      // 1 BC
  EXPECT_EQ(julian(-2, 3, 1.0).jd - julian(-2, 1, 1.0).jd, 59.0);
  EXPECT_EQ(julian(-4, 3, 1.0).jd - julian(-4, 1, 1.0).jd, 60.0);      // divisible by 4
  EXPECT_EQ(julian(-5, 3, 1.0).jd - julian(-5, 1, 1.0).jd, 59.0);
}

// Every day from 4800 BC to AD 2400 is one Julian day after the one before it (there is no
// year 0, and the reform skips October 5..14 of 1582), and invjul gives each date back at
// four times of the day. The years before AD 1 exercise the truncating integer division.
TEST(Julian, EveryDayIsConsecutiveAndRoundTrips) {
  double previous = julian(-4800, 1, 1.0).jd - 1.0;
  int failures = 0;
  for (int y = -4800; y <= 2400 && failures < 5; ++y) {
    if (y == 0) continue;
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= month_length(y, m); ++d) {
        if (y == 1582 && m == 10 && d > 4 && d < 15) continue;
        const double jd = julian(y, m, d).jd;
        if (jd != previous + 1.0) {
          ADD_FAILURE() << y << "-" << m << "-" << d << ": jd " << jd << " after " << previous;
          ++failures;
        }
        previous = jd;
        if (y == -1 && m == 2 && d == 29) continue;  // not a date of invjul's calendar, see below
        for (const double fraction : {0.0, 0.25, 0.5, 0.75}) {
          const met::calendar_date back = invjul(julian(y, m, d + fraction).jd);
          if (back.year != y || back.month != m || back.day != d + fraction) {
            ADD_FAILURE() << y << "-" << m << "-" << d + fraction << " came back as " << back.year << "-"
                          << back.month << "-" << back.day;
            ++failures;
          }
        }
      }
    }
  }
}

TEST(Invjul, FixedDates) {
  struct expected {
    double jd;
    std::int32_t year, month;
    double day;
  };
  const expected cases[] = {
      {2451545.0, 2000, 1, 1.5},
      {2451544.5, 2000, 1, 1.0},
      {0.0, -4713, 1, 1.5},
      {-1.0, -4714, 12, 31.5},
      {1721422.5, -1, 12, 31.0},    // the day before AD 1, also julian(0, 1, 1.0)
      {2299159.5, 1582, 10, 4.0},
      {2299160.5, 1582, 10, 15.0},
      {2299237.5, 1582, 12, 31.0},
      {2299238.5, 1583, 1, 1.0},
      {2451910.5, 2001, 1, 1.0},
      {2488069.5, 2100, 1, 1.0},
      {2488128.5, 2100, 3, 1.0},    // 2100 is a common year
  };
  for (const expected& c : cases) {
    SCOPED_TRACE(testing::Message() << "jd " << c.jd);
    const met::calendar_date got = invjul(c.jd);
    EXPECT_EQ(got.year, c.year);
    EXPECT_EQ(got.month, c.month);
    EXPECT_EQ(got.day, c.day);
  }
}

TEST(Invjul, DatesThatDoNotComeBackUnchanged) {
  // A day dropped by the reform comes back as the day it was counted as.
  met::calendar_date got = invjul(julian(1582, 10, 10.0).jd);
  EXPECT_EQ(got.year, 1582);
  EXPECT_EQ(got.month, 10);
  EXPECT_EQ(got.day, 20.0);

  // julian counts 1 BC as a leap year, invjul does not: February 29 of -1 comes back as March 1.
  got = invjul(julian(-1, 2, 29.0).jd);
  EXPECT_EQ(got.year, -1);
  EXPECT_EQ(got.month, 3);
  EXPECT_EQ(got.day, 1.0);

  // Any fraction of a day comes back to the precision of the Julian date.
  got = invjul(julian(1987, 6, 19.3).jd);
  EXPECT_EQ(got.year, 1987);
  EXPECT_EQ(got.month, 6);
  EXPECT_NEAR(got.day, 19.3, 1e-9);
}

TEST(Invjul, NonFiniteDateEnds) {
  for (const double jd : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
    const met::calendar_date got = invjul(jd);
    EXPECT_EQ(got.month, 0);
    EXPECT_TRUE(std::isnan(got.day));
  }
}

}  // namespace
