#pragma once
// The steps BuildCommandTable takes, one concern each: the actions and their
// handlers, the menu bar, the toolbar buttons, the zoom group on the toolbar,
// and the views' popup menus. Only command_table.cpp calls them, in this order.
#include <QAction>
#include <QString>
#include <string_view>

class QMenu;
class QObject;

namespace plumvex::gui {

class TForm1;
struct TCommandTable;

// Every QAction with its caption, object name, shortcut and check state,
// connected to its handler; commands that later work brings are disabled.
void CreateActions(TForm1& form, TCommandTable& t);
// The menu bar: File, Edit, Original image, Zoom, View, Help.
void BuildMenus(TForm1& form, TCommandTable& t);
// ToolBar1 and its buttons, left to right.
void BuildToolBar(TForm1& form, TCommandTable& t);
// Panel13 on the toolbar: "Zoom:", the slider TrackBar1 and the zoom text Label15.
void BuildZoomGroup(TCommandTable& t);
// PopupMenu1 (the "Original" view) and one per result view (PopupMenu2 ..).
void BuildPopupMenus(TForm1& form, TCommandTable& t);

// A command with its caption, object name and optional shortcut.
// A caption of the output-format table.
QString Caption(std::string_view text);

QAction* MakeAction(QObject* owner, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {});

}  // namespace plumvex::gui
