#pragma once
// TForm8: the "PNG settings" palette: lossless mode, or a colour count
// (combo box and eight radio buttons) with dithering; keeping transparency in
// lossless mode; auto-create, create and save.
#include "gui/palettes/palette_base.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace plumvex {

class TColorSelector;

class TForm8 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm8(QWidget* parent = nullptr);

  bool AutoCreate() const override;
  void LoadSettings(const TCompressionSettings& s) override;
  void StoreSettings(TCompressionSettings& s) const override;
  void ReadPipelineSettings(TCompressionSettings& s) const override;

  QFrame* Panel9;
  QLabel* Label7;  // "Colors:"
  QComboBox* ComBox2;
  QRadioButton *RB11, *RB21, *RB31, *RB41, *RB51, *RB61, *RB71, *RB81;
  QCheckBox* CheckBox1;  // "Use differing"
  QCheckBox* CheckBox2;  // "Lossless compression"
  QCheckBox* KeepAlpha;  // "Keep transparency", the same setting on the WEBP and AVIF palettes
  QCheckBox* CheckBox6;
  QPushButton* Button14;
  QPushButton* Button17;

 private:
  // The colour controls are for reduced PNGs only: usable exactly while
  // lossless is off; their values stay as they are either way.
  void ApplyLosslessRule();

  TColorSelector* colors_;

 protected:
  void ApplyChosenSettings(const TCompressionSettings& chosen) override;
};

}  // namespace plumvex
