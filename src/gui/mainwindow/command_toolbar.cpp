// The main window's toolbar ToolBar1: its buttons, left to right.
#include <QToolBar>
#include <QToolButton>

#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/command_parts.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/toolbar_icons.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {
namespace {

// One toolbar button; a null name stands for a separator.
struct TToolButtonSpec {
  const char* Name;
  QString Tip;
  TToolGlyph Glyph;
  QAction* Command;
};

QToolButton* MakeToolButton(QToolBar* bar, const TToolButtonSpec& b) {
  auto* button = new QToolButton(bar);
  button->setObjectName(b.Name);
  button->setAutoRaise(true);
  // 27 pixels leave room at the default width of 640 for the six save
  // buttons and the whole zoom group (the 24-pixel glyphs still fit), with
  // the toolbar ending a little left of where it ended with four.
  button->setFixedSize(27, 31);
  button->setIconSize(QSize(24, 24));
  button->setIcon(ToolIcon(b.Glyph));
  button->setToolTip(b.Tip);
  button->setEnabled(b.Command->isEnabled());
  QObject::connect(button, &QToolButton::clicked, b.Command, &QAction::trigger);
  QObject::connect(b.Command, &QAction::changed, button, [button, c = b.Command] { button->setEnabled(c->isEnabled()); });
  return button;
}

}  // namespace

void BuildToolBar(TForm1& form, TCommandTable& t) {
  t.ToolBar1 = new QToolBar(&form);
  t.ToolBar1->setObjectName("ToolBar1");
  t.ToolBar1->setMovable(false);
  t.ToolBar1->setFloatable(false);
  t.ToolBar1->setIconSize(QSize(24, 24));
  t.ToolBar1->setFixedHeight(42);
  t.ToolBar1->setContentsMargins(3, 0, 3, 0);
  form.addToolBar(Qt::TopToolBarArea, t.ToolBar1);
  const TToolButtonSpec buttons[] = {
      {"ToolButton1", "Open...", TToolGlyph::Open, t.Open1},
      {"ToolButton2", Caption(FormatOf(TOutputFormat::JPG).SaveHint), TToolGlyph::SaveJpg, t.SaveasJPG1},
      {"ToolButton3", Caption(FormatOf(TOutputFormat::GIF).SaveHint), TToolGlyph::SaveGif, t.SaveasGIF1},
      {"ToolButton4", Caption(FormatOf(TOutputFormat::PNG).SaveHint), TToolGlyph::SavePng, t.SaveasPNG1},
      {"ToolButton5", Caption(FormatOf(TOutputFormat::TIF).SaveHint), TToolGlyph::SaveTif, t.SaveasTIFF1},
      {"ToolButtonWebp", Caption(FormatOf(TOutputFormat::WEBP).SaveHint), TToolGlyph::SaveWebp, t.SaveasWEBP1},
      {"ToolButtonAvif", Caption(FormatOf(TOutputFormat::AVIF).SaveHint), TToolGlyph::SaveAvif, t.SaveasAVIF1},
      {nullptr, {}, TToolGlyph::Open, nullptr},
      {"ToolButton17", "Undo", TToolGlyph::Undo, t.Undo1},
      {"ToolButton7", "Copy to clipboard", TToolGlyph::Copy, t.Copytoclipboard1},
      {"ToolButton8", "Paste from clipboard", TToolGlyph::Paste, t.Pastfromclipboard1},
      {nullptr, {}, TToolGlyph::Open, nullptr},
      {"ToolButton10", "Mirror horizontally", TToolGlyph::MirrorHorizontal, t.Mirrorhorizontally1},
      {"ToolButton11", "Mirror vertically", TToolGlyph::MirrorVertical, t.Mirrorvertically1},
      {"ToolButton12", "Rotate left (90 degrees)", TToolGlyph::RotateLeft, t.RotateLeft[0]},
      {"ToolButton13", "Rotate right (90 degrees)", TToolGlyph::RotateRight, t.RotateRight[0]},
      {"ToolButton16", "Change size", TToolGlyph::ChangeSize, t.Changesize1},
  };
  for (const TToolButtonSpec& b : buttons) {
    if (!b.Name) {
      t.ToolBar1->addSeparator();
      continue;
    }
    t.ToolBar1->addWidget(MakeToolButton(t.ToolBar1, b));
  }
}

}  // namespace plumvex::gui
