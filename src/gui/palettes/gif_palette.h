#pragma once
// The GIF settings: TGifEditor, colour count (combo box and eight radio
// buttons), dithering, transparency and interlacing, on the "GIF settings"
// palette TForm7 and on the batch window's GIF panel.
#include "core/platform/color.h"
#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;

namespace plumvex {

class TColorSelector;

// The editor of the GIF settings.
class TGifEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TGifEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;

  QLabel* Label5;  // "Colors:"
  QComboBox* ComBox1;
  QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5, *RB6, *RB7, *RB8;
  QCheckBox* CBox3;    // "Use differing"
  QCheckBox* CBox1_1;  // "Make a transparent GIF"
  QCheckBox* CBox4_1;  // "Make an interlaced GIF"

 private:
  TColorSelector* colors_;
};

// TForm7: the "GIF settings" palette, with the hidden swatch holding the last
// transparent colour.
class TForm7 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm7(QWidget* parent = nullptr);

  // The colour of the hidden swatch `Panel11`: the GIF pipeline stores the
  // bottom-left colour of the reduced picture here and hands it to the writer.
  TColor TransparentSwatch() const { return swatch_; }
  void SetTransparentSwatch(TColor colour);

  TGifEditor* Editor;
  QFrame* Panel11;

 private:
  TColor swatch_ = kBlack;
};

}  // namespace plumvex
