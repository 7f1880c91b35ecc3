#include "gui/batch/batch_settings_panels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <array>

#include "gui/batch/batch_controls.h"
#include "gui/batch/batch_web_panels.h"
#include "gui/palettes/color_selector.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/palette_base.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/tif_palette.h"
#include "gui/palettes/track_bar.h"

namespace plumvex::gui {
namespace {

constexpr int kPanelHeight = 228;
constexpr int kTargetTop = 203;  // the "Target size:" row, the same in every panel

TTargetSizeBox* MakeTargetRow(QFrame* panel) {
  auto* row = new TTargetSizeBox(TBatchSettingsPanels::kPanelWidth - 14, panel);
  row->move(8, kTargetTop);
  return row;
}

QFrame* MakePanel(QWidget* group, const char* name) {
  auto* panel = Make<QFrame>(group, name, {TBatchSettingsPanels::kPanelLeft, TBatchSettingsPanels::kPanelTop,
                                           TBatchSettingsPanels::kPanelWidth, kPanelHeight});
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  // Captions like "Make a progressive JPG" must fit the narrow panel, as on the palettes.
  QFont small = panel->font();
  small.setPointSize(8);
  small.setStretch(QFont::Condensed);
  panel->setFont(small);
  panel->hide();
  return panel;
}

// Where the system has no condensed face, a caption that would be cut off
// gets a smaller font instead, down to a still readable size.
void FitCaptions(QFrame* panel) {
  constexpr double kSmallestPointSize = 6.0;
  for (QWidget* w : panel->findChildren<QWidget*>()) {
    if (!(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
    QFont f = w->font();
    while (w->sizeHint().width() > w->width() && f.pointSizeF() - 0.5 >= kSmallestPointSize) {
      f.setPointSizeF(f.pointSizeF() - 0.5);
      w->setFont(f);
    }
  }
}

// The colour count buttons: 2..16 in the left column, 32..256 in the right.
QRect ColorButtonAt(int index) { return {index < 4 ? 14 : 80, 36 + 18 * (index % 4), 60, 17}; }

// The checked one of the colour buttons, else the combo box, else the default.
int ColorIndexOf(const TColorSelector& colors, int fallback) {
  if (colors.CheckedIndex() >= 0) return colors.CheckedIndex();
  if (colors.ComboIndex() >= 0) return colors.ComboIndex();
  return fallback;
}

}  // namespace

TBatchSettingsPanels::TBatchSettingsPanels(QWidget* group) : QObject(group) {
  BuildJpg(group);
  BuildGif(group);
  BuildPng(group);
  BuildTif(group);
  Web = new TBatchWebPanels(group, {kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight});
  // One setting, shown on the JPG, WEBP and AVIF panels.
  connect(KeepMetadata, &QCheckBox::toggled, Web->WebpKeepMetadata, &QCheckBox::setChecked);
  connect(Web->WebpKeepMetadata, &QCheckBox::toggled, KeepMetadata, &QCheckBox::setChecked);
  // So is "Keep transparency" on the PNG, WEBP and AVIF panels.
  connect(PngKeepAlpha, &QCheckBox::toggled, Web->WebpKeepAlpha, &QCheckBox::setChecked);
  connect(Web->WebpKeepAlpha, &QCheckBox::toggled, PngKeepAlpha, &QCheckBox::setChecked);
  for (QFrame* panel : {Panel1, Panel2, Panel3, Panel4, Web->PanelWebp, Web->PanelAvif}) FitCaptions(panel);
}

void TBatchSettingsPanels::BuildJpg(QWidget* group) {
  const TIntField& quality = IntFieldOf(&TCompressionSettings::JPG_quality);
  const TIntField& smooth = IntFieldOf(&TCompressionSettings::JPG_smooth);
  Panel1 = MakePanel(group, "Panel1");
  Label1 = Make<QLabel>(Panel1, "Label1", {8, 10, 76, 16}, QStringLiteral("JPG quality:"));
  SEdit1 = Make<TSpinEdit>(Panel1, "SEdit1", {86, 7, 46, 21}, quality.Min, quality.Max, quality.Default);
  Label2 = Make<QLabel>(Panel1, "Label2", {136, 10, 12, 16}, QStringLiteral("%"));
  TBar1 = Make<QSlider>(Panel1, "TBar1", {6, 32, 141, 26}, Qt::Horizontal);
  SetUpTrackBar(TBar1, quality.Default);
  Label3 = Make<QLabel>(Panel1, "Label3", {10, 58, 40, 14}, QStringLiteral("low"));
  Label4 = Make<QLabel>(Panel1, "Label4", {103, 58, 40, 14}, QStringLiteral("high"));
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label6 = Make<QLabel>(Panel1, "Label6", {8, 84, 86, 16}, QStringLiteral("Smooth factor:"));
  SEdit2 = Make<TSpinEdit>(Panel1, "SEdit2", {96, 81, 46, 21}, smooth.Min, smooth.Max, smooth.Default);
  TBar2 = Make<QSlider>(Panel1, "TBar2", {6, 106, 141, 26}, Qt::Horizontal);
  SetUpTrackBar(TBar2, smooth.Default);
  Label8 = Make<QLabel>(Panel1, "Label8", {10, 132, 40, 14}, QStringLiteral("less"));
  Label9 = Make<QLabel>(Panel1, "Label9", {103, 132, 40, 14}, QStringLiteral("more"));
  Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  CBox2 = Make<QCheckBox>(Panel1, "CBox2", {8, 160, 141, 18}, QStringLiteral("Make a progressive JPG"));
  CBox2->setChecked(BoolDefaultOf(&TCompressionSettings::Progressive_JPG));
  KeepMetadata = Make<QCheckBox>(Panel1, "KeepMetadata", {8, 182, 141, 18}, QStringLiteral("Keep metadata"));
  KeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  // The batch keeps the pairs equal and schedules nothing.
  LinkSpinAndTrackBar(SEdit1, TBar1, [] {});
  LinkSpinAndTrackBar(SEdit2, TBar2, [] {});
  TargetJpg = MakeTargetRow(Panel1);
}

void TBatchSettingsPanels::BuildGif(QWidget* group) {
  Panel2 = MakePanel(group, "Panel2");
  Label5 = Make<QLabel>(Panel2, "Label5", {8, 10, 42, 16}, QStringLiteral("Colors:"));
  ComBox1 = Make<QComboBox>(Panel2, "ComBox1", {52, 7, 93, 21});
  const char* names[] = {"RB1", "RB2", "RB3", "RB4", "RB5", "RB6", "RB7", "RB8"};
  std::array<QRadioButton*, TColorSelector::kCount> radios{};
  for (int i = 0; i < TColorSelector::kCount; ++i)
    radios[i] = Make<QRadioButton>(Panel2, names[i], ColorButtonAt(i), QString::number(ColorCountOfIndex(i)));
  RB1 = radios[0], RB2 = radios[1], RB3 = radios[2], RB4 = radios[3];
  RB5 = radios[4], RB6 = radios[5], RB7 = radios[6], RB8 = radios[7];
  gifColors_ = new TColorSelector(ComBox1, radios, IntFieldOf(&TCompressionSettings::GIF_colors).Default, this);
  Panel11 = Make<QFrame>(Panel2, "Panel11", {128, 40, 17, 17});
  Panel11->hide();
  CBox3 = Make<QCheckBox>(Panel2, "CBox3", {8, 116, 141, 18}, QStringLiteral("Use differing"));
  CBox3->setChecked(BoolDefaultOf(&TCompressionSettings::GIF_differing));
  CBox1_1 = Make<QCheckBox>(Panel2, "CBox1_1", {8, 138, 141, 18}, QStringLiteral("Make a transparent GIF"));
  CBox1_1->setChecked(BoolDefaultOf(&TCompressionSettings::Transparent_GIF));
  CBox4_1 = Make<QCheckBox>(Panel2, "CBox4_1", {8, 160, 141, 18}, QStringLiteral("Make an interlaced GIF"));
  CBox4_1->setChecked(BoolDefaultOf(&TCompressionSettings::Interlaced_GIF));
  TargetGif = MakeTargetRow(Panel2);
}

void TBatchSettingsPanels::BuildPng(QWidget* group) {
  Panel3 = MakePanel(group, "Panel3");
  Label7 = Make<QLabel>(Panel3, "Label7", {8, 10, 42, 16}, QStringLiteral("Colors:"));
  ComBox2 = Make<QComboBox>(Panel3, "ComBox2", {52, 7, 93, 21});
  const char* names[] = {"RB11", "RB21", "RB31", "RB41", "RB51", "RB61", "RB71", "RB81"};
  std::array<QRadioButton*, TColorSelector::kCount> radios{};
  for (int i = 0; i < TColorSelector::kCount; ++i)
    radios[i] = Make<QRadioButton>(Panel3, names[i], ColorButtonAt(i), QString::number(ColorCountOfIndex(i)));
  RB11 = radios[0], RB21 = radios[1], RB31 = radios[2], RB41 = radios[3];
  RB51 = radios[4], RB61 = radios[5], RB71 = radios[6], RB81 = radios[7];
  pngColors_ = new TColorSelector(ComBox2, radios, IntFieldOf(&TCompressionSettings::PNG_colors).Default, this);
  CheckBox7 = Make<QCheckBox>(Panel3, "CheckBox7", {8, 116, 141, 18}, QStringLiteral("Use differing"));
  CheckBox7->setChecked(BoolDefaultOf(&TCompressionSettings::PNG_differing));
  CheckBox8 = Make<QCheckBox>(Panel3, "CheckBox8", {8, 138, 141, 18}, QStringLiteral("Lossless compression"));
  CheckBox8->setChecked(BoolDefaultOf(&TCompressionSettings::Losless_PNG));
  PngKeepAlpha = Make<QCheckBox>(Panel3, "PngKeepAlpha", {8, 160, 141, 18}, QStringLiteral("Keep transparency"));
  PngKeepAlpha->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_alpha));
  TargetPng = MakeTargetRow(Panel3);
  connect(CheckBox8, &QCheckBox::clicked, this, &TBatchSettingsPanels::CheckBox8Click);
  CheckBox8Click();
}

void TBatchSettingsPanels::BuildTif(QWidget* group) {
  const TIntField& xdpi = IntFieldOf(&TCompressionSettings::TIF_xdpi);
  const TIntField& ydpi = IntFieldOf(&TCompressionSettings::TIF_ydpi);
  Panel4 = MakePanel(group, "Panel4");
  // Rows a little tighter than the palette's, so that the target row fits below.
  Label10 = Make<QLabel>(Panel4, "Label10", {8, 8, 120, 16}, QStringLiteral("Compression:"));
  RadioButton1 = Make<QRadioButton>(Panel4, "RadioButton1", {14, 26, 135, 17}, QStringLiteral("No compression"));
  RadioButton2 = Make<QRadioButton>(Panel4, "RadioButton2", {14, 43, 135, 17}, QStringLiteral("PackBits (RLE)"));
  RadioButton3 = Make<QRadioButton>(Panel4, "RadioButton3", {14, 60, 135, 17}, QStringLiteral("CCITT Group 3, 1D"));
  RadioButton4 = Make<QRadioButton>(Panel4, "RadioButton4", {14, 77, 135, 17}, QStringLiteral("CCITT Group 3, 2D"));
  RadioButton5 = Make<QRadioButton>(Panel4, "RadioButton5", {14, 94, 135, 17}, QStringLiteral("CCITT Group 4, 2D"));
  QRadioButton* schemes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  schemes[IntFieldOf(&TCompressionSettings::TIF_compression).Default - tcNone]->setChecked(true);
  // The doubled ampersand shows one ampersand (a single one would mark a mnemonic).
  CheckBox10 = Make<QCheckBox>(Panel4, "CheckBox10", {8, 114, 141, 18}, QStringLiteral("Convert to black&&white"));
  CheckBox10->setChecked(BoolDefaultOf(&TCompressionSettings::TIF_bw));
  Label11 = Make<QLabel>(Panel4, "Label11", {8, 136, 120, 16}, QStringLiteral("Resolution:"));
  Label12 = Make<QLabel>(Panel4, "Label12", {16, 157, 14, 16}, QStringLiteral("X:"));
  SpinEdit1 = Make<TSpinEdit>(Panel4, "SpinEdit1", {32, 154, 70, 21}, xdpi.Min, xdpi.Max, xdpi.Default);
  Label14 = Make<QLabel>(Panel4, "Label14", {108, 157, 30, 16}, QStringLiteral("dpi"));
  Label13 = Make<QLabel>(Panel4, "Label13", {16, 181, 14, 16}, QStringLiteral("Y:"));
  SpinEdit2 = Make<TSpinEdit>(Panel4, "SpinEdit2", {32, 178, 70, 21}, ydpi.Min, ydpi.Max, ydpi.Default);
  Label16 = Make<QLabel>(Panel4, "Label16", {108, 181, 30, 16}, QStringLiteral("dpi"));
  TargetTif = MakeTargetRow(Panel4);
  connect(CheckBox10, &QCheckBox::clicked, this, &TBatchSettingsPanels::CheckBox10Click);
  CheckBox10Click();
}

QFrame* TBatchSettingsPanels::PanelOf(TOutputFormat type) const {
  switch (type) {
    case TOutputFormat::JPG: return Panel1;
    case TOutputFormat::GIF: return Panel2;
    case TOutputFormat::PNG: return Panel3;
    case TOutputFormat::TIF: return Panel4;
    case TOutputFormat::WEBP: return Web->PanelWebp;
    case TOutputFormat::AVIF: return Web->PanelAvif;
  }
  return Panel1;
}

void TBatchSettingsPanels::ShowPanel(TOutputFormat type) {
  QFrame* chosen = PanelOf(type);
  chosen->move(kPanelLeft, kPanelTop);
  for (TOutputFormat other : kOutputFormats)
    if (PanelOf(other) != chosen) PanelOf(other)->hide();
  chosen->show();
}

void TBatchSettingsPanels::CheckBox8Click() {
  const bool reduced = !CheckBox8->isChecked();
  Label7->setEnabled(reduced);
  CheckBox7->setEnabled(reduced);
  pngColors_->SetEnabled(reduced);
  PngKeepAlpha->setEnabled(!reduced);
}

void TBatchSettingsPanels::CheckBox10Click() {
  const bool bw = CheckBox10->isChecked();
  for (QRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->setEnabled(bw);
  if (!bw && (RadioButton3->isChecked() || RadioButton4->isChecked() || RadioButton5->isChecked()))
    RadioButton1->setChecked(true);
}

void TBatchSettingsPanels::SetColorIndexes(int index) {
  ComBox1->setCurrentIndex(index);
  ComBox2->setCurrentIndex(index);
}

TCompressionSettings TBatchSettingsPanels::Settings() const {
  TCompressionSettings s;
  s.JPG_quality = SEdit1->Value();
  s.JPG_smooth = SEdit2->Value();
  s.Progressive_JPG = CBox2->isChecked();
  s.GIF_colors = ColorIndexOf(*gifColors_, s.GIF_colors);
  s.GIF_differing = CBox3->isChecked();
  s.Transparent_GIF = CBox1_1->isChecked();
  s.Interlaced_GIF = CBox4_1->isChecked();
  s.PNG_colors = ColorIndexOf(*pngColors_, s.PNG_colors);
  s.PNG_differing = CheckBox7->isChecked();
  s.Losless_PNG = CheckBox8->isChecked();
  const QRadioButton* schemes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  for (int i = 0; i < 5; ++i)
    if (schemes[i]->isChecked()) s.TIF_compression = tcNone + i;
  s.TIF_bw = CheckBox10->isChecked();
  s.TIF_xdpi = SpinEdit1->Value();
  s.TIF_ydpi = SpinEdit2->Value();
  Web->StoreSettings(s);
  s.Keep_metadata = KeepMetadata->isChecked();
  s.Keep_alpha = PngKeepAlpha->isChecked();
  s.Targets.JPG = TargetJpg->Value();
  s.Targets.GIF = TargetGif->Value();
  s.Targets.PNG = TargetPng->Value();
  s.Targets.TIF = TargetTif->Value();
  return s;
}

void TBatchSettingsPanels::CopyFromPalettes(const TForm5& jpg, const TForm7& gif, const TForm8& png,
                                            const TForm9& tif) {
  // Control by control, in the order the palettes are listed; each linked pair
  // settles on its own, so a track bar the palette left at 0 next to a box
  // reading 1 arrives the same way.
  SEdit1->SetValue(jpg.SEdit1->Value());
  TBar1->setValue(jpg.TBar1->value());
  SEdit2->SetValue(jpg.SEdit2->Value());
  TBar2->setValue(jpg.TBar2->value());
  CBox2->setChecked(jpg.CBox2->isChecked());
  KeepMetadata->setChecked(jpg.KeepMetadata->isChecked());
  TargetJpg->SetValue(jpg.TargetSize->Value());

  // An index outside the items leaves the combo box empty and the radio buttons as they are.
  ComBox1->setCurrentIndex(gif.ComBox1->currentIndex());
  CBox3->setChecked(gif.CBox3->isChecked());
  CBox1_1->setChecked(gif.CBox1_1->isChecked());
  CBox4_1->setChecked(gif.CBox4_1->isChecked());
  TargetGif->SetValue(gif.TargetSize->Value());

  ComBox2->setCurrentIndex(png.ComBox2->currentIndex());
  CheckBox7->setChecked(png.CheckBox1->isChecked());
  CheckBox8->setChecked(png.CheckBox2->isChecked());
  PngKeepAlpha->setChecked(png.KeepAlpha->isChecked());
  TargetPng->SetValue(png.TargetSize->Value());
  CheckBox8Click();

  const QRadioButton* from[] = {tif.RadioButton1, tif.RadioButton2, tif.RadioButton3, tif.RadioButton4,
                                tif.RadioButton5};
  QRadioButton* to[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  // A checked radio button cannot be unchecked on its own; checking the
  // palette's scheme unchecks the others.
  for (int i = 0; i < 5; ++i)
    if (from[i]->isChecked()) to[i]->setChecked(true);
  CheckBox10->setChecked(tif.CheckBox3->isChecked());
  SpinEdit1->SetValue(tif.SpinEdit1->Value());
  SpinEdit2->SetValue(tif.SpinEdit2->Value());
  TargetTif->SetValue(tif.TargetSize->Value());
  CheckBox10Click();
}

void TBatchSettingsPanels::CopyFromWebPalettes(const TWebpPalette& webp, const TAvifPalette& avif) {
  Web->CopyFromPalettes(webp, avif);
}

}  // namespace plumvex::gui
