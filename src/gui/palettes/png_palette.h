#pragma once
// The PNG settings: TPngEditor, lossless mode, or a colour count (combo box
// and eight radio buttons) with dithering, and keeping transparency and the
// smallest file (Zopfli) in lossless mode, on the "PNG settings" palette
// TForm8 and on the batch window's PNG panel.
#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace plumvex {

class TColorSelector;

// The editor of the PNG settings. The palette and the batch panel have
// always named the check boxes differently (CheckBox1, CheckBox2, KeepAlpha,
// Smallest on the palette; CheckBox7, CheckBox8, PngKeepAlpha, PngSmallest on
// the batch panel).
class TPngEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TPngEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;
  // The colour controls are for reduced PNGs only: usable exactly while
  // lossless is off, and "Keep transparency" and "Smallest (slow)" exactly
  // while it is on; their values stay as they are either way.
  void ApplyRules() override;

  QLabel* Label7;  // "Colors:"
  QComboBox* ComBox2;
  QRadioButton *RB11, *RB21, *RB31, *RB41, *RB51, *RB61, *RB71, *RB81;
  QCheckBox* Differing;  // "Use differing"
  QCheckBox* Lossless;   // "Lossless compression"
  QCheckBox* Smallest;   // "Smallest (slow)"

 private:
  TColorSelector* colors_;
};

// TForm8: the "PNG settings" palette.
class TForm8 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm8(QWidget* parent = nullptr);

  TPngEditor* Editor;
};

}  // namespace plumvex
