/*
 * Builds the GIF editor and hosts it on the GIF palette. The editor's controls are a colour row,
 * three check boxes each tied to a TCompressionSettings flag, and a size-limit row. In the colour
 * row, the combo box and the eight radio buttons are kept on the same count by a TColorSelector.
 * ShowChosen pushes a searched colour count back through that selector. The palette adds its own
 * rows under the editor and keeps a hidden frame whose background shows the stored transparent
 * colour.
 */
#include "gui/palettes/gif_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "gui/palettes/color_selector.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TGifEditor::TGifEditor(QWidget* area, TEditorPlace place) : TSettingsEditor(TOutputFormat::GIF, area, place) {
  // The radio names are listed in index order, so RB1 is index 0 (2 colours) and RB8 is index 7
  // (256 colours), the indexes TColorSelector uses.
  const TColourRow colours = MakeColourRow("Label5", "ComBox1", {"RB1", "RB2", "RB3", "RB4", "RB5", "RB6", "RB7", "RB8"},
                                           &TCompressionSettings::GIF_colors);
  Label5 = colours.Label;
  ComBox1 = colours.Combo;
  RB1 = colours.Radios[0], RB2 = colours.Radios[1], RB3 = colours.Radios[2], RB4 = colours.Radios[3];
  RB5 = colours.Radios[4], RB6 = colours.Radios[5], RB7 = colours.Radios[6], RB8 = colours.Radios[7];
  colors_ = colours.Selector;

  const int width = At(138, 141);
  CBox3 = MakeCheck("CBox3", {8, At(126, 116), width, 18}, UiText("Palette", "Use differing"),
                    &TCompressionSettings::GIF_differing, true);
  CBox1_1 = MakeCheck("CBox1_1", {8, At(146, 138), width, 18}, UiText("Palette", "Make a transparent GIF"),
                      &TCompressionSettings::Transparent_GIF, true);
  CBox4_1 = MakeCheck("CBox4_1", {8, At(166, 160), width, 18}, UiText("Palette", "Make an interlaced GIF"),
                      &TCompressionSettings::Interlaced_GIF, true);
  MakeTargetSize(190);
}

void TGifEditor::ShowChosen(const TCompressionSettings& chosen) {
  // Going through LoadIndex moves the combo box and the radio buttons together; a negative stored
  // count falls back to the GIF_colors default.
  colors_->LoadIndex(chosen.GIF_colors, IntFieldOf(&TCompressionSettings::GIF_colors).Default);
}

TForm7::TForm7(QWidget* parent)
    : TSettingsPalette(TOutputFormat::GIF, QSize(150, 328), QStringLiteral("Panel8"), {"ImageEnView3", "TabSheet3"},
                       parent) {
  setObjectName(QStringLiteral("Form7"));
  Editor = new TGifEditor(Body(), TEditorPlace::Palette);
  // The palette rows sit at y 222, 262 and 292 of the 328-pixel-high window; the swatch below
  // shares the auto-create row's top at x 120.
  Attach(Editor, {"CheckBox5", 222, "Button15", 262, "Button16", 292});
  Panel11 = new QFrame(Body());
  Panel11->setObjectName(QStringLiteral("Panel11"));
  Panel11->setGeometry(120, 222, 17, 17);
  Panel11->setAutoFillBackground(true);
  // The frame is hidden: it only carries the colour in its Window role.
  Panel11->hide();
  // Paints the frame with swatch_'s initial black, so the frame and the stored colour agree from
  // the start.
  SetTransparentSwatch(swatch_);
}

void TForm7::SetTransparentSwatch(TColor colour) {
  swatch_ = colour;
  QPalette p = Panel11->palette();
  // autoFillBackground paints the Window role, so the red, green and blue channels taken from
  // TColor become the frame's colour.
  p.setColor(QPalette::Window, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  Panel11->setPalette(p);
}

}  // namespace plumvex
