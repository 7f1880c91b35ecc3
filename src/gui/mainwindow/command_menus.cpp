// The main window's menu bar.
#include <QMenu>
#include <QMenuBar>

#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"
#include "gui/workspace/form1.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

// Only places actions already made by CreateActions. The same QAction also backs toolbar and popup
// proxies, so its enabled and checked state show everywhere at once. The menus belong to the
// form's menu bar.
void BuildMenus(TForm1& form, TCommandTable& t) {
  QMenuBar* bar = form.menuBar();

  QMenu* file = bar->addMenu(UiText("Menu", "&File"));
  file->addAction(t.Open1);
  // The save items appear in the array's format order.
  for (QAction* save : t.SaveItems) file->addAction(save);
  file->addSeparator();
  file->addAction(t.Batchconversion1);
  file->addSeparator();
  file->addAction(t.Exit1);

  QMenu* edit = bar->addMenu(UiText("Menu", "&Edit"));
  edit->addAction(t.Undo1);
  edit->addSeparator();
  edit->addActions({t.Copytoclipboard1, t.Pastfromclipboard1});

  QMenu* original = bar->addMenu(UiText("Menu", "&Original image"));
  original->addActions({t.Mirrorhorizontally1, t.Mirrorvertically1});
  QMenu* rotateRight = original->addMenu(UiText("Menu", "Rotate &right"));
  for (QAction* a : t.RotateRight) rotateRight->addAction(a);
  QMenu* rotateLeft = original->addMenu(UiText("Menu", "Rotate &left"));
  for (QAction* a : t.RotateLeft) rotateLeft->addAction(a);
  original->addAction(t.Changesize1);

  QMenu* zoom = bar->addMenu(UiText("Menu", "&Zoom"));
  // These items belong to ZoomGroup, so the menu shows its single exclusive mark.
  for (QAction* a : t.ZoomItems) zoom->addAction(a);

  QMenu* view = bar->addMenu(UiText("Menu", "&View"));
  for (QAction* a : t.TabItems) view->addAction(a);
  view->addSeparator();
  view->addActions({t.Vertical1, t.Horizontal1});

  QMenu* help = bar->addMenu(UiText("Menu", "&Help"));
  help->addActions({t.About1, t.Helptopics1, t.Webpage1});
}

}  // namespace plumvex::gui
