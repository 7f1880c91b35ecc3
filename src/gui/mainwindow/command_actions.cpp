// The main window's actions: captions, object names, shortcuts and check
// marks, and the connection of each to its handler.
#include <QActionGroup>

#include "gui/batch/batch_command.h"
#include "gui/mainwindow/clipboard_commands.h"
#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/format_rows.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// Creates the File and Edit commands, each owned by the form through MakeAction; of these, only
// Undo1 starts disabled.
void CreateFileAndEditActions(TForm1& form, TCommandTable& t) {
  t.Open1 = MakeAction(&form, "Open1", UiText("Menu", "&Open..."), QKeySequence("Ctrl+O"));
  // Each format's save action lands in SaveItems at FormatIndex(format), so code that indexes the
  // array with the same function finds the matching command. Captions come from the core format
  // table through CoreText.
  for (TOutputFormat format : kOutputFormats)
    t.SaveItems[FormatIndex(format)] =
        MakeAction(&form, RowOf(format).SaveItem, CoreText("Format", FormatOf(format).SaveMenuCaption));
  t.Batchconversion1 = MakeAction(&form, "Batchconversion1", UiText("Menu", "Batch compression..."),
                                  QKeySequence("F5"));
  t.Exit1 = MakeAction(&form, "Exit1", UiText("Menu", "E&xit"));
  t.Undo1 = MakeAction(&form, "Undo1", UiText("Menu", "&Undo"), QKeySequence("Ctrl+Z"));
  t.Undo1->setEnabled(false);  // until an edit fills the undo slot
  t.Copytoclipboard1 = MakeAction(&form, "Copytoclipboard1", UiText("Menu", "Copy &to clipboard"),
                                  QKeySequence("Ctrl+C"));
  t.Pastfromclipboard1 = MakeAction(&form, "Pastfromclipboard1", UiText("Menu", "Past &from clipboard"),
                                    QKeySequence("Ctrl+V"));
}

// Right and left rotations share the same three captions; only the object names and the submenu
// they are placed in tell them apart. Index 0 is the 90 degree turn in both arrays.
void CreateEditingActions(TForm1& form, TCommandTable& t) {
  t.Mirrorhorizontally1 = MakeAction(&form, "Mirrorhorizontally1", UiText("Menu", "Mirror &horizontally"));
  t.Mirrorvertically1 = MakeAction(&form, "Mirrorvertically1", UiText("Menu", "Mirror &vertically"));
  const QString degrees[] = {UiText("Menu", "90 degrees"), UiText("Menu", "180 degrees"),
                             UiText("Menu", "270 degrees")};
  const char* rightNames[] = {"N90degrees2", "N180degrees2", "N270degrees2"};
  const char* leftNames[] = {"N90degrees1", "N180degrees1", "N270degrees1"};
  for (int i = 0; i < 3; ++i) {
    t.RotateRight[i] = MakeAction(&form, rightNames[i], degrees[i]);
    t.RotateLeft[i] = MakeAction(&form, leftNames[i], degrees[i]);
  }
  t.Changesize1 = MakeAction(&form, "Changesize1", UiText("Menu", "Change size..."));
}

// "25%" .. "300%", "&Full image" and "User defined...": one exclusive choice,
// shown as a radio group (one mark). "100%" is marked at start.
void CreateZoomActions(TForm1& form, TCommandTable& t) {
  // The order here is load-bearing: ConnectHandlers pairs indices 0 to 5 with its presets array
  // (25 to 300), and indices 6 and 7 are taken as Full image and User defined below.
  const char* zoomNames[] = {"N251", "N501", "N751", "N1001", "N2001", "N3001", "Fullimage1", "Arbitrary1"};
  const QString zoomCaptions[] = {"25%", "50%", "75%", "100%", "200%", "300%", UiText("Menu", "&Full image"),
                                 UiText("Menu", "User defined...")};
  // The group is parented to the form, which deletes it. Exclusive means that checking any item
  // unchecks the one marked before, so at most one mark shows.
  t.ZoomGroup = new QActionGroup(&form);
  t.ZoomGroup->setObjectName("ZoomGroup");
  t.ZoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  for (int i = 0; i < 8; ++i) {
    t.ZoomItems[i] = MakeAction(&form, zoomNames[i], zoomCaptions[i]);
    t.ZoomItems[i]->setCheckable(true);
    t.ZoomGroup->addAction(t.ZoomItems[i]);
  }
  t.ZoomItems[3]->setChecked(true);  // "100%"
  // Fullimage1 and Arbitrary1 alias slots of ZoomItems rather than being separate actions, so
  // their handlers and the group act on the same objects.
  t.Fullimage1 = t.ZoomItems[6];
  t.Arbitrary1 = t.ZoomItems[7];
}

void CreateViewAndHelpActions(TForm1& form, TCommandTable& t) {
  for (TOutputFormat format : kOutputFormats) {
    const std::size_t i = FormatIndex(format);
    // Tab shortcuts follow format order: the format at index 0 gets Ctrl+1, index 1 gets Ctrl+2,
    // and so on.
    t.TabItems[i] = MakeAction(&form, RowOf(format).ViewItem, CoreText("Format", FormatOf(format).ViewMenuCaption),
                               QKeySequence(QString("Ctrl+%1").arg(i + 1)));
  }
  t.Vertical1 = MakeAction(&form, "Vertical1", UiText("Menu", "Vertical panels"));
  t.Horizontal1 = MakeAction(&form, "Horizontal1", UiText("Menu", "Horizontal panels"));
  // Both panel commands are checkable but belong to no group, so checking one here does not
  // uncheck the other.
  t.Vertical1->setCheckable(true);
  t.Horizontal1->setCheckable(true);
  t.Vertical1->setChecked(true);
  t.About1 = MakeAction(&form, "About1", UiText("Menu", "&About..."));
  t.Helptopics1 = MakeAction(&form, "Helptopics1", UiText("Menu", "Help &topics"), QKeySequence("F1"));
  t.Webpage1 = MakeAction(&form, "Webpage1", UiText("Menu", "&Visit web page..."));
  // The create commands get an empty object name and no place on the menu bar; BuildPopupMenus
  // shows them through popup items that copy their text.
  for (TOutputFormat format : kOutputFormats)
    t.CreateItems[FormatIndex(format)] = MakeAction(&form, "", CoreText("Format", FormatOf(format).CreateCaption));
}

// Uses form.Views, form.Saves, form.Edits and form.Clipboard, so the form must have made those
// parts before CreateActions runs. Views and Saves serve as connection contexts, so a part
// destroyed before its action fires drops that connection.
void ConnectHandlers(TForm1& form, TCommandTable& t) {
  TViewSynchroniser* views = form.Views.get();
  TSaveCommands* saves = form.Saves.get();
  QObject::connect(t.Open1, &QAction::triggered, &form, [&form] { form.Open1Click(); });
  QObject::connect(t.Exit1, &QAction::triggered, &form, [&form] { form.Exit1Click(); });
  // The presets line up with ZoomItems[0..5]; for example, item 3 (100%) calls Preset(100).
  const int presets[] = {25, 50, 75, 100, 200, 300};
  for (int i = 0; i < 6; ++i) {
    QObject::connect(t.ZoomItems[i], &QAction::triggered, views, [views, z = presets[i]] { views->Preset(z); });
  }
  QObject::connect(t.Fullimage1, &QAction::triggered, views, [views] { views->Fullimage1Click(); });
  // The group moves the mark to a clicked item before its command runs, but
  // the mark belongs to the zoom commands: after each one the synchroniser
  // shows its own, so a refused command (busy) leaves no mark behind.
  for (QAction* a : t.ZoomItems) {
    // Qt calls a signal's slots in connection order, so for the six presets and Full image the
    // command has already run when ShowZoomMark runs.
    QObject::connect(a, &QAction::triggered, views, [views] { views->ShowZoomMark(); });
  }
  for (TOutputFormat format : kOutputFormats) {
    const std::size_t i = FormatIndex(format);
    // format is captured by value, so each lambda keeps its own format after the loop moves on.
    QObject::connect(t.SaveItems[i], &QAction::triggered, saves, [saves, format] { saves->Save(format); });
    QObject::connect(t.TabItems[i], &QAction::triggered, &form, [&form, format] { form.SelectResultTab(format); });
    QObject::connect(t.CreateItems[i], &QAction::triggered, &form, [&form, format] { form.CreateCommand(format); });
  }
  QObject::connect(t.Vertical1, &QAction::triggered, &form, [&form] { form.Vertical1Click(); });
  QObject::connect(t.Horizontal1, &QAction::triggered, &form, [&form] { form.Horizontal1Click(); });
  QObject::connect(t.About1, &QAction::triggered, &form, [&form] { form.About1Click(); });
  QObject::connect(t.Helptopics1, &QAction::triggered, &form, [&form] { form.Helptopics1Click(); });
  QObject::connect(t.Webpage1, &QAction::triggered, &form, [&form] { form.Webpage1Click(); });
  // Batchconversion1Click is a free function of the batch code and is called with the form.
  QObject::connect(t.Batchconversion1, &QAction::triggered, &form, [&form] { Batchconversion1Click(form); });
  // The editing commands get their handlers from the edit part, so *form.Edits must exist here.
  ConnectEditCommands(t, *form.Edits);
  // Only the form is captured, so form.Clipboard is looked up at each click rather than now.
  QObject::connect(t.Pastfromclipboard1, &QAction::triggered, &form,
                   [&form] { form.Clipboard->Pastfromclipboard1Click(); });
  QObject::connect(t.Copytoclipboard1, &QAction::triggered, &form,
                   [&form] { form.Clipboard->Copytoclipboard1Click(); });
  // This is connected after the ShowZoomMark loop, so a click on User defined... shows the mark
  // first and runs Arbitrary1Click after it.
  QObject::connect(t.Arbitrary1, &QAction::triggered, &form, [&form] { form.Arbitrary1Click(); });
}

}  // namespace

// Builds the string from the view's bytes and length, so the text need not end in a null byte; the
// bytes are read as UTF-8.
QString Caption(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The owner becomes the Qt parent and deletes the action. An empty key sequence leaves the action
// without a shortcut, and an empty name leaves its object name empty.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QKeySequence& shortcut) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// Order matters: every action must exist before ConnectHandlers connects them; for example,
// t.Fullimage1 is only set by CreateZoomActions.
void CreateActions(TForm1& form, TCommandTable& t) {
  CreateFileAndEditActions(form, t);
  CreateEditingActions(form, t);
  CreateZoomActions(form, t);
  CreateViewAndHelpActions(form, t);
  ConnectHandlers(form, t);
}

}  // namespace plumvex::gui
