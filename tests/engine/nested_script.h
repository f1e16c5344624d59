// A script of nested calls that the tests of stepping share (the engine's
// host tests and the workbench's debugger tests): a main block calling
// outer, which calls inner. The rows (0-based) are on the right; the
// tests name the rows each step lands on.
#pragma once

namespace nested {

constexpr const char* kScript =
    "var g: integer;\n"                       // 0
    "function inner(N: integer): integer;\n"  // 1
    "begin\n"                                 // 2
    "  result := N * 2\n"                     // 3
    "end;\n"                                  // 4
    "function outer(N: integer): integer;\n"  // 5
    "var k: integer;\n"                       // 6
    "begin\n"                                 // 7
    "  k := inner(N) + 1;\n"                  // 8
    "  result := k + 1\n"                     // 9
    "end;\n"                                  // 10
    "begin\n"                                 // 11
    "  g := outer(1);\n"                      // 12
    "  result := g + 1\n"                     // 13
    "end";                                    // 14

}  // namespace nested
