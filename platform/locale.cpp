// The system's one locale: the settings FormatSettings declares by default,
// fixed for the life of the program.
#include "platform/locale.h"

namespace lv {

const FormatSettings& Locale() {
  static const FormatSettings kSettings;
  return kSettings;
}

}  // namespace lv
