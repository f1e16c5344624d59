// Date-time values: a double day count, day 0 being 1899-12-30, the fraction
// the time of day. Negative values follow the classic variant date rule:
// the integer part counts days back from day 0 and the fraction, taken as
// positive, is still the time of that day (-1.25 is 1899-12-29 06:00).
#pragma once

#include <cstdint>
#include <string>

namespace lv {

struct CalendarDate {
  int year, month, day;  // month 1..12, day 1..31
};
struct ClockTime {
  int hour, minute, second, millisecond;
};

// Decoding first rounds the value to whole milliseconds, so a value less
// than half a millisecond before midnight belongs to the next day. A value
// whose date lies outside 0001-01-01 .. 9999-12-31, and a value that is no
// number, have no calendar form: EConvertError (DecodeTime only refuses
// NaN, the infinities and magnitudes beyond 1e15 days).
CalendarDate DecodeDate(double dt);
ClockTime DecodeTime(double dt);
// Day count of a calendar date (time 0). Throws EConvertError for a date
// outside 0001-01-01 .. 9999-12-31 or a day the month does not have.
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int millisecond);

// The week parts and the text form decode the date first and fail as
// DecodeDate does.
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(double dt);
// ISO 8601 week of the year, 1..53.
int WeekOfTheYear(double dt);
// Week of the month: weeks run Monday to Sunday and belong to the month that
// holds their Thursday; a date in a week of the previous month gets that
// week's number there, one in a week of the next month gets 1.
int WeekOfTheMonth(double dt);

// The text form: the date as "yyyy/m/d", then a blank and "hh:nn:ss" when
// the time of day is not zero.
std::string DateTimeToText(double dt);

// The current local date and time.
double Now();

}  // namespace lv
