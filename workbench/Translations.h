// Qt's own texts (the buttons and labels of its dialogs) in Traditional
// Chinese, from the Qt translations installed with Qt.
//
// In this file: InstallQtTranslations.
#pragma once

class QCoreApplication;

namespace wb {

// Loads qtbase_zh_TW into `app`; false when the translations are not
// installed (Qt's texts then stay English).
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace wb
