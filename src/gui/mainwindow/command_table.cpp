#include "gui/mainwindow/command_table.h"

#include "gui/mainwindow/command_parts.h"

namespace plumvex::gui {

std::unique_ptr<TCommandTable> BuildCommandTable(TForm1& form) {
  auto t = std::make_unique<TCommandTable>();
  CreateActions(form, *t);
  BuildMenus(form, *t);
  BuildToolBar(form, *t);
  BuildZoomGroup(*t);
  BuildPopupMenus(form, *t);
  return t;
}

}  // namespace plumvex::gui
