// The standard library's date routines: the parts of a date-time (year,
// month, day, hour, minute, second, ISO week of the year, week of the
// month, day of the week) and GetDate, the current local date and time.
//
// Every part is taken after the value is rounded to whole milliseconds
// (the platform's decoding does so), so a value less than half a
// millisecond before midnight belongs to the next day throughout. Parts
// are unsigned 16-bit integers.
#include <cstdint>

#include "platform/datetime.h"
#include "runtime/gdStdArgs.h"
#include "runtime/gdSupportFuns.h"

using gdstd::ArgNumber;

namespace {

lv::Variant Part(int value) {
  return lv::Variant::UInt16(static_cast<uint16_t>(value));
}

}  // namespace

lv::Variant TgdStdFuns::FnYearOf(TCommandList& args) {
  return Part(lv::DecodeDate(ArgNumber(args, 0)).year);
}

lv::Variant TgdStdFuns::FnMonthOf(TCommandList& args) {
  return Part(lv::DecodeDate(ArgNumber(args, 0)).month);
}

lv::Variant TgdStdFuns::FnDayOf(TCommandList& args) {
  return Part(lv::DecodeDate(ArgNumber(args, 0)).day);
}

lv::Variant TgdStdFuns::FnHourOf(TCommandList& args) {
  return Part(lv::DecodeTime(ArgNumber(args, 0)).hour);
}

lv::Variant TgdStdFuns::FnMinuteOf(TCommandList& args) {
  return Part(lv::DecodeTime(ArgNumber(args, 0)).minute);
}

lv::Variant TgdStdFuns::FnSecondOf(TCommandList& args) {
  return Part(lv::DecodeTime(ArgNumber(args, 0)).second);
}

lv::Variant TgdStdFuns::FnWeekOf(TCommandList& args) {
  return Part(lv::WeekOfTheYear(ArgNumber(args, 0)));
}

lv::Variant TgdStdFuns::FnWeekOfMonth(TCommandList& args) {
  return Part(lv::WeekOfTheMonth(ArgNumber(args, 0)));
}

lv::Variant TgdStdFuns::FnDayOfWeek(TCommandList& args) {
  return Part(lv::DayOfWeek(ArgNumber(args, 0)));
}

lv::Variant TgdStdFuns::FnGetDate(TCommandList&) {
  return lv::Variant::Date(lv::Now());
}
