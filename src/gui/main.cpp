// The Plumvex program: one main window over the compression workspace.
// `plumvex FILE` opens FILE once the window is up; `plumvex --batch FILE...`
// opens the batch window with the files in its list.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/platform/temp_files.h"
#include "gui/batch/batch_command.h"
#include "gui/platform/app_icon.h"
#include "gui/platform/translations.h"
#include "gui/workspace/creation_runner.h"
#include "gui/workspace/form1.h"

namespace {

constexpr const char* kUsage =
    "Usage: plumvex [FILE]\n"
    "       plumvex --batch FILE...\n"
    "Shows a picture beside its compressed versions (JPG, GIF, PNG, TIF, WebP,\n"
    "AVIF and JPEG XL), each read back from the file actually written, with its size.\n"
    "\n"
    "Options:\n"
    "  FILE             open this picture at start\n"
    "  --batch FILE...  open the batch compression window with these files in its\n"
    "                   list (what the file managers' \"Compress with Plumvex\" does)\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "The settings are kept in plumvex.ini, beside the program when its folder is\n"
    "writable, else in $XDG_CONFIG_HOME/plumvex (~/.config/plumvex). plumvex-cli\n"
    "compresses pictures without a window.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window-system connection, so they work anywhere.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "plumvex " << PLUMVEX_VERSION << "\n";
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Plumvex");
  // Names the installed desktop entry, whose icon the desktop then shows.
  // No display name: Qt would append it to every window title, and the
  // captions are fixed ("Plumvex v1.65 - " and the file name).
  QApplication::setDesktopFileName("org.plumvex.Plumvex");
  QApplication::setWindowIcon(plumvex::gui::AppIcon());
  plumvex::gui::InstallTranslations(QLocale());
  plumvex::TProgramFiles programFiles = plumvex::gui::DefaultProgramFiles();
  int status = 0;
  {
    // This window's own temporary results, removed when it ends.
    const plumvex::TProcessTempFolder temp(programFiles.Temp.FTempDir);
    programFiles.Temp = temp.Files();
    plumvex::gui::TForm1 form1(programFiles);
    form1.show();
    QStringList arguments = QApplication::arguments();  // Qt's own options removed
    if (arguments.size() >= 2 && arguments[1] == "--batch") {
      const QStringList files = arguments.mid(2);
      QTimer::singleShot(0, &form1, [&form1, files] { plumvex::gui::OpenBatchWithFiles(form1, files); });
    } else {
      QTimer::singleShot(0, &form1, [&form1, arguments] { form1.OpenCommandLineFile(arguments); });
    }
    status = app.exec();
    // The window has closed: a result still being made is not wanted, and an
    // encoder that cannot be interrupted (AVIF at a low speed: minutes) must
    // not keep the program running unseen.
    form1.LetCreationsGo();
  }
  if (plumvex::gui::TCreationRunner::LetGoRunning() > 0) {
    // The settings are written and the temporary folder is gone; the threads
    // still encoding end with the process.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
