#pragma once
// The JPG settings: TJpgEditor, quality and smoothing (each a number box
// linked to a track bar), progressive mode and whether a source's metadata is
// kept, on the "JPG settings" palette TForm5 and on the batch window's JPG panel.
#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace plumvex {

class TSpinEdit;

// The editor of the JPG settings.
class TJpgEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TJpgEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;

  QLabel* Label1;  // "JPG quality:"
  TSpinEdit* SEdit1;
  QLabel* Label2;  // "%"
  QSlider* TBar1;
  QLabel* Label3;  // "low"
  QLabel* Label4;  // "high"
  QLabel* Label6;  // "Smooth factor:"
  TSpinEdit* SEdit2;
  QSlider* TBar2;
  QLabel* Label8;  // "less"
  QLabel* Label9;  // "more"
  QCheckBox* CBox2;  // "Make a progressive JPG"
};

// TForm5: the "JPG settings" palette.
class TForm5 : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  TJpgEditor* Editor;
};

}  // namespace plumvex
