#pragma once
// TForm5: the "JPG settings" palette: quality and smoothing (each a number box
// linked to a track bar), progressive mode, whether a source's metadata is
// kept, auto-create, create and save.
#include "gui/palettes/palette_base.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

namespace plumvex {

class TSpinEdit;

class TForm5 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  bool AutoCreate() const override;
  void LoadSettings(const TCompressionSettings& s) override;
  void StoreSettings(TCompressionSettings& s) const override;
  void ReadPipelineSettings(TCompressionSettings& s) const override;

  QFrame* Panel7;
  QLabel* Label1;  // "JPG quality:"
  QLabel* Label2;  // "%"
  TSpinEdit* SEdit1;
  QSlider* TBar1;
  QLabel* Label3;  // "low"
  QLabel* Label4;  // "high"
  QLabel* Label6;  // "Smooth factor:"
  TSpinEdit* SEdit2;
  QSlider* TBar2;
  QLabel* Label8;  // "less"
  QLabel* Label9;  // "more"
  QCheckBox* CBox2;
  QCheckBox* KeepMetadata;  // "Keep metadata"
  QCheckBox* CheckBox4;
  QPushButton* Button13;
  QPushButton* Button12;

 protected:
  void ApplyChosenSettings(const TCompressionSettings& chosen) override;
};

}  // namespace plumvex
