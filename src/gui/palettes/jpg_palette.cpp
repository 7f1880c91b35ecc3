/*
 * Lays out the JPG editor and hosts it on the JPG palette. The editor has two number rows, quality
 * and smoothing, and each row is a spin box bound to a TCompressionSettings field and linked to a
 * track bar. Below them come progressive and keep-metadata check boxes and the size-limit row.
 * Every position is written once for both places through At, with the batch variant shifted up and
 * widened. ShowChosen restores only the quality.
 */
#include "gui/palettes/jpg_palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TJpgEditor::TJpgEditor(QWidget* area, TEditorPlace place) : TSettingsEditor(TOutputFormat::JPG, area, place) {
  const TIntField& quality = IntFieldOf(&TCompressionSettings::JPG_quality);
  const TIntField& smooth = IntFieldOf(&TCompressionSettings::JPG_smooth);
  // The batch panel starts higher (it has no title strip) and is 3 pixels wider.
  const int top = At(0, -16);
  // Worked numbers: on the batch panel the quality label lands at y 26 - 16 = 10 and each bar is
  // 141 pixels wide instead of 138.
  const int right = At(0, 3);

  Label1 = Make<QLabel>("Label1", {8, 26 + top, At(72, 76), 16}, UiText("Palette", "JPG quality:"));
  // The box's range and start value come from the field's description, so the box and the settings
  // file share one Min..Max.
  SEdit1 = Make<TSpinEdit>("SEdit1", {At(82, 86), 23 + top, 46, 21}, quality.Min, quality.Max, quality.Default);
  Label2 = Make<QLabel>("Label2", {At(131, 136), 26 + top, 12, 16}, QStringLiteral("%"));
  TBar1 = Make<QSlider>("TBar1", {6, 48 + top, 138 + right, 26}, Qt::Horizontal);
  SetUpTrackBar(TBar1, quality.Default);
  Bind(SEdit1, &TCompressionSettings::JPG_quality);
  Label3 = Make<QLabel>("Label3", {10, 74 + top, 40, 14}, UiText("Palette", "low"));
  Label4 = Make<QLabel>("Label4", {100 + right, 74 + top, 40, 14}, UiText("Palette", "high"));
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Label6 = Make<QLabel>("Label6", {8, 100 + top, At(78, 86), 16}, UiText("Palette", "Smooth factor:"));
  SEdit2 = Make<TSpinEdit>("SEdit2", {At(88, 96), 97 + top, 46, 21}, smooth.Min, smooth.Max, smooth.Default);
  TBar2 = Make<QSlider>("TBar2", {6, 122 + top, 138 + right, 26}, Qt::Horizontal);
  SetUpTrackBar(TBar2, smooth.Default);
  Bind(SEdit2, &TCompressionSettings::JPG_smooth);
  Label8 = Make<QLabel>("Label8", {10, 148 + top, 40, 14}, UiText("Palette", "less"));
  Label9 = Make<QLabel>("Label9", {100 + right, 148 + top, 40, 14}, UiText("Palette", "more"));
  Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // Here this is 138 on the palette and 141 on the batch panel, the same width as the bars.
  const int checkWidth = 138 + right;
  CBox2 = MakeCheck("CBox2", {8, At(172, 160), checkWidth, 18}, UiText("Palette", "Make a progressive JPG"),
                    &TCompressionSettings::Progressive_JPG, true);
  // The window's JPG never carries a source's metadata (it is made from the
  // picture alone): "Keep metadata" steers the batch and the command line.
  KeepMetadata = MakeCheck("KeepMetadata", {8, At(194, 182), checkWidth, 18}, UiText("Palette", "Keep metadata"),
                           &TCompressionSettings::Keep_metadata, false);
  MakeTargetSize(216);

  // Every change on either half of a pair emits the editor's changed. On the palette, Attach
  // connects that signal to Schedule, which starts the re-creation timer.
  LinkSpinAndTrackBar(SEdit1, TBar1, [this] { emit changed(); });
  LinkSpinAndTrackBar(SEdit2, TBar2, [this] { emit changed(); });
  // On the palette, Attach installs the drag filter on each entry of DragSurfaces, so pressing
  // these labels drags the window.
  DragSurfaces.insert(DragSurfaces.end(), {Label1, Label3, Label4, Label6, Label8, Label9});
}

// A size search picks only the quality for JPG, so smoothing stays as the user set it.
void TJpgEditor::ShowChosen(const TCompressionSettings& chosen) { SEdit1->SetValue(chosen.JPG_quality); }

TForm5::TForm5(QWidget* parent)
    : TSettingsPalette(TOutputFormat::JPG, QSize(150, 333), QStringLiteral("Panel7"), {"ImageEnView2", "TabSheet2"},
                       parent) {
  setObjectName(QStringLiteral("Form5"));
  Editor = new TJpgEditor(Body(), TEditorPlace::Palette);
  // The palette rows sit at y 242, 270 and 300 of the 333-pixel-high window, below the size-limit
  // row placed at 216.
  Attach(Editor, {"CheckBox4", 242, "Button13", 270, "Button12", 300});
}

}  // namespace plumvex
