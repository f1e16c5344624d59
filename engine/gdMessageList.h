// The interpreter's messages as one list: each row names the id of a
// message and its text (UTF-8 here, code page 950 at run time), with the
// places "%s" (a text), "%d" / "%2d" (a number).
//
// gdMessages.h makes the enum TMsgId from it and gdMessages.cpp the table
// of texts, in the same order, so an id and its text cannot get out of
// step. Rows are grouped by the part of the engine that raises them.
//
// No include guard: each includer defines LV_MESSAGE(id, text) first.

// run driver
// "於%2d列: %s" CR LF "錯  誤: %s" CR LF
LV_MESSAGE(kReport, "於%2d列: %s\r\n錯  誤: %s\r\n")
// a begin without its end
LV_MESSAGE(kBlockIncomplete, "陳述區塊不完整，Begin無法找到對應的End")
// an expression script followed by more tokens
LV_MESSAGE(kExprTrailing, "運算式結尾不正確(%s)")
// Variables with a name that is no variable
LV_MESSAGE(kNoVariable, "變數[%s]不存在")
// the host asked the run to stop
LV_MESSAGE(kRunStopped, "執行已被中斷")
// the run ran out of memory
LV_MESSAGE(kOutOfMemory, "記憶體不足")
// nesting limits
// (the stack is short: %d is the depth reached)
// statements / blocks nested too deeply
LV_MESSAGE(kNestTooDeep, "程式巢狀層次過深(超過%d層)")
// expressions nested too deeply
LV_MESSAGE(kExprTooDeep, "運算式巢狀層次過深(超過%d層)")
// script routine calls nested too deeply
LV_MESSAGE(kCallTooDeep, "函數呼叫層次過深(超過%d層)")
// a name longer than the identifier table holds
LV_MESSAGE(kIdentTooLong, "識別字過長(超過%d位元組): %s")
// declarations
LV_MESSAGE(kVarNotAllowed, "此位置不允許使用定義變數的保留字(%s)")
LV_MESSAGE(kVarSectionNoSemicolon, "定義變數區段未完整結束,缺少';'")
LV_MESSAGE(kVarSectionFollow, "定義變數區段後面必須接程式區段(begin .. end)或定義函數/程序區段")
LV_MESSAGE(kNeedVarIdent, "必須為變數或參數識別字")
LV_MESSAGE(kBadSymbol, "錯誤的符號'%s'")
LV_MESSAGE(kNeedTypeAfterColon, "定義變數或函數時':'後面必須接型態")
LV_MESSAGE(kDupLocal, "'%s'參數或區域變數識別字重複定義")
LV_MESSAGE(kDupGlobal, "'%s'變數識別字重複定義")
LV_MESSAGE(kDupFuncName, "函數名稱'%s'與其他識別字名稱重複")
LV_MESSAGE(kFuncParamsNoParen, "定義函數的參數必須以')'作為結束")
LV_MESSAGE(kFuncNeedColonType, "定義函數時必須用':型態'指明其傳回型態")
LV_MESSAGE(kFuncNeedType, "定義函數時在':'後面必須指明其傳回型態")
LV_MESSAGE(kFuncNeedSemicolon, "定義函數時，必需以';'作為結尾，而不是%s")
LV_MESSAGE(kFuncNeedVarOrBody, "定義函數時，其後必須接var 區段或函數內容主體(begin ... end)")
LV_MESSAGE(kFuncNoBody, "定義函數時，缺少函數內容主體(begin ... end)")
LV_MESSAGE(kDupProcName, "程序名稱'%s'與其他識別字名稱重複")
LV_MESSAGE(kProcParamsNoParen, "定義程序的參數必須以')'作為結束")
LV_MESSAGE(kProcNeedSemicolon, "定義程序時，必需以';'作為結尾，而不是%s")
LV_MESSAGE(kProcNeedVarOrBody, "定義程序時，其後必須接var 區段或程序內容主體(begin ... end)")
LV_MESSAGE(kProcNoBody, "定義程序時，缺少程序內容主體(begin ... end)")
// statements
LV_MESSAGE(kStmtUnknownIdent, "錯誤的陳述語法，無法辨識的識別字(%s)")
LV_MESSAGE(kStmtBadKeyword, "錯誤的陳述語法，不正確的保留字用法(%s)")
LV_MESSAGE(kStmtBadConst, "錯誤的陳述語法，不正確的常數用法(%s)")
LV_MESSAGE(kStmtNeedAssign, "錯誤的陳述語法，在(%s)變數右邊必須使用指定敘述")
LV_MESSAGE(kStmtSyntax, "錯誤的陳述語法")
LV_MESSAGE(kBlockNeedSemicolon, "陳述句區塊內的陳述句必須以分號作為分隔")
LV_MESSAGE(kIfNeedThen, "if 陳述在判斷式之後必須接 then")
LV_MESSAGE(kWhileNeedDo, "while 運算式之後必須接do表留字，而不是'%s'")
LV_MESSAGE(kForNeedVar, "for迴圈後面必須接變數識別字,而不是'%s'")
LV_MESSAGE(kForNeedAssign, "必須為指派符號':=',而不是'%s'")
LV_MESSAGE(kForNeedToDownto, "此處必須使用保留字to或downto,而不是'%s'")
LV_MESSAGE(kForBadKeyword, "此處必須使用保留字to或downto,而不是保留字'%s'")
LV_MESSAGE(kForNeedDo, "此處必須使用保留字do,而不是'%s'")
LV_MESSAGE(kRepeatNoUntil, "Repeat迴圈內無法找到對應的Until")
LV_MESSAGE(kRepeatNeedSemicolon, "Repeat ... Until區塊內的陳述句必須以分號作為分隔")
// expressions
LV_MESSAGE(kRelOpNoValue, "邏輯運算元'%s'右邊無法求出正確值")
LV_MESSAGE(kBadRelOp, "錯誤的邏輯運算元符號'%s'")
LV_MESSAGE(kExprSyntax, "運算式語法錯誤(%s)")
LV_MESSAGE(kAddOpNoValue, "加法類運算元'%s'右邊,無法求出正確值")
LV_MESSAGE(kMulOpNoValue, "在乘法類運算元'%s'右邊無法求出正確值")
LV_MESSAGE(kDivByZero, "計算過程中導致除0計算")
LV_MESSAGE(kIdentUndefined, "識別字'%s'尚未定義")
LV_MESSAGE(kBadKeywordUse, "使用錯誤的'%s'保留字")
LV_MESSAGE(kIdentBadKind, "識別字'%s'類型不正確")
LV_MESSAGE(kNotNeedValue, "'not'符號右邊必須有值")
LV_MESSAGE(kMinusNeedValue, "負號右邊必須有值")
LV_MESSAGE(kBadAddOpUse, "不正確的加法類運算元'%s'用法")
LV_MESSAGE(kFactorSyntax, "'%s'語法錯誤")
LV_MESSAGE(kNoRightParen, "缺少對稱的右括號')':'%s'")
LV_MESSAGE(kBadSymbolUse, "使用錯誤的符號'%s'")
// calls
LV_MESSAGE(kNoRoutine, "尚未建立此'%s'函數處理程式")
LV_MESSAGE(kCallNoLeftParen, "'%s'函數後面必須輸入參數(缺少左括號)")
LV_MESSAGE(kCallNoRightParen, "'%s'函數輸入參數寫法不完整(缺少右括號)")
LV_MESSAGE(kTooManyArgs, "參數數量超過%d個")
LV_MESSAGE(kVarArgNotIdent, "此參數(%s)類型必須為變數")
LV_MESSAGE(kVarArgNotVariable, "此識別(%s)字類型必須為變數")
LV_MESSAGE(kArgError, "第%d個參數語法錯誤(%s)")
LV_MESSAGE(kTooFewArgs, "參數數量少於%d個")
// scanner (the report is put together from the first three)
LV_MESSAGE(kScanErrorAt, "解析文字時,在")
LV_MESSAGE(kScanErrorColumn, "行")
LV_MESSAGE(kScanErrorRow, ",列發生錯誤:")
LV_MESSAGE(kScanBadString, "無效的字串常數")
