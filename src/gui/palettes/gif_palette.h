#pragma once
// TForm7: the "GIF settings" palette: colour count (combo box and eight radio
// buttons), dithering, transparency, interlacing, auto-create, create and
// save, and the hidden swatch holding the last transparent colour.
#include "core/platform/color.h"
#include "gui/palettes/palette_base.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace plumvex {

class TColorSelector;

class TForm7 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm7(QWidget* parent = nullptr);

  bool AutoCreate() const override;
  void LoadSettings(const TCompressionSettings& s) override;
  void StoreSettings(TCompressionSettings& s) const override;
  void ReadPipelineSettings(TCompressionSettings& s) const override;

  // The colour of the hidden swatch `Panel11`: the GIF pipeline stores the
  // bottom-left colour of the reduced picture here and hands it to the writer.
  TColor TransparentSwatch() const { return swatch_; }
  void SetTransparentSwatch(TColor colour);

  QFrame* Panel8;
  QLabel* Label5;  // "Colors:"
  QComboBox* ComBox1;
  QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5, *RB6, *RB7, *RB8;
  QCheckBox* CBox3;    // "Use differing"
  QCheckBox* CBox1_1;  // "Make a transparent GIF"
  QCheckBox* CBox4_1;  // "Make an interlaced GIF"
  QCheckBox* CheckBox5;
  QPushButton* Button15;
  QPushButton* Button16;
  QFrame* Panel11;

 private:
  TColorSelector* colors_;
  TColor swatch_ = kBlack;

 protected:
  void ApplyChosenSettings(const TCompressionSettings& chosen) override;
};

}  // namespace plumvex
