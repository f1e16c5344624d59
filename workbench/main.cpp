// The program: the application (Qt's texts in Traditional Chinese), the
// main window with the file named on the command line, the message loop.
// Without a display it says how to start it instead of failing in the
// toolkit.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "platform/heap.h"
#include "workbench/Translations.h"
#include "workbench/ufInterpreterDemo.h"

namespace {

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // A platform chosen explicitly (offscreen, vnc, ...) needs no display.
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "No display found (DISPLAY and WAYLAND_DISPLAY are unset): start the workbench "
                 "with 'xvfb-run %s' or from a desktop session.\n",
                 argv[0]);
    return 1;
  }
  lv::TuneHeapForScripts();
  QApplication app(argc, argv);
  // The settings and the recovery copy live under these names.
  QApplication::setOrganizationName("Lorvane");
  QApplication::setApplicationName("Lorvane");
  QApplication::setApplicationVersion("0.5");
  QApplication::setWindowIcon(QIcon(":/lorvane.svg"));
  QGuiApplication::setDesktopFileName("lorvane-workbench");
  wb::InstallQtTranslations(app);
  wb::TfInterpreterDemo window;
  window.show();
  window.OfferRecovery();
  // lorvane-workbench [FILE]: the script to open instead of the sample.
  const QStringList args = QApplication::arguments();
  if (args.size() > 1 && !window.IsModified()) window.OpenFile(args[1]);
  return app.exec();
}
