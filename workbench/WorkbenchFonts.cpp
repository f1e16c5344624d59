// Font substitution for the Traditional Chinese font names of the window.
#include "workbench/WorkbenchFonts.h"

#include <QStringList>

namespace wb {

namespace {

// Installed families that hold the Traditional Chinese characters, most
// wanted first (the install step brings the first).
const QStringList& ChineseFamilies() {
  static const QStringList families = {"AR PL UMing TW", "Noto Serif CJK TC", "Noto Sans CJK TC",
                                       "Noto Sans Mono CJK TC"};
  return families;
}

}  // namespace

void InstallFontSubstitutions() {
  for (const char* name : {kUiFontFamily, kFixedFontFamily}) {
    const QString family = QString::fromUtf8(name);
    if (QFont::substitutes(family) != ChineseFamilies())
      QFont::insertSubstitutions(family, ChineseFamilies());
  }
}

QFont UiFont() {
  QFont font(QString::fromUtf8(kUiFontFamily));
  font.setPixelSize(kFontPixelHeight);
  return font;
}

QFont FixedFont() {
  QFont font(QString::fromUtf8(kFixedFontFamily));
  font.setPixelSize(kFontPixelHeight);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace wb
