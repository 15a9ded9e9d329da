#include "common/calendar.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace met {

namespace {

// Month lengths of a common year; entry m is the length of month m (entry 0 unused).
// A leap February is handled by the caller, the table itself never changes.
constexpr std::int64_t MONTH_DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Divisibility with the truncating remainder: -4 is divisible by 4, -1 is not.
constexpr bool divisible(std::int64_t n, std::int64_t k) { return n % k == 0; }

// Largest quotient D/365.25 (or D/365.242198) accepted by invjul: far beyond any calendar of
// use, but small enough that every day count and year below fits its integer type.
constexpr double MAX_YEARS = 1.0e9;

}  // namespace

// Julian date of a calendar date.
//
// Given:    year (no year 0 in the calendar; -1 is 1 BC), month 1..12, day with its fraction
// Returned: Julian date, and Julian centuries from JD 2415020.0 (1900 January 0.5)
//
// Notes: the day count B before the year and the epoch C are taken per calendar range: the
// Gregorian years from 1583, the year of the reform (1582, ten days dropped after October 4),
// the Julian years 1..1581, the years -4713..-1, and the years before that (with year 0 also
// counted on that last branch). Integer division truncates toward zero. Leap years: every
// fourth year, except Gregorian centuries not divisible by 400; 1 BC (-1) is a leap year. The
// arithmetic is done on 64-bit integers so that no year within the 32-bit range overflows.
julian_result julian(std::int32_t year, std::int32_t month, double day) {
  const std::int64_t y = year;
  std::int64_t b;
  double c;
  if (y > 1582) {
    b = (y - 1583) * 365 + (y - 1581) / 4 - (y - 1501) / 100 + (y - 1201) / 400;
    c = 2299238.5;
  } else if (y == 1582) {
    b = ((month == 10 && day > 14.9999999) || month > 10) ? -10 : 0;
    c = 2298883.5;
  } else if (y >= 1) {
    b = (y - 1) * 365 + (y - 1) / 4;
    c = 1721423.5;
  } else if (y >= -4713 && y <= -1) {
    b = (y + 4713) * 365 + (y + 4715) / 4;
    c = -0.5;
  } else {
    b = (y + 4713) * 365 - (-4712 - y) / 4;
    c = -0.5;
  }

  bool leap;
  if (y > 1582 && divisible(y, 100) && !divisible(y, 400)) {
    leap = false;
  } else {
    leap = divisible(y, 4) || y == -1;
  }

  // Months before the given one; a month outside 1..12 counts at most the twelve months.
  for (std::int32_t m = 1; m < month && m <= 12; ++m) {
    b += (m == 2 && leap) ? 29 : MONTH_DAYS[m];
  }

  julian_result out;
  out.jd = ((day + static_cast<double>(b)) - 1.0) + c;
  out.t_centuries_1900 = (out.jd - 2415020.0) / 36525.0;
  return out;
}

// Calendar date of a Julian date.
//
// Given:    Julian date (days)
// Returned: year (no year 0), month 1..12 and day with its fraction
//
// Notes: X = JD + 1 is split by range: before -4712 (a proleptic count from an epoch 9999
// years earlier), the Julian years from 4713 BC, the Julian years from AD 1, the remainder
// of 1582 after the reform, the Gregorian years to 1999 and those from 2000 on. The year
// within each range comes from a truncated quotient by the mean year, corrected by one when
// the day count falls below the first day. A Julian date that is not a finite number, or one
// so far out that the year count exceeds a billion years, gives year 0, month 0 and a NaN
// day.
calendar_date invjul(double jd) {
  const double x = jd + 1.0;
  const calendar_date undefined{0, 0, std::numeric_limits<double>::quiet_NaN()};
  if (!std::isfinite(x)) return undefined;

  double d;
  std::int64_t n;
  std::int64_t y;
  // Truncated quotient by the mean year, or false when it lies outside the supported range.
  auto years = [&](double days, double per_year) {
    const double quotient = days / per_year;
    if (!(std::abs(quotient) < MAX_YEARS)) return false;
    n = static_cast<std::int64_t>(quotient);
    return true;
  };

  if (x < 0.5) {
    d = x + 1930711.5;
    if (!years(d, 365.25)) return undefined;
    d = d - static_cast<double>(n * 365 + n / 4);
    if (d < 1) {
      d = d + 365;
      if (divisible(n, 4)) d = d + 1;
      n = n - 1;
    }
    y = n - 9999;
  } else if (x < 1721424.5) {
    d = x + 0.5;
    if (!years(d, 365.25)) return undefined;
    const std::int64_t t = n * 365 + (n + 2) / 4;
    if (d > 1721118.0) d = d - 1;
    d = d - static_cast<double>(t);
    if (d < 1) {
      n = n - 1;
      d = d + 365;
      if (divisible(n + 3, 4)) d = d + 1;
    }
    y = n - 4713;
  } else if (x < 2299161.5) {
    d = x - 1721423.5;
    if (!years(d, 365.25)) return undefined;
    n = n + 1;
    d = d - static_cast<double>((n - 1) * 365 + (n - 1) / 4);
    if (d < 1) {
      n = n - 1;
      d = d + 365;
      if (divisible(n, 4)) d = d + 1;
    }
    y = n;
  } else if (x < 2299239.5) {
    // 1582 October 15 to December 31: the days after the reform, counted from October 14.
    d = (x - 2299160.5) + 14.0;
    std::int32_t m;
    if (d < 32) {
      m = 10;
    } else if (d < 62) {
      d = d - 31;
      m = 11;
    } else {
      d = d - 61;
      m = 12;
    }
    return calendar_date{1582, m, d};
  } else if (x < 2451545.5) {
    d = x - 2299238.5;
    if (!years(d, 365.242198)) return undefined;
    d = d - static_cast<double>(n * 365 + (n + 2) / 4 - (n + 82) / 100 + (n + 382) / 400);
    if (d < 1) {
      n = n - 1;
      d = d + 365;
      if (divisible(n + 3, 4) && !divisible(n + 83, 100)) d = d + 1;
      if (divisible(n + 383, 400)) d = d + 1;
    }
    y = n + 1583;
  } else {
    d = x - 2451544.5;
    if (!years(d, 365.242198)) return undefined;
    d = d - static_cast<double>(n * 365 + (n + 3) / 4 - (n - 1) / 100 + (n - 1) / 400);
    if (d < 1) {
      n = n - 1;
      d = d + 365;
      if (divisible(n, 4) && !divisible(n, 100)) d = d + 1;
      if (divisible(n, 400)) d = d + 1;
    }
    y = n + 2000;
  }

  // February of the year found; only then is a year 0 read as 1 BC.
  std::int64_t february = 28;
  if (divisible(y, 4)) february = 29;
  if (y > 1582 && divisible(y, 100)) february = 28;
  if (y > 1582 && divisible(y, 400)) february = 29;
  if (y == 0) y = -1;

  std::int32_t m = 1;
  for (;;) {
    if (m == 13) {
      m = 12;
      d = d - 1;
    }
    const std::int64_t length = m == 2 ? february : MONTH_DAYS[m];
    if (d < static_cast<double>(length + 1)) break;
    d = d - static_cast<double>(length);
    m = m + 1;
  }
  return calendar_date{static_cast<std::int32_t>(y), m, d};
}

}  // namespace met
