/*
 * Builds the WebP and AVIF panels from individual controls, taking their defaults from the
 * TCompressionSettings field descriptions. Values move between the controls, a settings struct and
 * the two palettes. Each panel has two linked number-box and track-bar pairs, a row of checks or
 * chroma radios, and a "Target size:" row at a fixed height. "Keep metadata" and "Keep
 * transparency" exist once on each panel, but signal pairs mirror them, so StoreSettings reads
 * only the WebP copies. No control schedules anything: each linked pair gets an empty callback.
 */
#include "gui/batch/batch_web_panels.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "gui/batch/batch_controls.h"
#include "gui/palettes/avif_palette.h"
#include "gui/palettes/palette_base.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"
#include "gui/palettes/webp_palette.h"

namespace plumvex::gui {
namespace {

// Same raised frame and small condensed font as the other format panels, so all of them look
// alike. The panel stays hidden until the dialog shows it.
QFrame* MakePanel(QWidget* group, const char* name, QRect place) {
  auto* panel = Make<QFrame>(group, name, place);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  QFont small = panel->font();
  small.setPointSize(8);
  small.setStretch(QFont::Condensed);
  panel->setFont(small);
  panel->hide();
  return panel;
}

constexpr int kTargetTop = 203;  // the "Target size:" row, where the classic panels have it

TTargetSizeBox* MakeTargetRow(QFrame* panel, QRect place) {
  // The row starts 8 from the panel's left and is 14 narrower than the panel, leaving 6 on the
  // right. For a place 153 wide, the row is 139 wide and spans 8 to 147.
  auto* row = new TTargetSizeBox(place.width() - 14, panel);
  row->move(8, kTargetTop);
  return row;
}

// A number box over a track bar of the field's range, linked, scheduling nothing.
void MakeLinkedPair(QFrame* panel, const char* caption, const TIntField& field, int top,
                    const char* boxName, const char* barName, const char* lowText, const char* highText,
                    TSpinEdit*& box, QSlider*& bar) {
  // Each pair takes about 65 pixels below `top`: caption and box, then the bar at +25, then the
  // end labels at +51.
  Make<QLabel>(panel, "", {8, top + 3, 76, 16}, QString::fromLatin1(caption));
  box = Make<TSpinEdit>(panel, boxName, {96, top, 46, 21}, field.Min, field.Max, field.Default);
  bar = Make<QSlider>(panel, barName, {6, top + 25, 141, 26}, Qt::Horizontal);
  SetUpTrackBar(bar, field.Default);
  // A narrow range gets the field's own range on the bar, with one step and one tick per value; a
  // field from 0 to 9, for example, gets ten positions. Wider ranges keep the setup from
  // SetUpTrackBar.
  if (field.Max - field.Min < 100) {
    bar->setRange(field.Min, field.Max);
    bar->setPageStep(1);
    bar->setTickInterval(1);
    // Set again after setRange, because setRange clamps the bar's current value into the new
    // range.
    bar->setValue(field.Default);
  }
  Make<QLabel>(panel, "", {10, top + 51, 50, 14}, QString::fromLatin1(lowText));
  auto* high = Make<QLabel>(panel, "", {93, top + 51, 50, 14}, QString::fromLatin1(highText));
  high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The empty callback keeps the box and bar equal while nothing else reacts to a change.
  LinkSpinAndTrackBar(box, bar, [] {});
}

}  // namespace

TBatchWebPanels::TBatchWebPanels(QWidget* group, QRect place) : QObject(group) {
  BuildWebp(group, place);
  BuildAvif(group, place);
  // One setting, shown on both panels.
  connect(WebpKeepMetadata, &QCheckBox::toggled, AvifKeepMetadata, &QCheckBox::setChecked);
  connect(AvifKeepMetadata, &QCheckBox::toggled, WebpKeepMetadata, &QCheckBox::setChecked);
  connect(WebpKeepAlpha, &QCheckBox::toggled, AvifKeepAlpha, &QCheckBox::setChecked);
  connect(AvifKeepAlpha, &QCheckBox::toggled, WebpKeepAlpha, &QCheckBox::setChecked);
}

void TBatchWebPanels::BuildWebp(QWidget* group, QRect place) {
  PanelWebp = MakePanel(group, "PanelWebp", place);
  // The quality pair starts at 7 and ends near 72. The effort pair starts at 81, leaving a gap
  // between them.
  MakeLinkedPair(PanelWebp, "WEBP quality:", IntFieldOf(&TCompressionSettings::WEBP_quality), 7,
                 "WebpQualityEdit", "WebpQualityBar", "low", "high", WebpQualityEdit, WebpQualityBar);
  MakeLinkedPair(PanelWebp, "Effort:", IntFieldOf(&TCompressionSettings::WEBP_effort), 81,
                 "WebpEffortEdit", "WebpEffortBar", "faster", "smaller", WebpEffortEdit, WebpEffortBar);
  // Three check rows a little tighter than elsewhere, so that the target row fits below.
  WebpLosslessCheck =
      Make<QCheckBox>(PanelWebp, "WebpLosslessCheck", {8, 148, 141, 18}, QStringLiteral("Lossless compression"));
  // Each check starts from its field's default value, like the palettes.
  WebpLosslessCheck->setChecked(BoolDefaultOf(&TCompressionSettings::WEBP_lossless));
  WebpKeepMetadata =
      Make<QCheckBox>(PanelWebp, "WebpKeepMetadata", {8, 166, 141, 18}, QStringLiteral("Keep metadata"));
  WebpKeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  WebpKeepAlpha =
      Make<QCheckBox>(PanelWebp, "WebpKeepAlpha", {8, 184, 141, 18}, QStringLiteral("Keep transparency"));
  WebpKeepAlpha->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_alpha));
  // The three checks sit at 148, 166 and 184, 18 apart. The last one ends at 202, just above the
  // target row at 203.
  TargetWebp = MakeTargetRow(PanelWebp, place);
}

void TBatchWebPanels::BuildAvif(QWidget* group, QRect place) {
  PanelAvif = MakePanel(group, "PanelAvif", place);
  MakeLinkedPair(PanelAvif, "AVIF quality:", IntFieldOf(&TCompressionSettings::AVIF_quality), 7,
                 "AvifQualityEdit", "AvifQualityBar", "low", "high", AvifQualityEdit, AvifQualityBar);
  MakeLinkedPair(PanelAvif, "Speed:", IntFieldOf(&TCompressionSettings::AVIF_speed), 81, "AvifSpeedEdit",
                 "AvifSpeedBar", "slower", "faster", AvifSpeedEdit, AvifSpeedBar);
  Make<QLabel>(PanelAvif, "", {8, 149, 46, 16}, QStringLiteral("Chroma:"));
  AvifChroma420 = Make<QRadioButton>(PanelAvif, "AvifChroma420", {56, 148, 46, 18}, QStringLiteral("4:2:0"));
  AvifChroma444 = Make<QRadioButton>(PanelAvif, "AvifChroma444", {102, 148, 48, 18}, QStringLiteral("4:4:4"));
  // Only a default equal to acChroma444 selects 4:4:4. Any other default selects 4:2:0.
  const bool full = IntFieldOf(&TCompressionSettings::AVIF_chroma).Default == acChroma444;
  (full ? AvifChroma444 : AvifChroma420)->setChecked(true);
  AvifKeepMetadata =
      Make<QCheckBox>(PanelAvif, "AvifKeepMetadata", {8, 166, 141, 18}, QStringLiteral("Keep metadata"));
  AvifKeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  AvifKeepAlpha =
      Make<QCheckBox>(PanelAvif, "AvifKeepAlpha", {8, 184, 141, 18}, QStringLiteral("Keep transparency"));
  AvifKeepAlpha->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_alpha));
  TargetAvif = MakeTargetRow(PanelAvif, place);
}

void TBatchWebPanels::StoreSettings(TCompressionSettings& s) const {
  s.WEBP_quality = WebpQualityEdit->Value();
  s.WEBP_effort = WebpEffortEdit->Value();
  s.WEBP_lossless = WebpLosslessCheck->isChecked();
  s.AVIF_quality = AvifQualityEdit->Value();
  s.AVIF_speed = AvifSpeedEdit->Value();
  // The two radios are exclusive, so an unchecked 4:4:4 is stored as 4:2:0.
  s.AVIF_chroma = AvifChroma444->isChecked() ? acChroma444 : acChroma420;
  // Only the WebP copies are read; the signal pairs set in the constructor keep the AVIF copies
  // equal to them.
  s.Keep_metadata = WebpKeepMetadata->isChecked();
  s.Keep_alpha = WebpKeepAlpha->isChecked();
  s.Targets.WEBP = TargetWebp->Value();
  s.Targets.AVIF = TargetAvif->Value();
}

void TBatchWebPanels::CopyFromPalettes(const TWebpPalette& webp, const TAvifPalette& avif) {
  WebpQualityEdit->SetValue(webp.QualityEdit->Value());
  WebpEffortEdit->SetValue(webp.EffortEdit->Value());
  WebpLosslessCheck->setChecked(webp.LosslessCheck->isChecked());
  AvifQualityEdit->SetValue(avif.QualityEdit->Value());
  AvifSpeedEdit->SetValue(avif.SpeedEdit->Value());
  (avif.Chroma444->isChecked() ? AvifChroma444 : AvifChroma420)->setChecked(true);
  // Only the WebP copies are set. Any change reaches the AVIF copies through the mirroring
  // connections.
  WebpKeepMetadata->setChecked(webp.KeepMetadata->isChecked());
  WebpKeepAlpha->setChecked(webp.KeepAlpha->isChecked());
  TargetWebp->SetValue(webp.TargetSize->Value());
  TargetAvif->SetValue(avif.TargetSize->Value());
}

}  // namespace plumvex::gui
