// The Plumvex program: one main window over the compression workspace.
// `plumvex FILE` opens FILE once the window is up.
#include <QApplication>
#include <QTimer>

#include "gui/platform/app_icon.h"
#include "core/platform/temp_files.h"
#include "gui/workspace/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Plumvex");
  // Names the installed plumvex.desktop, whose icon the desktop then shows.
  // No display name: Qt would append it to every window title, and the
  // captions are fixed ("Plumvex v1.65 - " and the file name).
  QApplication::setDesktopFileName("plumvex");
  QApplication::setWindowIcon(plumvex::gui::AppIcon());
  plumvex::TProgramFiles files = plumvex::gui::DefaultProgramFiles();
  // This window's own temporary results, removed when it ends.
  const plumvex::TProcessTempFolder temp(files.Temp.FTempDir);
  files.Temp = temp.Files();
  plumvex::gui::TForm1 form1(files);
  form1.show();
  const QStringList arguments = QApplication::arguments();  // Qt's own options removed
  QTimer::singleShot(0, &form1, [&form1, arguments] { form1.OpenCommandLineFile(arguments); });
  return app.exec();
}
