// Date-time values: decoding (with millisecond rounding and the negative
// convention), encoding and its checks, day of the week, ISO week of the
// year, week of the month, the text form and the clock.
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "platform/exception.h"

namespace {

using lv::CalendarDate;
using lv::ClockTime;

constexpr double kMs = 1.0 / 86400000;  // one millisecond as a day fraction

struct DecodeCase {
  double dt;
  CalendarDate date;
  ClockTime time;
};

TEST(DateTime, DecodesDateAndTime) {
  const DecodeCase cases[] = {
      {0, {1899, 12, 30}, {0, 0, 0, 0}},
      {1, {1899, 12, 31}, {0, 0, 0, 0}},
      {2, {1900, 1, 1}, {0, 0, 0, 0}},
      {61, {1900, 3, 1}, {0, 0, 0, 0}},  // 1900 has no February 29
      {0.75, {1899, 12, 30}, {18, 0, 0, 0}},
      {0.5 + 1.0 / 86400, {1899, 12, 30}, {12, 0, 1, 0}},
      {36585, {2000, 2, 29}, {0, 0, 0, 0}},
      {45351, {2024, 2, 29}, {0, 0, 0, 0}},
      {45356 + (7 * 3600 + 8 * 60 + 9) / 86400.0, {2024, 3, 5}, {7, 8, 9, 0}},
      {45356 + 123 * kMs, {2024, 3, 5}, {0, 0, 0, 123}},
      // Negative values: the integer part counts days back, the fraction
      // taken as positive is the time of that day.
      {-1, {1899, 12, 29}, {0, 0, 0, 0}},
      {-1.25, {1899, 12, 29}, {6, 0, 0, 0}},
      {-0.5, {1899, 12, 30}, {12, 0, 0, 0}},
      {-36522, {1800, 1, 1}, {0, 0, 0, 0}},
      {-36522.75, {1800, 1, 1}, {18, 0, 0, 0}},
      // The ends of the calendar.
      {-693593, {1, 1, 1}, {0, 0, 0, 0}},
      {2958465 + 0.5, {9999, 12, 31}, {12, 0, 0, 0}},
      // Rounding to whole milliseconds: less than half a millisecond before
      // midnight is the next day, more is still the last millisecond.
      {45356 + 1 - 0.4 * kMs, {2024, 3, 6}, {0, 0, 0, 0}},
      {45356 + 1 - 0.6 * kMs, {2024, 3, 5}, {23, 59, 59, 999}},
      {1 - 0.4 * kMs, {1899, 12, 31}, {0, 0, 0, 0}},
      {-1.9999999999, {1899, 12, 30}, {0, 0, 0, 0}},  // day -1 at 24:00
      {45356 + 0.4 * kMs, {2024, 3, 5}, {0, 0, 0, 0}},
      {45356 + 0.6 * kMs, {2024, 3, 5}, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    CalendarDate d = lv::DecodeDate(c.dt);
    EXPECT_EQ(d.year, c.date.year);
    EXPECT_EQ(d.month, c.date.month);
    EXPECT_EQ(d.day, c.date.day);
    ClockTime t = lv::DecodeTime(c.dt);
    EXPECT_EQ(t.hour, c.time.hour);
    EXPECT_EQ(t.minute, c.time.minute);
    EXPECT_EQ(t.second, c.time.second);
    EXPECT_EQ(t.millisecond, c.time.millisecond);
  }
}

TEST(DateTime, DecodingOutsideTheCalendarIsAnError) {
  const double bad[] = {-693594, 2958466, 2958466 - 0.4 * kMs, 1e20, -1e300, NAN, INFINITY};
  for (double dt : bad) {
    SCOPED_TRACE(dt);
    EXPECT_THROW(lv::DecodeDate(dt), lv::EConvertError);
    EXPECT_THROW(lv::DayOfWeek(dt), lv::EConvertError);
    EXPECT_THROW(lv::WeekOfTheYear(dt), lv::EConvertError);
    EXPECT_THROW(lv::WeekOfTheMonth(dt), lv::EConvertError);
    EXPECT_THROW(lv::DateTimeToText(dt), lv::EConvertError);
  }
  EXPECT_THROW(lv::DecodeTime(NAN), lv::EConvertError);
}

// Every date part agrees on which day a value just below midnight is.
TEST(DateTime, JustBeforeMidnightIsTheNextDayForEveryPart) {
  const double days[] = {0, 45356, 45657 /* 2024-12-31 */, 45382 /* 2024-03-31 */, -2};
  for (double day : days) {
    SCOPED_TRACE(day);
    // A negative day's time of day grows away from zero.
    double late = day >= 0 ? day + 1 - 0.4 * kMs : day - 1 + 0.4 * kMs;
    double next = day + 1;
    CalendarDate a = lv::DecodeDate(late), b = lv::DecodeDate(next);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(lv::DayOfWeek(late), lv::DayOfWeek(next));
    EXPECT_EQ(lv::WeekOfTheYear(late), lv::WeekOfTheYear(next));
    EXPECT_EQ(lv::WeekOfTheMonth(late), lv::WeekOfTheMonth(next));
    EXPECT_EQ(lv::DecodeTime(late).hour, 0);
    EXPECT_EQ(lv::DateTimeToText(late), lv::DateTimeToText(next));
  }
}

TEST(DateTime, EncodeDateIsTheInverseOfDecodeDate) {
  // Every 97th day across the whole calendar, plus both ends.
  std::vector<int64_t> days;
  for (int64_t day = -693593; day <= 2958465; day += 97) days.push_back(day);
  days.push_back(2958465);
  for (int64_t day : days) {
    CalendarDate d = lv::DecodeDate(static_cast<double>(day));
    ASSERT_EQ(lv::EncodeDate(d.year, d.month, d.day), static_cast<double>(day)) << day;
  }
  // Each day of two years around a leap day, checked to follow each other.
  double prev = lv::EncodeDate(1999, 12, 31);
  for (int y : {2000, 2001}) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= 31; ++d) {
        double v;
        try {
          v = lv::EncodeDate(y, m, d);
        } catch (const lv::EConvertError&) {
          continue;
        }
        ASSERT_EQ(v, prev + 1) << y << "-" << m << "-" << d;
        prev = v;
      }
    }
  }
}

TEST(DateTime, EncodeRefusesDatesAndTimesThatDoNotExist) {
  struct Date {
    int y, m, d;
    bool valid;
  };
  const Date dates[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
      {2024, 4, 30, true},  {2024, 4, 31, false}, {2024, 13, 1, false}, {2024, 0, 1, false},
      {2024, 1, 0, false},  {0, 12, 31, false},   {1, 1, 1, true},      {9999, 12, 31, true},
      {10000, 1, 1, false}, {-5, 1, 1, false},
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    if (c.valid) {
      EXPECT_NO_THROW(lv::EncodeDate(c.y, c.m, c.d));
    } else {
      EXPECT_THROW(lv::EncodeDate(c.y, c.m, c.d), lv::EConvertError);
    }
  }
  EXPECT_EQ(lv::EncodeTime(18, 0, 0, 0), 0.75);
  EXPECT_EQ(lv::EncodeTime(0, 0, 0, 0), 0.0);
  ClockTime t = lv::DecodeTime(lv::EncodeTime(23, 59, 59, 999));
  EXPECT_EQ(t.hour * 10000000 + t.minute * 100000 + t.second * 1000 + t.millisecond, 235959999);
  const int badTimes[][4] = {{24, 0, 0, 0},   {0, 60, 0, 0}, {0, 0, 60, 0},
                             {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
  for (const auto& b : badTimes)
    EXPECT_THROW(lv::EncodeTime(b[0], b[1], b[2], b[3]), lv::EConvertError);
}

TEST(DateTime, EveryMillisecondOfADayRoundTrips) {
  // Each second of one day with a varying millisecond decodes to what it
  // was encoded from.
  for (int s = 0; s < 86400; ++s) {
    int ms = (s * 7) % 1000;
    double dt = 45356 + lv::EncodeTime(s / 3600, s / 60 % 60, s % 60, ms);
    ClockTime t = lv::DecodeTime(dt);
    ASSERT_EQ(t.hour * 3600 + t.minute * 60 + t.second, s);
    ASSERT_EQ(t.millisecond, ms);
    ASSERT_EQ(lv::DecodeDate(dt).day, 5);
  }
}

struct WeekCase {
  double dt;
  int dayOfWeek;   // 1 = Sunday
  int weekOfYear;  // ISO 8601
  int weekOfMonth;
};

TEST(DateTime, DayOfWeekAndWeekNumbers) {
  const WeekCase cases[] = {
      {0, 7, 52, 4},  // 1899-12-30, Saturday
      {0.75, 7, 52, 4},
      {1, 1, 52, 4},   // 1899-12-31, Sunday
      {-1, 6, 52, 4},  // 1899-12-29, Friday
      {-1.25, 6, 52, 4},
      {45356, 3, 10, 1},  // 2024-03-05, Tuesday
      // ISO weeks at the turn of the year.
      {44196, 5, 53, 5},    // 2020-12-31, Thursday
      {44199, 1, 53, 5},    // 2021-01-03, Sunday: still week 53 of 2020
      {44200, 2, 1, 1},     // 2021-01-04, Monday
      {45655, 1, 52, 4},    // 2024-12-29, Sunday
      {45656, 2, 1, 1},     // 2024-12-30, Monday: week 1 of 2025
      {45657, 3, 1, 1},     // 2024-12-31
      {46023, 5, 1, 1},     // 2026-01-01, Thursday: week 1
      {46388, 6, 53, 5},    // 2027-01-01, Friday: week 53 of 2026
      {40181, 1, 53, 5},    // 2010-01-03
      {39811, 2, 1, 1},     // 2008-12-29
      {-693593, 2, 1, 1},   // 0001-01-01, Monday
      {2958465, 6, 52, 5},  // 9999-12-31, Friday
      // Weeks of the month where a month begins on Friday to Sunday ...
      {45352, 6, 9, 5},   // 2024-03-01, Friday: fifth week of February
      {45354, 1, 9, 5},   // 2024-03-03, Sunday
      {45355, 2, 10, 1},  // 2024-03-04, Monday: first week of March
      {45444, 7, 22, 5},  // 2024-06-01, Saturday: fifth week of May
      {45445, 1, 22, 5},  // 2024-06-02
      {45446, 2, 23, 1},  // 2024-06-03
      {44197, 6, 53, 5},  // 2021-01-01, Friday: fifth week of December
      // ... and where it ends on Monday to Wednesday.
      {45504, 4, 31, 1},  // 2024-07-31, Wednesday: first week of August
      {45502, 2, 31, 1},  // 2024-07-29, Monday
      {45505, 5, 31, 1},  // 2024-08-01, Thursday
      {45565, 2, 40, 1},  // 2024-09-30, Monday: first week of October
      {45566, 3, 40, 1},  // 2024-10-01
      {45571, 1, 40, 1},  // 2024-10-06, Sunday
      {45572, 2, 41, 2},  // 2024-10-07
      // Ordinary month ends.
      {45382, 1, 13, 4},  // 2024-03-31, Sunday
      {45473, 1, 26, 4},  // 2024-06-30, Sunday
      {45322, 4, 5, 1},   // 2024-01-31, Wednesday: first week of February
      {45351, 5, 9, 5},   // 2024-02-29, Thursday
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    EXPECT_EQ(lv::DayOfWeek(c.dt), c.dayOfWeek);
    EXPECT_EQ(lv::WeekOfTheYear(c.dt), c.weekOfYear);
    EXPECT_EQ(lv::WeekOfTheMonth(c.dt), c.weekOfMonth);
  }
}

TEST(DateTime, IsoWeeksRunMondayToSundayAllYear) {
  // Across ten years: the week number changes exactly on Mondays, by one,
  // or falls back to 1 at the start of a new ISO year.
  double first = lv::EncodeDate(2015, 1, 1), last = lv::EncodeDate(2025, 12, 31);
  for (double d = first + 1; d <= last; ++d) {
    int before = lv::WeekOfTheYear(d - 1), now = lv::WeekOfTheYear(d);
    if (lv::DayOfWeek(d) != 2) {
      ASSERT_EQ(now, before) << d;
    } else {
      ASSERT_TRUE(now == before + 1 || (now == 1 && (before == 52 || before == 53))) << d;
    }
    int wom = lv::WeekOfTheMonth(d);
    ASSERT_TRUE(wom >= 1 && wom <= 5) << d;
  }
}

TEST(DateTime, TextForm) {
  const struct {
    double dt;
    const char* text;
  } cases[] = {
      {0, "1899/12/30"},
      {45356 + (7 * 3600 + 8 * 60 + 9) / 86400.0, "2024/3/5 07:08:09"},
      {45356 + 0.75, "2024/3/5 18:00:00"},
      {45356 + 0.4 * kMs, "2024/3/5"},           // the time rounds to zero
      {45356 + 500 * kMs, "2024/3/5 00:00:00"},  // not zero, though below a second
      {45356 + 1 - 0.4 * kMs, "2024/3/6"},
      {-1.25, "1899/12/29 06:00:00"},
      {-693593, "0001/1/1"},
      {2958465 + 1 - 1.0 / 86400, "9999/12/31 23:59:59"},
      {45577, "2024/10/12"},
  };
  for (const auto& c : cases) EXPECT_EQ(lv::DateTimeToText(c.dt), c.text) << c.dt;
}

TEST(DateTime, NowIsTheLocalClock) {
  auto local = [] {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return lv::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           lv::EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, 0);
  };
  // time() may read a coarser clock that lags the one Now() reads by a
  // few milliseconds, across a second boundary; a second of slack either
  // way still tells local time from any other zone.
  constexpr double kSecond = 1.0 / 86400;
  double before = local();
  double now = lv::Now();
  double after = local();
  EXPECT_GE(now, before - kSecond);
  EXPECT_LT(now, after + 2 * kSecond);
}

}  // namespace
