// Tests of the declarations: var sections with their types and initial
// values, parameter lists, function and procedure headers with their
// locals, what they record, and their error messages.
#include <string>
#include <vector>

#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

using Case = ScriptCase;

// Both helpers read what the last pass left in the interpreter and answer "none" for a missing
// name, so a test can assert absence with a plain string comparison. Names go in as UTF-8 and are
// converted with Cp for the lookup; texts come back through U8.
class DeclarationsTest : public ScriptTest {
 protected:
  // The routine declared under `name`: its template as "code name=Kind:text"
  // items, with its parameter count first.
  std::string Template(const std::string& name) {
    TProcObj* proc = interp.DefineFuncList.FindProc(Cp(name));
    if (!proc) return "none";
    std::string out = std::to_string(proc->ParamCount) + ":";
    // The loop runs over the whole of ParamStruct, not just ParamCount items, because the locals
    // of a routine follow its parameters in the same list.
    for (int i = 0; i < proc->ParamStruct->GetCount(); ++i) {
      const TCommandItem* item = proc->ParamStruct->GetItem(i);
      out += " " + std::to_string(item->Code) + U8(item->Msg) + "=" + Describe(item->Value);
    }
    return out;
  }
  // The identifier row with `alias`: "kind key comment", or "none".
  std::string Row(const std::string& alias) {
    const int row = interp.IdentTable.FindFirst(Cp(alias));
    // Row 0 is a valid row, so only a negative index means that the alias is absent.
    if (row < 0) return "none";
    return std::to_string(interp.IdentTable.IntAt(row, 1)) + " " +
           U8(interp.IdentTable.StringAt(row, 2)) + " " + U8(interp.IdentTable.StringAt(row, 3));
  }
};

TEST_F(DeclarationsTest, GlobalsStartWithTheZeroOfTheirType) {
  // An expectation starting with "= " is the kind and text of the result; one without it is the
  // error message of a refused script. A date starts at day zero, 1899/12/30, and the variant
  // types start as Null rather than as a number or an empty string.
  ExpectAll({
      {"var x: Integer; begin result := x end", "= Integer:0"},
      {"定義變數 x: 整數; 開始 結果 := x 結束", "= Integer:0"},
      {"var x: 實數; begin result := x end", "= Double:0"},
      {"var x: 幣別; begin result := x end", "= Currency:0"},
      {"var x: 時間; begin result := x end", "= Date:1899/12/30"},
      {"var x: 字串; begin result := x end", "= OleStr:"},
      {"var x: 可變; begin result := x end", "= Null:"},
      {"var x: OleVariant; begin result := x end", "= Null:"},
      {"var x: 新可變; begin result := x end", "= Null:"},
  });
}

TEST_F(DeclarationsTest, InitialValuesAreOneFactor) {
  // A bare 1 + 2 ends the initial value after the 1, so the + stands where ';' is due; in
  // parentheses the sum is one factor and gives 3. A value after a name list goes to each name: a
  // and b are both 7, hence 7 * 10 + 7 = 77. The comma between names may be left out.
  ExpectAll({
      {"var x: Integer = 4; begin result := x end", "= Integer:4"},
      {"var x: Integer = (1 + 2); begin result := x end", "= Integer:3"},
      {"var x: 字串 = 'ab'; begin result := x end", "= OleStr:ab"},
      {"var x: Integer = -2; begin result := x end", "= Integer:-2"},
      {"var a, b: Integer = 7; begin result := a * 10 + b end", "= Integer:77"},
      {"var a b: Integer = 2; begin result := a + b end", "= Integer:4"},
      {"var a: Integer = 2; b: Integer = a; begin result := b end", "= Integer:2"},
      {"var x: Integer = 1 + 2; begin result := x end", "定義變數區段未完整結束,缺少';'"},
  });
}

TEST_F(DeclarationsTest, GlobalsAreKeyedByTheirLowerCasedName) {
  ASSERT_TRUE(Run("var MyVar: Integer = 3; begin result := myvar end"));
  // The alias column keeps the script's spelling while the key column holds the lower-cased name,
  // which is also the key in FVariables.
  EXPECT_EQ(Row("MyVar"), "2 myvar ScriptDefine");
  EXPECT_NE(interp.FVariables.VarObjs(std::string("myvar")), nullptr);
  EXPECT_EQ(Result(), "Integer:3");
  // Only single-byte letters change: "乙X" keeps its first character.
  ASSERT_TRUE(Run("var 乙X: Integer = 1; begin result := 乙x end"));
  // In code page 950 the second byte of 乙 is 0x41, the code of the letter A. Lower-casing byte by
  // byte would change it to 0x61 and so make another character of it; the conversion has to step
  // over double-byte characters whole.
  EXPECT_EQ(Row("乙X"), "2 乙x ScriptDefine");
}

TEST_F(DeclarationsTest, VarSectionErrors) {
  // The duplicate message quotes the key form of the name, not the script's spelling: 若 is
  // reported as 'if', X as 'x' and 結果 as 'result'.
  ExpectAll({
      {"var : Integer; begin end", "必須為變數或參數識別字"},
      {"var x, : Integer; begin end", "必須為變數或參數識別字"},
      {"var x Integer; begin end", "錯誤的符號';'"},
      {"var x; begin end", "錯誤的符號';'"},
      {"var x: 5; begin end", "定義變數或函數時':'後面必須接型態"},
      {"var x: nosuch; begin end", "定義變數或函數時':'後面必須接型態"},
      {"var x: Integer begin end", "定義變數區段未完整結束,缺少';'"},
      {"var x: Integer; 5", "定義變數區段後面必須接程式區段(begin .. end)或定義函數/程序區段"},
      {"var x: Integer;", "定義變數區段後面必須接程式區段(begin .. end)或定義函數/程序區段"},
      {"var 若: Integer; begin end", "'if'變數識別字重複定義"},
      {"var x, X: Integer; begin end", "'x'變數識別字重複定義"},
      {"var True: Integer; begin end", "'T'變數識別字重複定義"},
      {"var 結果: Integer; begin end", "'result'變數識別字重複定義"},
  });
}

TEST_F(DeclarationsTest, DuplicateGlobalIsReportedOnItsLineAndEarlierNamesStay) {
  EXPECT_FALSE(Run("var a: Integer;\nb, c,\n a: Integer;\nbegin end"));
  EXPECT_EQ(Message(), "'a'變數識別字重複定義");
  // Report rows count from 0, so the second a, on the third line, is row 2.
  EXPECT_EQ(ReportRow(), 2);
  // A failing var section is not rolled back: the a declared before the error keeps its entry and
  // its zero value. A failing routine, by contrast, leaves no entry.
  EXPECT_EQ(Var("a"), "Integer:0");
}

TEST_F(DeclarationsTest, SectionsMayFollowEachOther) {
  // Repeated var sections are accepted at script level only; inside a routine a second one is
  // refused, as FunctionHeaderErrors checks.
  ExpectAll({
      {"var a: Integer; var b: Integer; begin result := a + b end", "= Integer:0"},
      {"var a: Integer; function f: Integer; begin result := 2 end; begin result := f end",
       "= Integer:2"},
      {"定義變數 a: 整數; 定義程序 p; 開始 結束; 開始 結果 := a 結束", "= Integer:0"},
  });
}

TEST_F(DeclarationsTest, RoutineTemplates) {
  ASSERT_TRUE(
      Run("定義函數 f(a, b: 整數; 定義變數 c: 字串): 整數;\n"
          "定義變數 d: 實數 = 1.5; e: 可變;\n"
          "開始 結束;\n"
          "procedure p; begin end;\n"
          "function g: Integer; begin end;\n"
          "begin end"));
  // ParamCount is 3 for a, b and c, while the list has five items because the locals d and e come
  // after them. Code 1 marks c, the parameter declared with 定義變數; the others have 0. Locals
  // already carry their initial value here, such as 1.5 for d.
  EXPECT_EQ(Template("f"), "3: 0a=Integer:0 0b=Integer:0 1c=OleStr: 0d=Double:1.5 0e=Null:");
  EXPECT_EQ(Template("p"), "0:");
  EXPECT_EQ(Template("g"), "0:");
  EXPECT_EQ(Row("f"), "6 f ScriptDefine");
  EXPECT_EQ(Row("p"), "7 p ScriptDefine");
  EXPECT_EQ(interp.LocalVariables, nullptr);
}

TEST_F(DeclarationsTest, LocalsAreCaseSensitiveAndHideOtherNames) {
  // Unlike globals, locals are not lower-cased: a = 1 and A = 2 give 1 * 10 + 2 = 12. A parameter
  // g hides the global without changing it, so 5 * 10 + 9 = 59. In the last case b takes its value
  // while the declaration is read, when a still holds its default 7; the argument 1 comes too late
  // to reach it.
  ExpectAll({
      {"function f(a: Integer; A: Integer): Integer; begin result := a * 10 + A end; "
       "begin result := f(1, 2) end",
       "= Integer:12"},
      {"function f(True: Integer): Integer; begin result := True end; begin result := f(5) end",
       "= Integer:5"},
      {"var g: Integer = 9; function f(g: Integer): Integer; begin result := g end; "
       "begin result := f(5) * 10 + g end",
       "= Integer:59"},
      {"function f(a: Integer = 7): Integer; var b: Integer = a; begin result := b end; "
       "begin result := f(1) end",
       "= Integer:7"},
  });
}

TEST_F(DeclarationsTest, LocalSectionBeforeOrBesideTheBody) {
  // Line breaks carry no meaning here: the body may start on the line of the local section or on
  // the next one.
  ExpectAll({
      {"定義函數 f(N:整數):整數;\n定義變數 i :整數;\n開始\n 結果 := N\n結束;\n開始 結果 := f(3) "
       "結束",
       "= Integer:3"},
      {"定義函數 f(N:整數):整數;\n定義變數 i :整數; 開始 結果 := N 結束;\n開始 結果 := f(4) 結束",
       "= Integer:4"},
  });
}

TEST_F(DeclarationsTest, DuplicateParameterIsReportedOnItsLine) {
  EXPECT_FALSE(Run("function f(a: Integer;\n a: Integer): Integer; begin end; begin end"));
  EXPECT_EQ(Message(), "'a'參數或區域變數識別字重複定義");
  EXPECT_EQ(ReportRow(), 1);
  // The table of locals must be dropped on the error path too, or names of the failed routine
  // would remain visible after it.
  EXPECT_EQ(interp.LocalVariables, nullptr);
  EXPECT_EQ(Row("f"), "none");
  // Parameters and locals share one set of names, so a local cannot redeclare a parameter.
  EXPECT_EQ(Outcome("function f(a: Integer): Integer; var a: Integer; begin end; begin end"),
            "'a'參數或區域變數識別字重複定義");
}

TEST_F(DeclarationsTest, FunctionHeaderErrors) {
  // Empty parentheses are refused; a routine without parameters is written without them. After the
  // header a stray name and a stray number give different messages. Name clashes ignore letter
  // case but quote the name as the script spells it, such as 'F' after f.
  ExpectAll({
      {"function f(): Integer; begin end; begin end", "定義函數的參數必須以')'作為結束"},
      {"function f(a: Integer: Integer; begin end; begin end", "定義函數的參數必須以')'作為結束"},
      {"function f Integer; begin end; begin end", "定義函數時必須用':型態'指明其傳回型態"},
      {"function f; begin end; begin end", "定義函數時必須用':型態'指明其傳回型態"},
      {"function f: 5; begin end; begin end", "定義函數時在':'後面必須指明其傳回型態"},
      {"function f: Integer begin end; begin end", "定義函數時，必需以';'作為結尾，而不是BEGIN"},
      {"function f: Integer; x begin end; begin end",
       "定義函數時，其後必須接var 區段或函數內容主體(begin ... end)"},
      {"function f: Integer; 5 begin end; begin end",
       "定義函數時，缺少函數內容主體(begin ... end)"},
      {"function f: Integer; var x: Integer; function g: Integer; begin end; begin end",
       "定義函數時，缺少函數內容主體(begin ... end)"},
      {"function f: Integer; var x: Integer; var y: Integer; begin end; begin end",
       "定義函數時，缺少函數內容主體(begin ... end)"},
      {"function f: Integer; begin", "陳述區塊不完整，Begin無法找到對應的End"},
      {"function 若: Integer; begin end; begin end", "函數名稱'若'與其他識別字名稱重複"},
      {"function TRUE: Integer; begin end; begin end", "函數名稱'TRUE'與其他識別字名稱重複"},
      {"function f: Integer; begin end; function F: Integer; begin end; begin end",
       "函數名稱'F'與其他識別字名稱重複"},
      {"var x: Integer; function X: Integer; begin end; begin end",
       "函數名稱'X'與其他識別字名稱重複"},
  });
}

TEST_F(DeclarationsTest, ProcedureHeaderErrors) {
  // The message for a missing ';' quotes the token found in its place. That is also how a return
  // type on a procedure is refused: the ':' is the unexpected token.
  ExpectAll({
      {"procedure p(); begin end; begin end", "定義程序的參數必須以')'作為結束"},
      {"procedure p x; begin end; begin end", "定義程序時，必需以';'作為結尾，而不是x"},
      {"procedure p: Integer; begin end; begin end", "定義程序時，必需以';'作為結尾，而不是:"},
      {"procedure p; x begin end; begin end",
       "定義程序時，其後必須接var 區段或程序內容主體(begin ... end)"},
      {"procedure p; 5; begin end", "定義程序時，缺少程序內容主體(begin ... end)"},
      {"procedure 結果; begin end; begin end", "程序名稱'結果'與其他識別字名稱重複"},
      {"定義程序 p; 開始 結束; 定義程序 P; 開始 結束; 開始 結束",
       "程序名稱'P'與其他識別字名稱重複"},
  });
}

TEST_F(DeclarationsTest, AFailedRoutineRecordsNothing) {
  // The error comes after the header, the parameter and the local section have been read, so the
  // routine must be entered in the tables only once its body has been found.
  EXPECT_FALSE(Run("function f(a: Integer): Integer; var b: Integer; x begin end; begin end"));
  EXPECT_EQ(Row("f"), "none");
  EXPECT_EQ(interp.DefineFuncList.Count(), 0);
  EXPECT_EQ(interp.LocalVariables, nullptr);
}

TEST_F(DeclarationsTest, TheNameIsTheTokenAfterTheKeywordWhateverItIs) {
  // A number passes as a routine name, and the routine is listed under that text.
  ASSERT_TRUE(Check("function 123: Integer; begin end; begin end"));
  EXPECT_EQ(Template("123"), "0:");
}

TEST_F(DeclarationsTest, InitialValuesRunDuringTheDeclarationPass) {
  int calls = 0;
  TestLibrary library({{"tick",
                        "",
                        true,
                        1,
                        {"X"},
                        [&calls](TCommandList& a) {
                          // The routine returns its argument, so the value of x tells which call
                          // set it: 3 from the declaration, 4 from the body.
                          ++calls;
                          return a.GetItem(0)->Value;
                        },
                        nullptr}});
  interp.SetSupportFuncs(&library);
  EXPECT_TRUE(Check("var x: Integer = tick(3); begin x := tick(4) end"));
  // A check evaluates the initial value but does not execute the body, so tick(3) counts and
  // tick(4) does not.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Var("x"), "Integer:3");
  EXPECT_TRUE(Run("var x: Integer = tick(3); begin result := x end"));
  // A run makes its own declaration pass and evaluates the initial value once more, bringing the
  // total to 2.
  EXPECT_EQ(calls, 2);
  // The library is local to this test while the interpreter belongs to the fixture and outlives
  // it, so it is detached before the library goes out of scope.
  interp.SetSupportFuncs(nullptr);
}

TEST_F(DeclarationsTest, RoutinesMayCallRoutinesDeclaredAfterThem) {
  // The call to g inside f cannot be settled while f is being declared, since g is not known yet;
  // it has to be looked up when f runs. Then g gives 4 and f gives 5.
  ExpectAll({
      {"function f: Integer; begin result := g + 1 end; function g: Integer; begin result := 4 "
       "end; "
       "begin result := f end",
       "= Integer:5"},
  });
}

}  // namespace
}  // namespace lvtest
