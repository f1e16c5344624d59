// The catalogue of the standard routine library, as data: the 32
// functions, the procedure and the 13 constants, each with its key, its
// Traditional Chinese alias, its parameters, its parameter count, its
// description and the method that carries it out.
//
// The rows are written here in UTF-8 and turned into code page 950 once,
// the first time a catalogue is asked for. Registration walks the rows in
// the order they stand here.
//
// In order: the raw row types, the functions, the procedure, the constants.
#include <array>

#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"

namespace {

// A catalogue row as written below (texts in UTF-8).
struct TRawRoutine {
  const char* key;
  const char* alias;
  std::array<TStdParam, kStdMaxParams> params;
  int32_t count;
  const char* description;
  TStdFuncMethod func;
  TStdProcMethod proc;
  bool computesOnly;  // kComputes: works on its arguments alone; kDialog: asks the user
};

struct TRawConst {
  const char* name;
  int32_t value;
  const char* description;
};

// Parameter shorthands for the tables.
constexpr TStdParam P(const char* name) {
  return {name, false};
}
constexpr TStdParam kNone{nullptr, false};
// MessageBox's flags start as the 32-bit integer 0 (MB_Ok).
constexpr TStdParam kFlagZero{"Flag", true};
// The last column: what a routine reaches besides its arguments.
constexpr bool kComputes = true;
constexpr bool kDialog = false;

template <size_t N>
std::vector<TStdRoutine> Convert(const TRawRoutine (&raw)[N]) {
  std::vector<TStdRoutine> rows;
  rows.reserve(N);
  for (const TRawRoutine& r : raw) {
    rows.push_back(TStdRoutine{lv::cp950::Lit(r.key), lv::cp950::Lit(r.alias), r.params, r.count,
                               lv::cp950::Lit(r.description), r.func, r.proc, r.computesOnly});
  }
  return rows;
}

}  // namespace

const std::vector<TStdRoutine>& TgdStdFuns::FuncCatalogue() {
  using T = TgdStdFuns;
  // Columns: key, alias, parameters, ParamCount, description, function
  // method, procedure method, what it reaches.
  // clang-format off
  static const TRawRoutine kFuncs[] = {
      {"Round", "取整數", {P("X"), kNone, kNone}, 1, "求X的4捨6入5逢偶", &T::FnRound, nullptr, kComputes},
      {"RoundTo", "取至n位", {P("X"), P("n"), kNone}, 2, "取至第n幾位(n為負數時表取自小數第n位)", &T::FnRoundTo, nullptr, kComputes},
      {"Round45", "取4捨5入", {P("X"), kNone, kNone}, 1, "求X的4捨5入", &T::FnRound45, nullptr, kComputes},
      {"Int", "捨去小數", {P("X"), kNone, kNone}, 1, "只取x整數部分", &T::FnInt, nullptr, kComputes},
      {"Frac", "捨去整數", {P("X"), kNone, kNone}, 1, "只取小數部分", &T::FnFrac, nullptr, kComputes},
      {"Sqr", "平方", {P("X"), kNone, kNone}, 1, "求X的平方", &T::FnSqr, nullptr, kComputes},
      {"Sqrt", "平方根", {P("X"), kNone, kNone}, 1, "求x的平方根", &T::FnSqrt, nullptr, kComputes},
      {"Abs", "絕對值", {P("X"), kNone, kNone}, 1, "求X的絕對值", &T::FnAbs, nullptr, kComputes},
      {"Max", "最大值", {P("X"), P("Y"), kNone}, 2, "傳回x,y中的最大值", &T::FnMax, nullptr, kComputes},
      {"Min", "最小值", {P("X"), P("Y"), kNone}, 2, "傳回X,Y中的最小值", &T::FnMin, nullptr, kComputes},
      {"Exp", "指數", {P("X"), kNone, kNone}, 1, "求X的指數", &T::FnExp, nullptr, kComputes},
      {"Ln", "對數", {P("X"), kNone, kNone}, 1, "求x的ln", &T::FnLn, nullptr, kComputes},
      {"Power", "求n次方", {P("X"), P("n"), kNone}, 2, "求X的n次方", &T::FnPower, nullptr, kComputes},
      {"LogN", "對數n", {P("N"), P("X"), kNone}, 2, "求x的log,以N為基底", &T::FnLogN, nullptr, kComputes},
      {"Copy", "複製", {P("Str"), P("Index"), P("Count")}, 3, "取s字串的子字串", &T::FnCopy, nullptr, kComputes},
      {"Delete", "刪除", {P("Str"), P("Index"), P("Count")}, 3, "移除Str字串中的子字串", &T::FnDelete, nullptr, kComputes},
      {"Pos", "位置", {P("SubStr"), P("Str"), kNone}, 2, "Pos(Substr, S);傳回字串s的子字串substr位置", &T::FnPos, nullptr, kComputes},
      {"UpperCase", "轉大寫", {P("Str"), kNone, kNone}, 1, "UpperCase(s) 將Str字串轉成大寫", &T::FnUpperCase, nullptr, kComputes},
      {"LowerCase", "轉小寫", {P("Str"), kNone, kNone}, 1, "LowerCase(s) 將Str字串轉成小寫", &T::FnLowerCase, nullptr, kComputes},
      {"Format", "格式化", {kNone, kNone, kNone}, -1, "轉成格式化字串", &T::FnFormat, nullptr, kComputes},
      {"YearOf", "年部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的年", &T::FnYearOf, nullptr, kComputes},
      {"MonthOf", "月部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的月", &T::FnMonthOf, nullptr, kComputes},
      {"DayOf", "日部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的日", &T::FnDayOf, nullptr, kComputes},
      {"HourOf", "時部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的時", &T::FnHourOf, nullptr, kComputes},
      {"MinuteOf", "分部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的分", &T::FnMinuteOf, nullptr, kComputes},
      {"SecondOf", "秒部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的秒", &T::FnSecondOf, nullptr, kComputes},
      {"WeekOf", "周部分", {P("X"), kNone, kNone}, 1, "取回時間變數中的週", &T::FnWeekOf, nullptr, kComputes},
      {"WeekOfMonth", "每月第幾周", {P("X"), kNone, kNone}, 1, "計算出時間變數x隸屬當月第幾周", &T::FnWeekOfMonth, nullptr, kComputes},
      {"DayOfWeek", "星期幾", {P("X"), kNone, kNone}, 1, "計算出時間變數X目前為星期幾", &T::FnDayOfWeek, nullptr, kComputes},
      {"GetDate", "現在時間", {kNone, kNone, kNone}, 0, "取得目前時間", &T::FnGetDate, nullptr, kComputes},
      {"InputBox", "輸入視窗", {P("Caption"), P("Prompt"), P("Default")}, 3, "顯示對話窗讓使用者輸入字串", &T::FnInputBox, nullptr, kDialog},
      {"MessageBox", "訊息視窗", {P("Text"), P("Caption"), kFlagZero}, 3, "顯示訊息對話窗", &T::FnMessageBox, nullptr, kDialog},
  };
  // clang-format on

  static const std::vector<TStdRoutine> rows = Convert(kFuncs);
  return rows;
}

const std::vector<TStdRoutine>& TgdStdFuns::ProcCatalogue() {
  using T = TgdStdFuns;
  // clang-format off
  static const TRawRoutine kProcs[] = {
      {"ShowMessage", "顯示訊息", {P("Message"), kNone, kNone}, 1, "在畫面上顯示message資訊", nullptr, &T::PcShowMessage, kDialog},
  };
  // clang-format on

  static const std::vector<TStdRoutine> rows = Convert(kProcs);
  return rows;
}

const std::vector<TStdConst>& TgdStdFuns::ConstCatalogue() {
  // The values are the message-box button sets (MB_) and answers (id).
  static const TRawConst kConsts[] = {
      {"MB_AbortRetryIgnore", 2, "控制訊息視窗出現\"放棄、重試、忽略\"按鈕的常數"},
      {"MB_Ok", 0, "控制訊息視窗出現\"確認\"按鈕的常數"},
      {"MB_OkCancel", 1, "控制訊息視窗出現\"確認、取消\"按鈕的常數"},
      {"MB_RetryCancel", 5, "控制訊息視窗出現\"放棄、取消\"按鈕的常數"},
      {"MB_YesNo", 4, "控制訊息視窗出現\"是、否\"按鈕的常數"},
      {"MB_YesNoCancel", 3, "控制訊息視窗出現\"是、否、取消\"按鈕的常數"},
      {"idOk", 1, "代表訊息視窗傳回按下\"確認\"按鈕的常數"},
      {"idCancel", 2, "代表訊息視窗傳回按下\"取消\"按鈕的常數"},
      {"idAbort", 3, "代表訊息視窗傳回按下\"放棄\"按鈕的常數"},
      {"idRetry", 4, "代表訊息視窗傳回按下\"重試\"的常數"},
      {"idIgnore", 5, "代表訊息視窗傳回按下\"忽略\"按鈕的常數"},
      {"idYes", 6, "代表訊息視窗傳回按下\"是\"按鈕的常數"},
      {"idNo", 7, "代表訊息視窗傳回按下\"否\"按鈕的常數"},
  };
  static const std::vector<TStdConst> rows = [] {
    std::vector<TStdConst> out;
    for (const TRawConst& c : kConsts)
      out.push_back(TStdConst{lv::cp950::Lit(c.name), c.value, lv::cp950::Lit(c.description)});
    return out;
  }();
  return rows;
}
