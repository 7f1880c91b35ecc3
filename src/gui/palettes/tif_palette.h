#pragma once
// TForm9: the " TIF settings" palette: black-and-white conversion, five
// compression schemes, X and Y resolution, auto-create, create and save.
#include "gui/palettes/palette_base.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace plumvex {

class TSpinEdit;

class TForm9 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* parent = nullptr);

  bool AutoCreate() const override;
  void LoadSettings(const TCompressionSettings& s) override;
  void StoreSettings(TCompressionSettings& s) const override;
  void ReadPipelineSettings(TCompressionSettings& s) const override;

  QFrame* Panel10;
  QLabel* Label10;  // "Compression:"
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
  QCheckBox* CheckBox3;  // "Convert to black&&white"
  QLabel* Label11;       // "Resolution:"
  QLabel* Label12;       // "X:"
  QLabel* Label13;       // "Y:"
  QLabel* Label14;       // "dpi"
  QLabel* Label16;       // "dpi"
  TSpinEdit* SpinEdit1;
  TSpinEdit* SpinEdit2;
  QCheckBox* CheckBox7;
  QPushButton* Button18;
  QPushButton* Button19;

 private:
  // The CCITT schemes take black-and-white pictures only: their buttons are
  // usable exactly while "Convert to black&&white" is on, and none of them
  // stays selected while it is off.
  void ApplyBlackWhiteRule();
  // TIF_compression 1..5 of the checked scheme button, 0 when none is checked.
  int CheckedScheme() const;

  int startCompression_;  // written back when no scheme button is checked

 protected:
  void ApplyChosenSettings(const TCompressionSettings& chosen) override;
};

}  // namespace plumvex
