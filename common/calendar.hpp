#pragma once
// Calendar dates and Julian dates: Julian calendar up to 1582 October 4, Gregorian from
// 1582 October 15; the Julian calendar is carried back before year 1 (proleptic), with the
// years counted without a year 0 (-1 is 1 BC).

#include <cstdint>

namespace met {

struct julian_result {
  double t_centuries_1900;  // Julian centuries from JD 2415020.0: (jd - 2415020.0)/36525.0
  double jd;                // Julian date, days
};

struct calendar_date {
  std::int32_t year;   // ..., -2, -1, 1, 2, ...
  std::int32_t month;  // 1..12
  double day;          // day of the month with its fraction; 1.0 is 0h of the first day
};

// Julian date of a calendar date.
//
// Given:    year (-1 is 1 BC, -2 is 2 BC, ...), month 1..12, day of the month with its
//           fraction (1.0 is 0h of the first day, 1.5 its noon)
// Returned: Julian date (days), and Julian centuries from JD 2415020.0 (1900 January 0.5)
//
// Notes:
// - Leap years are every fourth year of the Julian calendar (AD 4, 8, ...; 1 BC, 5 BC, ...,
//   the years whose astronomical number, year + 1 before AD 1, is divisible by 4), and from
//   1583 on the Gregorian years divisible by 4 except the centuries not divisible by 400.
// - A day that does not exist (1582 October 5..14) is counted on as if the calendar had not
//   changed, so 1582 October 10 is October 20; no error is raised.
// - Year 0 is not a year of the calendar. It is read as a leap year that begins on 1 BC
//   December 31: its January 1 to February 29 are 1 BC December 31 to AD 1 February 28,
//   one day before the same dates of AD 1, and from March 1 on its dates are those of AD 1.
// - A month outside 1..12 counts the months before it up to December at most.
julian_result julian(std::int32_t year, std::int32_t month, double day);

// Calendar date of a Julian date, the inverse of julian for every existing date.
//
// Given:    Julian date (days)
// Returned: year (never 0; -1 is 1 BC), month 1..12 and day of the month with its fraction
//
// Notes:
// - Dates before 1582 October 15 are in the Julian calendar, carried back before year 1 with
//   the leap years of julian; later dates are Gregorian.
// - A whole day or a fraction of .25, .5 or .75 comes back exactly; other fractions come
//   back within the precision of the Julian date.
// - A Julian date that is not a finite number, or one so far out that the year count
//   exceeds a billion years, gives year 0, month 0 and a NaN day.
calendar_date invjul(double jd);

}  // namespace met
