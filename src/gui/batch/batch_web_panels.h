#pragma once
// TBatchWebPanels: the batch dialog's panels of the WebP and AVIF output
// types, with the controls of their palettes (linked number boxes and track
// bars, lossless, chroma, "Keep metadata", "Target size:"), scheduling nothing. They stand in
// the same group and place as the panels of the classic four types.
#include <QObject>
#include <QRect>

#include "core/settings/compression_settings.h"

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

namespace plumvex {
class TAvifPalette;
class TSpinEdit;
class TTargetSizeBox;
class TWebpPalette;
}  // namespace plumvex

namespace plumvex::gui {

class TBatchWebPanels : public QObject {
  Q_OBJECT
 public:
  // Builds both panels, hidden, inside `group`, at `place` (left, top, width, height).
  TBatchWebPanels(QWidget* group, QRect place);

  // The web formats' fields of a batch run's settings, from the controls.
  void StoreSettings(TCompressionSettings& s) const;
  // "Use global settings": each control takes its palette's value.
  void CopyFromPalettes(const TWebpPalette& webp, const TAvifPalette& avif);

  // WEBP
  QFrame* PanelWebp;
  TSpinEdit* WebpQualityEdit;
  QSlider* WebpQualityBar;
  TSpinEdit* WebpEffortEdit;
  QSlider* WebpEffortBar;
  QCheckBox* WebpLosslessCheck;
  QCheckBox* WebpKeepMetadata;
  QCheckBox* WebpKeepAlpha;  // "Keep transparency", one setting on the PNG, WebP and AVIF panels
  TTargetSizeBox* TargetWebp;
  // AVIF
  QFrame* PanelAvif;
  TSpinEdit* AvifQualityEdit;
  QSlider* AvifQualityBar;
  TSpinEdit* AvifSpeedEdit;
  QSlider* AvifSpeedBar;
  QRadioButton* AvifChroma420;
  QRadioButton* AvifChroma444;
  QCheckBox* AvifKeepMetadata;
  QCheckBox* AvifKeepAlpha;
  TTargetSizeBox* TargetAvif;

 private:
  void BuildWebp(QWidget* group, QRect place);
  void BuildAvif(QWidget* group, QRect place);
};

}  // namespace plumvex::gui
