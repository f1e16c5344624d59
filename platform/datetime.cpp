// Date-time values: splitting a day count into day and milliseconds, the
// proleptic Gregorian calendar, the week rules, the text form and the clock.
//
// In this file: limits, the split into day and time, calendar arithmetic,
// decoding and encoding, week numbers, the text form, Now.
#include "platform/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/exception.h"
#include "platform/locale.h"

namespace lv {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Day numbers of 0001-01-01 and 9999-12-31: the calendar range of the
// system. Values whose date falls outside it have no calendar form.
constexpr int64_t kFirstDay = -693593;
constexpr int64_t kLastDay = 2958465;

// Days from 0000-03-01 of the proleptic calendar (the civil-from-days
// method) to day 0, 1899-12-30.
constexpr int64_t kDayZeroFromEra = 693899;

// A day count taken apart: the day it falls on and the time of that day in
// whole milliseconds.
struct DayTime {
  int64_t day;  // day number, 0 = 1899-12-30
  int64_t ms;   // 0 .. kMsPerDay-1
};

[[noreturn]] void DecodeError() {
  throw EConvertError("Invalid argument to date decode");
}

// The integer part counts days (back from day 0 when negative) and the
// fraction taken as positive is the time of that day. The time is rounded
// to whole milliseconds; a time that rounds up to 24:00 is midnight of the
// following calendar day.
DayTime Split(double dt) {
  // Well beyond the calendar range, but small enough that the day number
  // converts to an integer exactly.
  if (!(std::fabs(dt) < 1e15)) DecodeError();
  double whole = std::trunc(dt);
  double frac = std::fabs(dt - whole);  // exact: a double minus its integer part
  DayTime r{static_cast<int64_t>(whole), std::llround(frac * kMsPerDay)};
  if (r.ms >= kMsPerDay) {
    r.ms -= kMsPerDay;
    ++r.day;
  }
  return r;
}

// Day number of a value that must have a calendar date.
int64_t CalendarDay(double dt) {
  int64_t day = Split(dt).day;
  if (day < kFirstDay || day > kLastDay) DecodeError();
  return day;
}

constexpr bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Calendar date of a day number inside the calendar range. Eras of 400
// years (146097 days) starting on March 1st make the leap day the last day
// of a year.
CalendarDate CivilFromDay(int64_t day) {
  int64_t z = day + kDayZeroFromEra;  // >= 0 inside the range
  int64_t era = z / 146097;
  int64_t doe = z - era * 146097;                                       // 0..146096
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0..399
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // 0..365
  int64_t mp = (5 * doy + 2) / 153;                                     // 0 = March
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

int64_t DayFromCivil(int y, int m, int d) {
  int64_t yy = y - (m <= 2 ? 1 : 0);
  int64_t era = yy / 400;  // yy >= 0 for years from 1
  int64_t yoe = yy - era * 400;
  int64_t mp = m > 2 ? m - 3 : m + 9;
  int64_t doy = (153 * mp + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - kDayZeroFromEra;
}

// 1 = Monday .. 7 = Sunday. Day 0 was a Saturday.
int IsoWeekday(int64_t day) {
  return static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
}

// The Thursday of the Monday-to-Sunday week that holds `day`: both week
// rules give a week to the year or month of its Thursday.
int64_t ThursdayOfWeek(int64_t day) {
  return day - IsoWeekday(day) + 4;
}

void AppendNumber(std::string& out, int value, int minDigits) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

// Writes date or time parts by a pattern of the locale: y/yy/yyyy, m/mm,
// d/dd, h/hh, n/nn, s/ss; "/" and ":" stand for the locale's separators;
// any other character is copied.
void AppendByPattern(std::string& out, const std::string& pattern, const CalendarDate& date,
                     const ClockTime& time) {
  const FormatSettings& loc = Locale();
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    int twoDigits = run >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        if (run <= 2)
          AppendNumber(out, date.year % 100, 2);
        else
          AppendNumber(out, date.year, 4);
        break;
      case 'm':
        AppendNumber(out, date.month, twoDigits);
        break;
      case 'd':
        AppendNumber(out, date.day, twoDigits);
        break;
      case 'h':
        AppendNumber(out, time.hour, twoDigits);
        break;
      case 'n':
        AppendNumber(out, time.minute, twoDigits);
        break;
      case 's':
        AppendNumber(out, time.second, twoDigits);
        break;
      case '/':
        out.append(run, loc.DateSeparator);
        break;
      case ':':
        out.append(run, loc.TimeSeparator);
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
}

ClockTime TimeFromMs(int64_t ms) {
  return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
          static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

}  // namespace

CalendarDate DecodeDate(double dt) {
  return CivilFromDay(CalendarDay(dt));
}

ClockTime DecodeTime(double dt) {
  return TimeFromMs(Split(dt).ms);
}

double EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    throw EConvertError("Invalid argument to date encode");
  return static_cast<double>(DayFromCivil(year, month, day));
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    throw EConvertError("Invalid argument to time encode");
  int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond;
  return static_cast<double>(ms) / kMsPerDay;
}

int DayOfWeek(double dt) {
  return IsoWeekday(CalendarDay(dt)) % 7 + 1;
}

int WeekOfTheYear(double dt) {
  int64_t thursday = ThursdayOfWeek(CalendarDay(dt));
  int year = CivilFromDay(thursday).year;
  return static_cast<int>((thursday - DayFromCivil(year, 1, 1)) / 7) + 1;
}

int WeekOfTheMonth(double dt) {
  // A week of the previous month keeps its number there; one of the next
  // month has its Thursday within that month's first three days: week 1.
  return (CivilFromDay(ThursdayOfWeek(CalendarDay(dt))).day - 1) / 7 + 1;
}

std::string DateTimeToText(double dt) {
  DayTime parts = Split(dt);
  if (parts.day < kFirstDay || parts.day > kLastDay) DecodeError();
  CalendarDate date = CivilFromDay(parts.day);
  ClockTime time = TimeFromMs(parts.ms);
  const FormatSettings& loc = Locale();
  std::string out;
  AppendByPattern(out, loc.ShortDateFormat, date, time);
  if (parts.ms != 0) {
    out += ' ';
    AppendByPattern(out, loc.LongTimeFormat, date, time);
  }
  return out;
}

double Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  if (ms < 0) ms += 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  double day =
      static_cast<double>(DayFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  // A leap second (tm_sec 60) counts as the last second of its minute.
  int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
  return day + EncodeTime(local.tm_hour, local.tm_min, sec, ms);
}

}  // namespace lv
