// The interpreter's messages: the text table (UTF-8 source, code page 950
// at run time, converted once on first use), the formatter and the raisers.
#include "engine/gdMessages.h"

#include <array>
#include <vector>

#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/format.h"

namespace {

// The texts, in the order of TMsgId.
constexpr std::array<const char*, static_cast<size_t>(TMsgId::kCount)> kMessages = {
    // run driver
    "於%2d列: %s\r\n錯  誤: %s\r\n",
    "陳述區塊不完整，Begin無法找到對應的End",
    "運算式結尾不正確(%s)",
    "變數[%s]不存在",
    "執行已被中斷",
    "記憶體不足",
    // nesting limits
    "程式巢狀層次過深(超過%d層)",
    "運算式巢狀層次過深(超過%d層)",
    "函數呼叫層次過深(超過%d層)",
    "識別字過長(超過%d位元組): %s",
    // declarations
    "此位置不允許使用定義變數的保留字(%s)",
    "定義變數區段未完整結束,缺少';'",
    "定義變數區段後面必須接程式區段(begin .. end)或定義函數/程序區段",
    "必須為變數或參數識別字",
    "錯誤的符號'%s'",
    "定義變數或函數時':'後面必須接型態",
    "'%s'參數或區域變數識別字重複定義",
    "'%s'變數識別字重複定義",
    "函數名稱'%s'與其他識別字名稱重複",
    "定義函數的參數必須以')'作為結束",
    "定義函數時必須用':型態'指明其傳回型態",
    "定義函數時在':'後面必須指明其傳回型態",
    "定義函數時，必需以';'作為結尾，而不是%s",
    "定義函數時，其後必須接var 區段或函數內容主體(begin ... end)",
    "定義函數時，缺少函數內容主體(begin ... end)",
    "程序名稱'%s'與其他識別字名稱重複",
    "定義程序的參數必須以')'作為結束",
    "定義程序時，必需以';'作為結尾，而不是%s",
    "定義程序時，其後必須接var 區段或程序內容主體(begin ... end)",
    "定義程序時，缺少程序內容主體(begin ... end)",
    // statements
    "錯誤的陳述語法，無法辨識的識別字(%s)",
    "錯誤的陳述語法，不正確的保留字用法(%s)",
    "錯誤的陳述語法，不正確的常數用法(%s)",
    "錯誤的陳述語法，在(%s)變數右邊必須使用指定敘述",
    "錯誤的陳述語法",
    "陳述句區塊內的陳述句必須以分號作為分隔",
    "if 陳述在判斷式之後必須接 then",
    "while 運算式之後必須接do表留字，而不是'%s'",
    "for迴圈後面必須接變數識別字,而不是'%s'",
    "必須為指派符號':=',而不是'%s'",
    "此處必須使用保留字to或downto,而不是'%s'",
    "此處必須使用保留字to或downto,而不是保留字'%s'",
    "此處必須使用保留字do,而不是'%s'",
    "Repeat迴圈內無法找到對應的Until",
    "Repeat ... Until區塊內的陳述句必須以分號作為分隔",
    // expressions
    "邏輯運算元'%s'右邊無法求出正確值",
    "錯誤的邏輯運算元符號'%s'",
    "運算式語法錯誤(%s)",
    "加法類運算元'%s'右邊,無法求出正確值",
    "在乘法類運算元'%s'右邊無法求出正確值",
    "計算過程中導致除0計算",
    "識別字'%s'尚未定義",
    "使用錯誤的'%s'保留字",
    "識別字'%s'類型不正確",
    "'not'符號右邊必須有值",
    "負號右邊必須有值",
    "不正確的加法類運算元'%s'用法",
    "'%s'語法錯誤",
    "缺少對稱的右括號')':'%s'",
    "使用錯誤的符號'%s'",
    // calls
    "尚未建立此'%s'函數處理程式",
    "'%s'函數後面必須輸入參數(缺少左括號)",
    "'%s'函數輸入參數寫法不完整(缺少右括號)",
    "參數數量超過%d個",
    "此參數(%s)類型必須為變數",
    "此識別(%s)字類型必須為變數",
    "第%d個參數語法錯誤(%s)",
    "參數數量少於%d個",
};

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(kMessages.size());
    for (const char* m : kMessages) t.push_back(lv::cp950::Lit(m));
    return t;
  }();
  return texts;
}

std::string Fill(TMsgId id, std::vector<lv::FormatArg> args) {
  return lv::Format(MessageText(id), args);
}

}  // namespace

const std::string& MessageText(TMsgId id) {
  return Texts()[static_cast<size_t>(id)];
}

std::string FormatMessage(TMsgId id) {
  return MessageText(id);
}

std::string FormatMessage(TMsgId id, std::string_view text) {
  return Fill(id, {lv::FormatArg::Text(std::string(text))});
}

std::string FormatMessage(TMsgId id, int32_t number) {
  return Fill(id, {lv::FormatArg::Int(number)});
}

std::string FormatMessage(TMsgId id, int32_t number, std::string_view text) {
  return Fill(id, {lv::FormatArg::Int(number), lv::FormatArg::Text(std::string(text))});
}

std::string FormatMessage(TMsgId id, int32_t number, std::string_view text1,
                          std::string_view text2) {
  return Fill(id, {lv::FormatArg::Int(number), lv::FormatArg::Text(std::string(text1)),
                   lv::FormatArg::Text(std::string(text2))});
}

void RaiseGeneral(TMsgId id) {
  throw lv::Exception(FormatMessage(id));
}
void RaiseGeneral(TMsgId id, std::string_view text) {
  throw lv::Exception(FormatMessage(id, text));
}
void RaiseGeneral(TMsgId id, int32_t number) {
  throw lv::Exception(FormatMessage(id, number));
}
void RaiseGeneral(TMsgId id, int32_t number, std::string_view text) {
  throw lv::Exception(FormatMessage(id, number, text));
}
void RaiseSyntax(TMsgId id) {
  throw SyntaxError(FormatMessage(id));
}
void RaiseSyntax(TMsgId id, std::string_view text) {
  throw SyntaxError(FormatMessage(id, text));
}
void RaiseSyntax(TMsgId id, int32_t number) {
  throw SyntaxError(FormatMessage(id, number));
}
void RaiseSyntax(TMsgId id, int32_t number, std::string_view text) {
  throw SyntaxError(FormatMessage(id, number, text));
}
