// The fonts of the window: the Traditional Chinese font names it asks for
// and their mapping to a Traditional Chinese font installed on the machine.
//
// In this file: the names and size, InstallFontSubstitutions, UiFont,
// FixedFont.
#pragma once

#include <QFont>

namespace wb {

// The proportional font of the window, its editors and grids.
inline constexpr const char* kUiFontFamily = "新細明體";
// The fixed-pitch font of the result pane.
inline constexpr const char* kFixedFontFamily = "細明體";
// Character height of both, in pixels.
inline constexpr int kFontPixelHeight = 13;

// Maps kUiFontFamily and kFixedFontFamily to the installed Traditional
// Chinese fonts (AR PL UMing TW from fonts-arphic-uming first, the Noto CJK
// TC fonts next), so no Chinese character shows as a missing glyph. Call
// once the application object exists; calling again does nothing more.
void InstallFontSubstitutions();

QFont UiFont();
QFont FixedFont();

}  // namespace wb
