// The Plumvex program: one main window over the compression workspace.
#include <QApplication>

#include "gui/workspace/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Plumvex");
  QApplication::setApplicationDisplayName("Plumvex");
  plumvex::gui::TForm1 form1(plumvex::gui::DefaultProgramFiles());
  form1.show();
  return app.exec();
}
