// The main window's toolbar ToolBar1: its buttons, left to right.
#include <QToolBar>
#include <QToolButton>
#include <iterator>
#include <vector>

#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/toolbar_icons.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/format_rows.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// One toolbar button; a null name stands for a separator.
struct TToolButtonSpec {
  // This is the button's object name, and it is only read for non-separator entries.
  const char* Name;
  QString Tip;
  QIcon Glyph;
  // This is the action the button fires and whose enabled state it mirrors. It is null only on
  // separator entries, which never reach MakeToolButton.
  QAction* Command;
};

// The button forwards its clicks to the action instead of showing the action itself, so it keeps
// its own fixed size and glyph.
QToolButton* MakeToolButton(QToolBar* bar, const TToolButtonSpec& b) {
  auto* button = new QToolButton(bar);
  button->setObjectName(b.Name);
  button->setAutoRaise(true);
  // 25 pixels leave room at the default width of 640 for a save button per
  // format (seven) and the whole zoom group (the 24-pixel glyphs still fit).
  button->setFixedSize(25, 31);
  button->setIconSize(QSize(24, 24));
  button->setIcon(b.Glyph);
  button->setToolTip(b.Tip);
  // QAction::changed only reports later changes, so the state at creation has to be copied here.
  button->setEnabled(b.Command->isEnabled());
  QObject::connect(button, &QToolButton::clicked, b.Command, &QAction::trigger);
  // The changed signal fires on any property change, so the lambda reads isEnabled again each
  // time. The lambda's context is the button, so the connection ends with the button.
  QObject::connect(b.Command, &QAction::changed, button, [button, c = b.Command] { button->setEnabled(c->isEnabled()); });
  return button;
}

}  // namespace

// Every action in `t` that a button uses must already exist, because each spec reads its pointer
// here.
void BuildToolBar(TForm1& form, TCommandTable& t) {
  t.ToolBar1 = new QToolBar(&form);
  t.ToolBar1->setObjectName("ToolBar1");
  t.ToolBar1->setMovable(false);
  t.ToolBar1->setFloatable(false);
  t.ToolBar1->setIconSize(QSize(24, 24));
  t.ToolBar1->setFixedHeight(42);
  t.ToolBar1->setContentsMargins(3, 0, 3, 0);
  form.addToolBar(Qt::TopToolBarArea, t.ToolBar1);
  // This is a vector because the number of save buttons follows the length of kOutputFormats.
  std::vector<TToolButtonSpec> buttons{{"ToolButton1", UiText("Menu", "Open..."), ToolIcon(TToolGlyph::Open), t.Open1}};
  // A save button per format, in format order.
  for (TOutputFormat format : kOutputFormats) {
    const TFormatRow& row = RowOf(format);
    const QString label = Caption(FormatOf(format).Name).toUpper();
    // The action is looked up by FormatIndex, so SaveItems must be filled in format order before
    // this runs.
    buttons.push_back({row.SaveButton, CoreText("Format", FormatOf(format).SaveHint),
                       SaveIcon(row.DiskColour, row.DiskHotColour, label), t.SaveItems[FormatIndex(format)]});
  }
  const TToolButtonSpec rest[] = {
      {nullptr, {}, {}, nullptr},
      {"ToolButton17", UiText("Menu", "Undo"), ToolIcon(TToolGlyph::Undo), t.Undo1},
      {"ToolButton7", UiText("Menu", "Copy to clipboard"), ToolIcon(TToolGlyph::Copy), t.Copytoclipboard1},
      {"ToolButton8", UiText("Menu", "Paste from clipboard"), ToolIcon(TToolGlyph::Paste), t.Pastfromclipboard1},
      {nullptr, {}, {}, nullptr},
      {"ToolButton10", UiText("Menu", "Mirror horizontally"), ToolIcon(TToolGlyph::MirrorHorizontal),
       t.Mirrorhorizontally1},
      {"ToolButton11", UiText("Menu", "Mirror vertically"), ToolIcon(TToolGlyph::MirrorVertical), t.Mirrorvertically1},
      {"ToolButton12", UiText("Menu", "Rotate left (90 degrees)"), ToolIcon(TToolGlyph::RotateLeft), t.RotateLeft[0]},
      {"ToolButton13", UiText("Menu", "Rotate right (90 degrees)"), ToolIcon(TToolGlyph::RotateRight),
       t.RotateRight[0]},
      {"ToolButton16", UiText("Menu", "Change size"), ToolIcon(TToolGlyph::ChangeSize), t.Changesize1},
  };
  buttons.insert(buttons.end(), std::begin(rest), std::end(rest));
  for (const TToolButtonSpec& b : buttons) {
    if (!b.Name) {
      t.ToolBar1->addSeparator();
      continue;
    }
    t.ToolBar1->addWidget(MakeToolButton(t.ToolBar1, b));
  }
}

}  // namespace plumvex::gui
