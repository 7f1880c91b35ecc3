#pragma once
// The JXL settings: TJxlEditor, quality and effort (each a number box linked
// to a track bar), lossless mode, the lossless recompression of an unedited
// JPEG source, whether a source's metadata and transparency are kept, and
// the size limit, on the "JXL settings" palette TJxlPalette and on the batch
// window's JXL panel.
#include "gui/palettes/palette_base.h"
#include "gui/palettes/settings_editor.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace plumvex {

class TSpinEdit;

// The editor of the JXL settings. On the batch panel the boxes and bars
// carry a "Jxl" prefix (JxlQualityEdit ...), like the other web formats'.
class TJxlEditor : public TSettingsEditor {
  Q_OBJECT
 public:
  TJxlEditor(QWidget* area, TEditorPlace place);

  void ShowChosen(const TCompressionSettings& chosen) override;

  QLabel* QualityLabel;      // "JXL quality:"
  TSpinEdit* QualityEdit;
  QSlider* QualityBar;
  QLabel* QualityLowLabel;   // "low"
  QLabel* QualityHighLabel;  // "high"
  QLabel* EffortLabel;       // "Effort:"
  TSpinEdit* EffortEdit;
  QSlider* EffortBar;
  QLabel* EffortFastLabel;   // "faster"
  QLabel* EffortSmallLabel;  // "smaller"
  QCheckBox* LosslessCheck;      // "Lossless"
  QCheckBox* LosslessJpegCheck;  // "Lossless JPEG recompression"
};

// TJxlPalette: the "JXL settings" palette.
class TJxlPalette : public TSettingsPalette {
  Q_OBJECT
 public:
  explicit TJxlPalette(QWidget* parent = nullptr);

  TJxlEditor* Editor;
};

}  // namespace plumvex
