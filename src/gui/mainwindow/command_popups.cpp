// The popup menus of the views: PopupMenu1 on the "Original" view,
// one per result view (PopupMenu2 ..), in format order.
#include <QMenu>

#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/format_rows.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// A popup item with its own caption that runs `command` and follows its enabled state.
QAction* PopupItem(QMenu* menu, const QString& caption, QAction* command) {
  // The item is a separate action owned by the menu; triggering it calls command->trigger(), so
  // the command's own handlers run once.
  QAction* item = menu->addAction(caption);
  item->setEnabled(command->isEnabled());
  QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
  // Keeps the item's enabled state in step with the command. The item is the connection's context,
  // so the connection ends when the menu deletes it.
  QObject::connect(command, &QAction::changed, item, [item, command] { item->setEnabled(command->isEnabled()); });
  return item;
}

void BuildOriginalPopup(QMenu* p1, const TCommandTable& t) {
  PopupItem(p1, UiText("Menu", "Open an image..."), t.Open1);
  p1->addSeparator();
  PopupItem(p1, UiText("Menu", "Copy to clipboard"), t.Copytoclipboard1);
  PopupItem(p1, UiText("Menu", "Past from clipboard"), t.Pastfromclipboard1);
  p1->addSeparator();
  // The captions are copied from each create command's text now, so a later change of that text
  // does not reach the popup.
  for (QAction* create : t.CreateItems) PopupItem(p1, create->text(), create);
  p1->addSeparator();
  PopupItem(p1, UiText("Menu", "Mirror vertically"), t.Mirrorvertically1);
  PopupItem(p1, UiText("Menu", "Mirror horizontally"), t.Mirrorhorizontally1);
  QMenu* popupRight = p1->addMenu(UiText("Menu", "Rotate right"));
  for (QAction* a : t.RotateRight) PopupItem(popupRight, a->text(), a);
  QMenu* popupLeft = p1->addMenu(UiText("Menu", "Rotate left"));
  for (QAction* a : t.RotateLeft) PopupItem(popupLeft, a->text(), a);
  PopupItem(p1, UiText("Menu", "Change size..."), t.Changesize1);
}

}  // namespace

// Slot 0 holds the Original view's menu, and the menu for a format sits at FormatIndex(format) +
// 1, so the array needs one more entry than there are formats. Every menu is owned by the form.
void BuildPopupMenus(TForm1& form, TCommandTable& t) {
  t.PopupMenus[0] = new QMenu(&form);
  t.PopupMenus[0]->setObjectName("PopupMenu1");
  BuildOriginalPopup(t.PopupMenus[0], t);
  for (TOutputFormat format : kOutputFormats) {
    const std::size_t i = FormatIndex(format);
    QMenu* menu = t.PopupMenus[i + 1] = new QMenu(&form);
    menu->setObjectName(RowOf(format).PopupMenu);
    // Every result popup reuses the shared copy command, which copies the active slot's result,
    // not necessarily this view's.
    PopupItem(menu, UiText("Menu", "Copy to clipboard"), t.Copytoclipboard1);
    PopupItem(menu, t.CreateItems[i]->text(), t.CreateItems[i]);
    PopupItem(menu, CoreText("Format", FormatOf(format).SavePopupCaption), t.SaveItems[i]);
  }
}

}  // namespace plumvex::gui
