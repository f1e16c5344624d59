// The script the editor starts with: four versions of "add 1 to N"
// (for, while, repeat, recursion) and a main block that shows each result.
// One entry per editor line, kept exactly as shipped, trailing blanks
// included.
#include "workbench/SampleScript.h"

namespace wb {

const std::vector<std::string>& SampleScriptLines() {
  static const std::vector<std::string> lines = {
      "定義函數  連加到N_1(N:整數):整數;  //For 迴圈版本",
      "定義變數 i :整數;",
      "開始",
      "   從  i := 1 遞增到 N 做 結果 := 結果 + i;",
      "結束;",
      "",
      "定義函數 連加到N_2(N:整數):整數;  //While 迴圈版本",
      "開始 ",
      "   成立條件 N > 0 做",
      "   開始 ",
      "       結果 :=  結果 + N;  N := N -1;",
      "   結束;",
      "結束;",
      "",
      "定義函數 連加到N_3(N:整數):整數; //Repeat 迴圈版本",
      "開始 ",
      "    重複 ",
      "       結果 :=  結果 + N; N := N -1;",
      "   直到 N = 0;",
      "結束;",
      "",
      "定義函數 連加到N_4(N:整數):整數; //遞回版本",
      "開始 ",
      "   若 N = 1 則 結果 :=  1 否則  結果 :=  N + 連加到N_4( N -1);",
      "結束;",
      "",
      "開始 ",
      "  顯示訊息('for迴圈版的1+2+3...+n的結果為:'+  連加到N_1(10) );",
      "  顯示訊息('While迴圈版的1+2+3...+n的結果為:' +   連加到N_2(10) );",
      "  顯示訊息('Repeat迴圈版的1+2+3...+n的結果為:' +連加到N_3(10) );",
      "  顯示訊息('遞回版的1+2+3...+n的結果為:' + 連加到N_4(10) );",
      "結束",
  };
  return lines;
}

}  // namespace wb
