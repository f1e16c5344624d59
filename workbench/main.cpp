// The program: the application, the main window, the message loop. Without
// a display it says how to start it instead of failing in the toolkit.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/heap.h"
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
  QApplication::setApplicationName("Lorvane");
  QApplication::setApplicationVersion("0.5");
  wb::TfInterpreterDemo window;
  window.show();
  return app.exec();
}
