// The library's date routines through their registered descriptors: the
// nine parts (unsigned 16-bit), taken after rounding to whole
// milliseconds, the ISO week, the week of the month, the day of the week,
// and GetDate.
#include <gtest/gtest.h>

#include "platform/datetime.h"
#include "std_fixture.h"

namespace lvrt {
namespace {

constexpr double kMsPerDay = 86400000.0;

// All nine parts of one value, as "y-m-d h:n:s w<week> m<week of month>
// d<day of week>", each checked to be a Word.
class DateTest : public StdFunsTest {
 protected:
  std::string Parts(const lv::Variant& value) {
    static const char* const kParts[] = {"YearOf", "MonthOf",     "DayOf",
                                         "HourOf", "MinuteOf",    "SecondOf",
                                         "WeekOf", "WeekOfMonth", "DayOfWeek"};
    std::vector<std::string> got;
    for (const char* part : kParts) {
      const std::string outcome = Outcome(part, {value});
      if (outcome.rfind("Word:", 0) != 0) return std::string(part) + " gave " + outcome;
      got.push_back(outcome.substr(5));
    }
    return got[0] + "-" + got[1] + "-" + got[2] + " " + got[3] + ":" + got[4] + ":" + got[5] +
           " w" + got[6] + " m" + got[7] + " d" + got[8];
  }
};

TEST_F(DateTest, PartsOfDayZeroAndOfTimesOfDay) {
  EXPECT_EQ(Parts(D(0)), "1899-12-30 0:0:0 w52 m4 d7");  // a Saturday
  EXPECT_EQ(Parts(I(0)), "1899-12-30 0:0:0 w52 m4 d7");
  EXPECT_EQ(Parts(Dt(0.75)), "1899-12-30 18:0:0 w52 m4 d7");
  EXPECT_EQ(Parts(Dt(0.75 + 30.0 / 1440 + 15.0 / 86400)), "1899-12-30 18:30:15 w52 m4 d7");
  // Before day 0 the fraction is still the time of that day.
  EXPECT_EQ(Parts(Dt(-1.25)), "1899-12-29 6:0:0 w52 m4 d6");
  EXPECT_EQ(Parts(T("1.5")), "1899-12-31 12:0:0 w52 m4 d1");  // a text read as a number
}

TEST_F(DateTest, LessThanHalfAMillisecondBeforeMidnightIsTheNextDay) {
  EXPECT_EQ(Parts(Dt(1.0 - 0.4 / kMsPerDay)), "1899-12-31 0:0:0 w52 m4 d1");
  // The next day starts a year, a month and an ISO week at once.
  EXPECT_EQ(Parts(Dt(2.0 - 0.4 / kMsPerDay)), "1900-1-1 0:0:0 w1 m1 d2");
  EXPECT_EQ(Parts(Dt(2.0 - 0.6 / kMsPerDay)), "1899-12-31 23:59:59 w52 m4 d1");
}

TEST_F(DateTest, WeeksOfTheYearAndOfTheMonth) {
  struct Case {
    int y, m, d;
    const char* week;         // WeekOf
    const char* weekOfMonth;  // WeekOfMonth
    const char* dayOfWeek;    // DayOfWeek
  };
  const Case cases[] = {
      {2021, 1, 1, "53", "5", "6"},  // a Friday: week 53 of 2020, week 5 of December
      {2021, 1, 3, "53", "5", "1"},  // the Sunday of that week
      {2021, 1, 4, "1", "1", "2"},   // the first Monday
      {2020, 12, 31, "53", "5", "5"},
      {2024, 12, 30, "1", "1", "2"},  // a Monday: week 1 of 2025
      {2021, 3, 1, "9", "1", "2"},    // March 2021 begins on a Monday
      {2021, 3, 28, "12", "4", "1"},
      {2021, 3, 29, "13", "1", "2"},  // its last week belongs to April
      {2021, 3, 31, "13", "1", "4"},
      {2024, 2, 29, "9", "5", "5"},
  };
  for (const Case& c : cases) {
    const lv::Variant day = Dt(lv::EncodeDate(c.y, c.m, c.d) + 0.5);
    const std::string at =
        std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d);
    EXPECT_EQ(Outcome("WeekOf", {day}), std::string("Word:") + c.week) << at;
    EXPECT_EQ(Outcome("WeekOfMonth", {day}), std::string("Word:") + c.weekOfMonth) << at;
    EXPECT_EQ(Outcome("DayOfWeek", {day}), std::string("Word:") + c.dayOfWeek) << at;
  }
}

TEST_F(DateTest, ArgumentsThatAreNoDateFail) {
  for (const char* part : {"YearOf", "MonthOf", "DayOf", "HourOf", "MinuteOf", "SecondOf", "WeekOf",
                           "WeekOfMonth", "DayOfWeek"}) {
    EXPECT_EQ(Outcome(part, {Nul()}),
              "! Could not convert variant of type (Null) into type (Double)")
        << part;
    EXPECT_EQ(Outcome(part, {T("2024/1/1")}),
              "! Could not convert variant of type (OleStr) into type (Double)")
        << part;
  }
  // Beyond the calendar (year 9999) the date parts fail with the
  // platform's decoding error.
  for (const char* part : {"YearOf", "MonthOf", "DayOf", "WeekOf", "WeekOfMonth", "DayOfWeek"})
    EXPECT_EQ(Outcome(part, {D(1e7)}).rfind("! ", 0), 0u) << part;
}

TEST_F(DateTest, GetDateIsTheCurrentDateAndTime) {
  const double before = lv::Now();
  const lv::Variant now = Call("GetDate", {});
  const double after = lv::Now();
  ASSERT_EQ(now.Kind(), lv::VarKind::Date);
  EXPECT_GE(now.RawDouble(), before);
  EXPECT_LE(now.RawDouble(), after);
  EXPECT_GT(now.RawDouble(), lv::EncodeDate(2020, 1, 1));  // a date, not a time alone
}

}  // namespace
}  // namespace lvrt
