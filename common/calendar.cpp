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

// Integer quotient n/k rounded toward minus infinity (k > 0): the number of leap years in a
// span of years that may reach back before the epoch of the count.
constexpr std::int64_t floor_div(std::int64_t n, std::int64_t k) {
  return (n % k != 0 && n < 0) ? n / k - 1 : n / k;
}

// Leap year of the calendar (any year but 0): every fourth year of the Julian calendar,
// AD 4, 8, ... and 1 BC, 5 BC, ... (the years whose astronomical number, year + 1 before
// AD 1, is divisible by 4); from 1583 on the Gregorian centuries only when divisible by 400.
constexpr bool leap_year(std::int64_t year) {
  if (year < 0) return divisible(year + 1, 4);
  if (year > 1582 && divisible(year, 100)) return divisible(year, 400);
  return divisible(year, 4);
}

// Largest quotient D/365.25 (or D/365.242198) accepted by invjul: far beyond any calendar of
// use, but small enough that every day count and year below fits its integer type.
constexpr double MAX_YEARS = 1.0e9;

}  // namespace

// The day count B before the year and the epoch C are taken per calendar range: the Gregorian
// years from 1583 (epoch 1583 January 1.0), the year of the reform (1582, ten days dropped
// after October 4), the Julian years 1..1581 (epoch AD 1 January 1.0) and the Julian years
// before AD 1, counted from 4713 BC January 1.0 = JD -0.5 in both directions. Year y before
// AD 1 is the astronomical year y + 1; the leap years from 4713 BC (astronomical -4712, a leap
// year) up to the year before it number floor((y + 4716)/4), negative before 4713 BC. The
// integer divisions of the other ranges truncate toward zero on positive counts. The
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
  } else if (y <= -1) {
    b = (y + 4713) * 365 + floor_div(y + 4716, 4);
    c = -0.5;
  } else {
    // Year 0 keeps the reading it has always had: a leap year counted from one day before
    // AD 1 January 1.0, the day count of AD 1 (1721424 days from 4713 BC January 1) less one.
    b = 1721423;
    c = -0.5;
  }
  const bool leap = y == 0 || leap_year(y);

  // Months before the given one; a month outside 1..12 counts at most the twelve months.
  for (std::int32_t m = 1; m < month && m <= 12; ++m) {
    b += (m == 2 && leap) ? 29 : MONTH_DAYS[m];
  }

  julian_result out;
  out.jd = ((day + static_cast<double>(b)) - 1.0) + c;
  out.t_centuries_1900 = (out.jd - 2415020.0) / 36525.0;
  return out;
}

// X = JD + 1 is split by range: the Julian years before AD 1, counted from 4713 BC January 1.0
// in both directions; the Julian years from AD 1; the remainder of 1582 after the reform; the
// Gregorian years to 1999 and those from 2000 on. The year within each range comes from the
// quotient of the day count by the mean year rounded down, corrected by one year when the day
// count then falls before the first day of that year. Year n of the count from 4713 BC is the
// astronomical year n - 4712 (year n - 4713 in the numbering without a year 0), a leap year when
// n is divisible by 4, so ceil(n/4) = floor((n + 3)/4) leap days precede it, for negative n too.
calendar_date invjul(double jd) {
  const double x = jd + 1.0;
  const calendar_date undefined{0, 0, std::numeric_limits<double>::quiet_NaN()};
  if (!std::isfinite(x)) return undefined;

  double d;
  std::int64_t n;
  std::int64_t y;
  // Quotient by the mean year rounded down (the truncation of the positive quotients from AD 1
  // on), or false when it lies outside the supported range.
  auto years = [&](double days, double per_year) {
    const double quotient = days / per_year;
    if (!(std::abs(quotient) < MAX_YEARS)) return false;
    n = static_cast<std::int64_t>(std::floor(quotient));
    return true;
  };

  if (x < 1721424.5) {
    d = x + 0.5;
    if (!years(d, 365.25)) return undefined;
    d = d - static_cast<double>(n * 365 + floor_div(n + 3, 4));
    if (d < 1) {
      n = n - 1;
      d = d + 365;
      if (divisible(n, 4)) d = d + 1;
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

  const std::int64_t february = leap_year(y) ? 29 : 28;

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
