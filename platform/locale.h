// The one locale the system formats and reads numbers and dates with,
// whatever the machine's own settings are.
#pragma once

#include <string>

namespace lv {

struct FormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  std::string CurrencyString = "$";  // written before the amount
  int CurrencyDecimals = 2;          // decimals of "%m"
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "yyyy/m/d";
  std::string LongTimeFormat = "hh:nn:ss";
};

// The settings in force; constant for the life of the program.
const FormatSettings& Locale();

}  // namespace lv
