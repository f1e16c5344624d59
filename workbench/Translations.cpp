// Loading Qt's Traditional Chinese translations.
#include "workbench/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace wb {

// Loads the catalogue into a translator that `app` owns and installs it there; a translator whose
// load failed is deleted at once, not left with `app`.
bool InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace wb
