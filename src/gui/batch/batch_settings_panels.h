#pragma once
// TBatchSettingsPanels: the batch dialog's own copy of the compression
// settings, held in one panel of controls per output type that carry the
// palettes' control names where they match (the WebP and AVIF panels are
// TBatchWebPanels), each of the four first ending with the type's "Target
// size:" row. The controls keep the
// palettes' rules — linked number box and track bar, combo box and radio
// buttons naming the same count, the PNG lossless and TIF black-and-white
// enabling rules — but schedule nothing.
#include <QObject>

#include "core/batch/batch_job.h"
#include "core/settings/compression_settings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

namespace plumvex {
class TColorSelector;
class TForm5;
class TForm7;
class TForm8;
class TForm9;
class TSpinEdit;
class TWebpPalette;
class TAvifPalette;
class TTargetSizeBox;
}  // namespace plumvex

namespace plumvex::gui {

class TBatchWebPanels;

class TBatchSettingsPanels : public QObject {
  Q_OBJECT
 public:
  // Where the panel of the chosen type stands inside its group.
  static constexpr int kPanelLeft = 80;
  static constexpr int kPanelTop = 72;
  static constexpr int kPanelWidth = 153;

  // Builds the panels, hidden, inside `group`.
  explicit TBatchSettingsPanels(QWidget* group);

  // Moves the panel of `type` to its place and shows it; hides the others.
  void ShowPanel(TOutputFormat type);
  // The panel of `type` (Panel1 JPG .. Panel4 TIF, PanelWebp, PanelAvif).
  QFrame* PanelOf(TOutputFormat type) const;

  // The settings a batch run uses, read from the controls (the auto-create
  // flags keep their defaults: a batch does not use them).
  TCompressionSettings Settings() const;
  // Sets both colour combo boxes to `index` (and the matching radio buttons).
  void SetColorIndexes(int index);
  // "Use global settings": every control takes the value of the palette
  // control it copies, type by type, then the enabling rules are applied.
  void CopyFromPalettes(const TForm5& jpg, const TForm7& gif, const TForm8& png, const TForm9& tif);
  // The same for the WebP and AVIF panels.
  void CopyFromWebPalettes(const TWebpPalette& webp, const TAvifPalette& avif);

  // Enabling rules (the dialog runs them when a type is chosen).
  void CheckBox8Click();   // PNG colour controls usable exactly while lossless is off
  void CheckBox10Click();  // CCITT schemes usable exactly while black-and-white is on

  // JPG
  QFrame* Panel1;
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
  QCheckBox* CBox2;
  QCheckBox* KeepMetadata;  // "Keep metadata", the same setting as on the WebP and AVIF panels
  // GIF
  QFrame* Panel2;
  QLabel* Label5;  // "Colors:"
  QComboBox* ComBox1;
  QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5, *RB6, *RB7, *RB8;
  QFrame* Panel11;  // hidden swatch of the transparent colour
  QCheckBox* CBox3;    // "Use differing"
  QCheckBox* CBox1_1;  // "Make a transparent GIF"
  QCheckBox* CBox4_1;  // "Make an interlaced GIF"
  // PNG
  QFrame* Panel3;
  QLabel* Label7;  // "Colors:"
  QComboBox* ComBox2;
  QRadioButton *RB11, *RB21, *RB31, *RB41, *RB51, *RB61, *RB71, *RB81;
  QCheckBox* CheckBox7;  // "Use differing"
  QCheckBox* CheckBox8;  // "Lossless compression"
  QCheckBox* PngKeepAlpha;  // "Keep transparency", the same setting as on the WebP and AVIF panels
  // TIF
  QFrame* Panel4;
  QLabel* Label10;  // "Compression:"
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
  QCheckBox* CheckBox10;  // "Convert to black&&white"
  QLabel* Label11;        // "Resolution:"
  QLabel* Label12;        // "X:"
  TSpinEdit* SpinEdit1;
  QLabel* Label14;        // "dpi"
  QLabel* Label13;        // "Y:"
  TSpinEdit* SpinEdit2;
  QLabel* Label16;        // "dpi"
  // WEBP and AVIF
  TBatchWebPanels* Web;
  // The "Target size:" row of each panel.
  TTargetSizeBox *TargetJpg, *TargetGif, *TargetPng, *TargetTif;

 private:
  void BuildJpg(QWidget* group);
  void BuildGif(QWidget* group);
  void BuildPng(QWidget* group);
  void BuildTif(QWidget* group);

  TColorSelector* gifColors_;
  TColorSelector* pngColors_;
};

}  // namespace plumvex::gui
