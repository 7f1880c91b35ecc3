#pragma once
// The TIF settings: TTifEditor, black-and-white conversion, five compression
// schemes and the X and Y resolution, on the " TIF settings" palette TForm9
// and on the batch window's TIF panel.
#include <array>

#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace plumvex {

class TSpinEdit;

// The editor of the TIF settings. The black-and-white box has always been
// CheckBox3 on the palette and CheckBox10 on the batch panel.
class TTifEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TTifEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;
  // The CCITT schemes take black-and-white pictures only: their buttons are
  // usable exactly while "Convert to black&&white" is on, and none of them
  // stays selected while it is off.
  void ApplyRules() override;

  QLabel* Label10;  // "Compression:"
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
  QCheckBox* BlackWhite;  // "Convert to black&&white"
  QLabel* Label11;        // "Resolution:"
  QLabel* Label12;        // "X:"
  QLabel* Label13;        // "Y:"
  QLabel* Label14;        // "dpi"
  QLabel* Label16;        // "dpi"
  TSpinEdit* SpinEdit1;
  TSpinEdit* SpinEdit2;

 private:
  std::array<QRadioButton*, 5> Schemes() const;
  // Checks the button of `scheme` when there is one.
  void CheckScheme(int scheme);
};

// TForm9: the " TIF settings" palette.
class TForm9 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* parent = nullptr);

  TTifEditor* Editor;
};

}  // namespace plumvex
