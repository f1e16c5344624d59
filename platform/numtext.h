// Numbers as text and text as numbers, in the system's one locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lv {

// Shortest general form with up to 15 significant digits: fixed notation
// when 0.00001 <= |v| and at most 15 digits stand before the point, else
// scientific ("1E-6", "1.23456789012346E17"); "0" for zero; "NAN", "INF",
// "-INF" for the special values.
std::string FloatToText(double v);
// Exact value of a currency (scaled by 10000) with up to four decimals,
// trailing zeros dropped: "2.5", "0.3333", "123456789012.3456".
std::string CurrencyToText(int64_t scaled);

// Decimal digits with an optional sign, or "$" followed by hexadecimal
// digits; surrounding blanks allowed. Throws EConvertError
// "'%s' is not a valid integer value".
int64_t StrToInt64(std::string_view s);
bool TryStrToInt64(std::string_view s, int64_t& out);
// Decimal number with optional sign, fraction and exponent; surrounding
// blanks allowed. Throws EConvertError "'%s' is not a valid floating point
// value".
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& out);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double v);

}  // namespace lv
