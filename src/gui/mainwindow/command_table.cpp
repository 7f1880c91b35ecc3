/*
 * Builds the main window's commands in one pass. It creates the actions and the menu bar, connects
 * the actions to the form, the view synchroniser and the save commands, and disables the commands
 * not yet available. It then adds the toolbar with its zoom panel and the five popup menus. Every
 * action, menu and widget is parented to the form or the toolbar, which deletes them; the returned
 * table only points at them. Toolbar buttons and popup items are proxies that forward clicks to a
 * shared action and copy its enabled state on each changed signal. Four result slots are built,
 * indexed through kResultSlots, and form.Views and form.Saves must exist before the call.
 */
#include "gui/mainwindow/command_table.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include "gui/mainwindow/save_commands.h"
#include "gui/mainwindow/toolbar_icons.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {
namespace {

// A command with its caption, object name and optional shortcut.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {}) {
  // The owner becomes the Qt parent and deletes the action; an empty key sequence sets no
  // shortcut.
  auto* action = new QAction(caption, owner);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// A caption of the format table.
QString Caption(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Commands that the editing, clipboard, zoom dialog and batch work bring later:
// present with their captions, disabled until then.
void NotYetAvailable(QAction* action) { action->setEnabled(false); }

// Adds an item with its own caption that forwards its trigger to command. It copies command's
// enabled state now and on every changed signal, so an item made while the command is disabled
// turns on when the command does.
QAction* PopupItem(QMenu* menu, const QString& caption, QAction* command) {
  QAction* item = menu->addAction(caption);
  item->setEnabled(command->isEnabled());
  QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
  QObject::connect(command, &QAction::changed, item, [item, command] { item->setEnabled(command->isEnabled()); });
  return item;
}

}  // namespace

// Build order matters: actions must exist before the connections that capture them, and
// NotYetAvailable runs before the toolbar and popups are made so that their proxies start
// disabled. A second call on the same form would add a second set of menus to the same menu bar.
std::unique_ptr<TCommandTable> BuildCommandTable(TForm1& form) {
  auto t = std::make_unique<TCommandTable>();
  QMenuBar* bar = form.menuBar();

  // ---- File ----
  t->Open1 = MakeAction(&form, "Open1", "&Open...", QKeySequence("Ctrl+O"));
  // Each save action is paired with one toolbar button and one result popup further down; the
  // order JPG, GIF, PNG, TIF is repeated in saveCommands near the end.
  t->SaveasJPG1 = MakeAction(&form, "SaveasJPG1", Caption(FormatOf(TOutputFormat::JPG).SaveMenuCaption));
  t->SaveasGIF1 = MakeAction(&form, "SaveasGIF1", Caption(FormatOf(TOutputFormat::GIF).SaveMenuCaption));
  t->SaveasPNG1 = MakeAction(&form, "SaveasPNG1", Caption(FormatOf(TOutputFormat::PNG).SaveMenuCaption));
  t->SaveasTIFF1 = MakeAction(&form, "SaveasTIFF1", Caption(FormatOf(TOutputFormat::TIF).SaveMenuCaption));
  t->Batchconversion1 = MakeAction(&form, "Batchconversion1", "Batch compression...", QKeySequence("F5"));
  t->Exit1 = MakeAction(&form, "Exit1", "E&xit");
  QMenu* file = bar->addMenu("&File");
  file->addActions({t->Open1, t->SaveasJPG1, t->SaveasGIF1, t->SaveasPNG1, t->SaveasTIFF1});
  file->addSeparator();
  file->addAction(t->Batchconversion1);
  file->addSeparator();
  file->addAction(t->Exit1);

  // ---- Edit ----
  t->Undo1 = MakeAction(&form, "Undo1", "&Undo", QKeySequence("Ctrl+Z"));
  t->Copytoclipboard1 = MakeAction(&form, "Copytoclipboard1", "Copy &to clipboard", QKeySequence("Ctrl+C"));
  t->Pastfromclipboard1 = MakeAction(&form, "Pastfromclipboard1", "Past &from clipboard", QKeySequence("Ctrl+V"));
  QMenu* edit = bar->addMenu("&Edit");
  edit->addAction(t->Undo1);
  edit->addSeparator();
  edit->addActions({t->Copytoclipboard1, t->Pastfromclipboard1});

  // ---- Original image ----
  t->Mirrorhorizontally1 = MakeAction(&form, "Mirrorhorizontally1", "Mirror &horizontally");
  t->Mirrorvertically1 = MakeAction(&form, "Mirrorvertically1", "Mirror &vertically");
  // Right and left rotations share these captions; only the object names and the submenus tell
  // them apart. Index 0 (90 degrees) also backs the two toolbar rotate buttons.
  const char* degrees[] = {"90 degrees", "180 degrees", "270 degrees"};
  const char* rightNames[] = {"N90degrees2", "N180degrees2", "N270degrees2"};
  const char* leftNames[] = {"N90degrees1", "N180degrees1", "N270degrees1"};
  for (int i = 0; i < 3; ++i) {
    t->RotateRight[i] = MakeAction(&form, rightNames[i], degrees[i]);
    t->RotateLeft[i] = MakeAction(&form, leftNames[i], degrees[i]);
  }
  t->Changesize1 = MakeAction(&form, "Changesize1", "Change size...");
  QMenu* original = bar->addMenu("&Original image");
  original->addActions({t->Mirrorhorizontally1, t->Mirrorvertically1});
  QMenu* rotateRight = original->addMenu("Rotate &right");
  for (QAction* a : t->RotateRight) rotateRight->addAction(a);
  QMenu* rotateLeft = original->addMenu("Rotate &left");
  for (QAction* a : t->RotateLeft) rotateLeft->addAction(a);
  original->addAction(t->Changesize1);

  // ---- Zoom ----
  const char* zoomNames[] = {"N251", "N501", "N751", "N1001", "N2001", "N3001", "Fullimage1", "Arbitrary1"};
  // Indices 0 to 5 pair with the presets array below; indices 6 and 7 become Fullimage1 and
  // Arbitrary1.
  const char* zoomCaptions[] = {"25%", "50%", "75%", "100%", "200%", "300%", "&Full image", "User defined..."};
  QMenu* zoom = bar->addMenu("&Zoom");
  // There is no QActionGroup here: each item checks on its own, and the lambda connected further
  // down keeps a single mark.
  for (int i = 0; i < 8; ++i) {
    t->ZoomItems[i] = MakeAction(&form, zoomNames[i], zoomCaptions[i]);
    t->ZoomItems[i]->setCheckable(true);
    zoom->addAction(t->ZoomItems[i]);
  }
  t->ZoomItems[3]->setChecked(true);  // "100%"
  t->Fullimage1 = t->ZoomItems[6];
  t->Arbitrary1 = t->ZoomItems[7];

  // ---- View ----
  const char* tabNames[] = {"JPGimage1", "GIFimage1", "PNGimage1", "TIFimage1"};
  QMenu* view = bar->addMenu("&View");
  for (int i = 0; i < 4; ++i) {
    // kResultSlots[i] gives the format of tab i, and the shortcuts run Ctrl+1 to Ctrl+4 in that
    // order.
    t->TabItems[i] = MakeAction(&form, tabNames[i], Caption(FormatOf(kResultSlots[i]).ViewMenuCaption), QKeySequence(QString("Ctrl+%1").arg(i + 1)));
    view->addAction(t->TabItems[i]);
  }
  view->addSeparator();
  t->Vertical1 = MakeAction(&form, "Vertical1", "Vertical panels");
  t->Horizontal1 = MakeAction(&form, "Horizontal1", "Horizontal panels");
  t->Vertical1->setCheckable(true);
  t->Horizontal1->setCheckable(true);
  // Vertical1 and Horizontal1 are in no group, so Qt never clears one when the other is checked;
  // this start mark sits on Vertical1 alone.
  t->Vertical1->setChecked(true);
  view->addActions({t->Vertical1, t->Horizontal1});

  // ---- Help ----
  t->About1 = MakeAction(&form, "About1", "&About...");
  t->Helptopics1 = MakeAction(&form, "Helptopics1", "Help &topics", QKeySequence("F1"));
  t->Webpage1 = MakeAction(&form, "Webpage1", "&Visit web page...");
  QMenu* help = bar->addMenu("&Help");
  help->addActions({t->About1, t->Helptopics1, t->Webpage1});

  // ---- Create commands of the popup menus ----
  for (int i = 0; i < 4; ++i)
    t->CreateItems[i] = MakeAction(&form, "", Caption(FormatOf(kResultSlots[i]).CreateCaption));

  // ---- Connections ----
  TViewSynchroniser* views = form.Views.get();
  TSaveCommands* saves = form.Saves.get();
  QObject::connect(t->Open1, &QAction::triggered, &form, [&form] { form.Open1Click(); });
  // saves is the connection context, so deleting the TSaveCommands removes these four connections.
  QObject::connect(t->SaveasJPG1, &QAction::triggered, saves, [saves] { saves->SaveasJPG1Click(); });
  QObject::connect(t->SaveasGIF1, &QAction::triggered, saves, [saves] { saves->SaveasGIF1Click(); });
  QObject::connect(t->SaveasPNG1, &QAction::triggered, saves, [saves] { saves->SaveasPNG1Click(); });
  QObject::connect(t->SaveasTIFF1, &QAction::triggered, saves, [saves] { saves->SaveasTIFF1Click(); });
  QObject::connect(t->Exit1, &QAction::triggered, &form, [&form] { form.Exit1Click(); });
  const int presets[] = {25, 50, 75, 100, 200, 300};
  for (int i = 0; i < 6; ++i) {
    // z is captured by value, so item i calls Preset with presets[i]; for example, item 3 calls
    // Preset(100).
    QObject::connect(t->ZoomItems[i], &QAction::triggered, views, [views, z = presets[i]] {
      views->Preset(z);
    });
  }
  // A check mark moves only through the zoom commands themselves; a click on a
  // refused command (busy) must not leave its own mark behind.
  for (QAction* a : t->ZoomItems) {
    // Qt flips a checkable action's mark before triggered fires. For the presets this lambda runs
    // after Preset, and for Full image it runs before Fullimage1Click. Example: 100% is marked and
    // 50% is clicked, so Qt marks 50%. If the command left 100% marked, any is true and 50% is
    // unmarked again; if 100% was cleared, 50% keeps its mark. Clicking the already marked 100%
    // unmarks it, no other item is marked, so it is marked again.
    QObject::connect(a, &QAction::triggered, views, [a, t = t.get()] {
      bool any = false;
      for (QAction* b : t->ZoomItems) any = any || (b != a && b->isChecked());
      if (any && a->isChecked()) a->setChecked(false);
      if (!any) a->setChecked(true);
    });
  }
  QObject::connect(t->Fullimage1, &QAction::triggered, views, [views] { views->Fullimage1Click(); });
  // TResultSlot(i) turns the tab index into a slot; i is captured by value in each lambda.
  for (int i = 0; i < 4; ++i) {
    QObject::connect(t->TabItems[i], &QAction::triggered, &form,
                     [&form, i] { form.SelectResultTab(TResultSlot(i)); });
    QObject::connect(t->CreateItems[i], &QAction::triggered, &form,
                     [&form, i] { form.CreateCommand(TResultSlot(i)); });
  }
  QObject::connect(t->Vertical1, &QAction::triggered, &form, [&form] { form.Vertical1Click(); });
  QObject::connect(t->Horizontal1, &QAction::triggered, &form, [&form] { form.Horizontal1Click(); });
  QObject::connect(t->About1, &QAction::triggered, &form, [&form] { form.About1Click(); });
  QObject::connect(t->Helptopics1, &QAction::triggered, &form, [&form] { form.Helptopics1Click(); });
  QObject::connect(t->Webpage1, &QAction::triggered, &form, [&form] { form.Webpage1Click(); });

  // These commands are disabled before the toolbar and popups exist, so their proxies copy the
  // disabled state when built and follow any later enabling through changed.
  for (QAction* a : {t->Undo1, t->Copytoclipboard1, t->Pastfromclipboard1, t->Mirrorhorizontally1,
                     t->Mirrorvertically1, t->Changesize1, t->Arbitrary1, t->Batchconversion1}) {
    NotYetAvailable(a);
  }
  // All three angles in each direction are disabled, including the 90 degree ones behind the
  // rotate buttons.
  for (QAction* a : t->RotateRight) NotYetAvailable(a);
  for (QAction* a : t->RotateLeft) NotYetAvailable(a);

  // ---- Toolbar ----
  t->ToolBar1 = new QToolBar(&form);
  t->ToolBar1->setObjectName("ToolBar1");
  // The toolbar is fixed: it cannot be dragged off or floated, and its height is held at 42 while
  // the buttons are 31 high.
  t->ToolBar1->setMovable(false);
  t->ToolBar1->setFloatable(false);
  t->ToolBar1->setIconSize(QSize(24, 24));
  t->ToolBar1->setFixedHeight(42);
  t->ToolBar1->setContentsMargins(3, 0, 3, 0);
  form.addToolBar(Qt::TopToolBarArea, t->ToolBar1);
  // A row of the button table. A null Name stands for a separator, and that row's Glyph and
  // Command are not used.
  struct TButton {
    const char* Name;
    QString Tip;
    TToolGlyph Glyph;
    QAction* Command;
  };
  const TButton buttons[] = {
      {"ToolButton1", "Open...", TToolGlyph::Open, t->Open1},
      {"ToolButton2", Caption(FormatOf(TOutputFormat::JPG).SaveHint), TToolGlyph::SaveJpg, t->SaveasJPG1},
      {"ToolButton3", Caption(FormatOf(TOutputFormat::GIF).SaveHint), TToolGlyph::SaveGif, t->SaveasGIF1},
      {"ToolButton4", Caption(FormatOf(TOutputFormat::PNG).SaveHint), TToolGlyph::SavePng, t->SaveasPNG1},
      {"ToolButton5", Caption(FormatOf(TOutputFormat::TIF).SaveHint), TToolGlyph::SaveTif, t->SaveasTIFF1},
      {nullptr, {}, TToolGlyph::Open, nullptr},
      {"ToolButton17", "Undo", TToolGlyph::Undo, t->Undo1},
      {"ToolButton7", "Copy to clipboard", TToolGlyph::Copy, t->Copytoclipboard1},
      {"ToolButton8", "Paste from clipboard", TToolGlyph::Paste, t->Pastfromclipboard1},
      {nullptr, {}, TToolGlyph::Open, nullptr},
      {"ToolButton10", "Mirror horizontally", TToolGlyph::MirrorHorizontal, t->Mirrorhorizontally1},
      {"ToolButton11", "Mirror vertically", TToolGlyph::MirrorVertical, t->Mirrorvertically1},
      {"ToolButton12", "Rotate left (90 degrees)", TToolGlyph::RotateLeft, t->RotateLeft[0]},
      {"ToolButton13", "Rotate right (90 degrees)", TToolGlyph::RotateRight, t->RotateRight[0]},
      {"ToolButton16", "Change size", TToolGlyph::ChangeSize, t->Changesize1},
  };
  // Buttons are added in table order; the separators split the save, clipboard and editing groups.
  for (const TButton& b : buttons) {
    if (!b.Name) {
      t->ToolBar1->addSeparator();
      continue;
    }
    auto* button = new QToolButton(t->ToolBar1);
    button->setObjectName(b.Name);
    button->setAutoRaise(true);
    button->setFixedSize(32, 31);
    button->setIconSize(QSize(24, 24));
    button->setIcon(ToolIcon(b.Glyph));
    button->setToolTip(b.Tip);
    // Copies the command's enabled state once now; the changed connection below keeps it current.
    button->setEnabled(b.Command->isEnabled());
    // A click triggers the shared command, so the button runs the same handlers as the menu item.
    QObject::connect(button, &QToolButton::clicked, b.Command, &QAction::trigger);
    QObject::connect(b.Command, &QAction::changed, button,
                     [button, c = b.Command] { button->setEnabled(c->isEnabled()); });
    t->ToolBar1->addWidget(button);
  }
  // The zoom group Panel13: "Zoom:", the slider and the zoom text.
  auto* panel13 = new QWidget(t->ToolBar1);
  panel13->setObjectName("Panel13");
  // The fixed size policy keeps the panel at its layout's size instead of letting the toolbar
  // stretch it.
  panel13->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(panel13);
  row->setContentsMargins(8, 0, 4, 0);
  auto* label17 = new QLabel("Zoom:", panel13);
  label17->setObjectName("Label17");
  t->TrackBar1 = new QSlider(Qt::Horizontal, panel13);
  t->TrackBar1->setObjectName("TrackBar1");
  // The slider covers positions 1 to 1000. A page step of 1 makes a click on the groove move one
  // position, and the ticks below fall every 103 positions.
  t->TrackBar1->setRange(1, 1000);
  t->TrackBar1->setValue(316);
  t->TrackBar1->setPageStep(1);
  t->TrackBar1->setTickInterval(103);
  t->TrackBar1->setTickPosition(QSlider::TicksBelow);
  // At a fixed 150 pixels, each pixel of track spans about six or seven of the 1000 positions.
  t->TrackBar1->setFixedWidth(150);
  // Label15 starts at 100%, the same zoom as the initial mark on ZoomItems[3].
  t->Label15 = new QLabel("100%", panel13);
  t->Label15->setObjectName("Label15");
  t->Label15->setMinimumWidth(40);
  row->setSpacing(4);
  row->addWidget(label17);
  row->addWidget(t->TrackBar1);
  row->addWidget(t->Label15);
  // The stretch takes any spare width in the row after the label.
  row->addStretch(1);
  t->ToolBar1->addWidget(panel13);

  // ---- Popup menus ----
  for (int i = 0; i < 5; ++i) {
    // Five menus: PopupMenu1 for the Original view and PopupMenu2 to PopupMenu5 for the four
    // result slots, all owned by the form.
    t->PopupMenus[i] = new QMenu(&form);
    t->PopupMenus[i]->setObjectName(QString("PopupMenu%1").arg(i + 1));
  }
  QMenu* p1 = t->PopupMenus[0];
  PopupItem(p1, "Open an image...", t->Open1);
  p1->addSeparator();
  PopupItem(p1, "Copy to clipboard", t->Copytoclipboard1);
  PopupItem(p1, "Past from clipboard", t->Pastfromclipboard1);
  p1->addSeparator();
  // The create captions are copied from each action's text at this point, so a later change of
  // that text does not reach the popup.
  for (QAction* create : t->CreateItems) PopupItem(p1, create->text(), create);
  p1->addSeparator();
  PopupItem(p1, "Mirror vertically", t->Mirrorvertically1);
  PopupItem(p1, "Mirror horizontally", t->Mirrorhorizontally1);
  QMenu* popupRight = p1->addMenu("Rotate right");
  for (QAction* a : t->RotateRight) PopupItem(popupRight, a->text(), a);
  QMenu* popupLeft = p1->addMenu("Rotate left");
  for (QAction* a : t->RotateLeft) PopupItem(popupLeft, a->text(), a);
  PopupItem(p1, "Change size...", t->Changesize1);
  // Index i pairs saveCommands[i] with kResultSlots[i] for the popup caption, so both lists must
  // keep the same slot order.
  QAction* saveCommands[] = {t->SaveasJPG1, t->SaveasGIF1, t->SaveasPNG1, t->SaveasTIFF1};
  for (int i = 0; i < 4; ++i) {
    QMenu* menu = t->PopupMenus[i + 1];
    // The copy item in every result popup runs the shared copy command, which copies the active
    // slot's result, not necessarily the one under this popup.
    PopupItem(menu, "Copy to clipboard", t->Copytoclipboard1);
    PopupItem(menu, t->CreateItems[i]->text(), t->CreateItems[i]);
    PopupItem(menu, Caption(FormatOf(kResultSlots[i]).SavePopupCaption), saveCommands[i]);
  }
  // The caller owns the table; the Qt objects it points at stay owned by the form and its toolbar.
  return t;
}

}  // namespace plumvex::gui
