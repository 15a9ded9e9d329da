#pragma once
// Calendar dates and Julian dates: Julian calendar up to 1582 October 4, Gregorian from
// 1582 October 15; years before 1 are counted without a year 0 (-1 is 1 BC).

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
// Given:    year, month (1..12), day with its fraction
// Returned: Julian date and Julian centuries from JD 2415020.0
//
// Note: a day that does not exist (1582 October 5..14) is counted on as if the calendar had
// not changed; no error is raised.
julian_result julian(std::int32_t year, std::int32_t month, double day);

// Calendar date of a Julian date (the inverse of julian for every existing date).
calendar_date invjul(double jd);

}  // namespace met
