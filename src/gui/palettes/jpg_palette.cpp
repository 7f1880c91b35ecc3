#include "gui/palettes/jpg_palette.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"

namespace plumvex {

TForm5::TForm5(QWidget* parent)
    : TSettingsPalette(QStringLiteral(" JPG settings"), QSize(150, 333), QStringLiteral("Panel7"),
                       {"ImageEnView2", "TabSheet2"}, parent) {
  setObjectName(QStringLiteral("Form5"));
  const TIntField& quality = IntFieldOf(&TCompressionSettings::JPG_quality);
  const TIntField& smooth = IntFieldOf(&TCompressionSettings::JPG_smooth);
  Panel7 = Body();

  Label1 = Make<QLabel>("Label1", {8, 26, 72, 16}, QStringLiteral("JPG quality:"));
  SEdit1 = Make<TSpinEdit>("SEdit1", {82, 23, 46, 21}, quality.Min, quality.Max, quality.Default);
  Label2 = Make<QLabel>("Label2", {131, 26, 12, 16}, QStringLiteral("%"));
  TBar1 = Make<QSlider>("TBar1", {6, 48, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(TBar1, quality.Default);
  Label3 = Make<QLabel>("Label3", {10, 74, 40, 14}, QStringLiteral("low"));
  Label4 = Make<QLabel>("Label4", {100, 74, 40, 14}, QStringLiteral("high"));
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Label6 = Make<QLabel>("Label6", {8, 100, 78, 16}, QStringLiteral("Smooth factor:"));
  SEdit2 = Make<TSpinEdit>("SEdit2", {88, 97, 46, 21}, smooth.Min, smooth.Max, smooth.Default);
  TBar2 = Make<QSlider>("TBar2", {6, 122, 138, 26}, Qt::Horizontal);
  SetUpTrackBar(TBar2, smooth.Default);
  Label8 = Make<QLabel>("Label8", {10, 148, 40, 14}, QStringLiteral("less"));
  Label9 = Make<QLabel>("Label9", {100, 148, 40, 14}, QStringLiteral("more"));
  Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  CBox2 = Make<QCheckBox>("CBox2", {8, 172, 138, 18}, QStringLiteral("Make a progressive JPG"));
  CBox2->setChecked(BoolDefaultOf(&TCompressionSettings::Progressive_JPG));
  KeepMetadata = Make<QCheckBox>("KeepMetadata", {8, 194, 138, 18}, QStringLiteral("Keep metadata"));
  KeepMetadata->setChecked(BoolDefaultOf(&TCompressionSettings::Keep_metadata));
  MakeTargetSize(216);
  CheckBox4 = Make<QCheckBox>("CheckBox4", {8, 242, 138, 18}, QStringLiteral("Automatically create JPG"));
  CheckBox4->setChecked(BoolDefaultOf(&TCompressionSettings::Create_JPG));
  Button13 = Make<QPushButton>("Button13", {8, 270, 134, 25}, QStringLiteral("Create JPG image"));
  Button12 = Make<QPushButton>("Button12", {8, 300, 134, 25}, QStringLiteral("Save the result to file..."));

  LinkSpinAndTrackBar(SEdit1, TBar1, [this] { Schedule(); });
  LinkSpinAndTrackBar(SEdit2, TBar2, [this] { Schedule(); });
  connect(CBox2, &QCheckBox::toggled, this, [this] { Schedule(); });
  // The window's JPG never carries a source's metadata (it is made from the
  // picture alone), so "Keep metadata" schedules nothing; it steers the batch
  // and the command line.
  connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) { if (on) emit autoCreateTurnedOn(); });
  connect(Button13, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(Button12, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({Label1, Label3, Label4, Label6, Label8, Label9, CBox2, KeepMetadata, CheckBox4});
}

bool TForm5::AutoCreate() const { return CheckBox4->isChecked(); }

void TForm5::LoadSettings(const TCompressionSettings& s) {
  CheckBox4->setChecked(s.Create_JPG);
  CBox2->setChecked(s.Progressive_JPG);
  KeepMetadata->setChecked(s.Keep_metadata);
  SEdit1->SetValue(s.JPG_quality);
  SEdit2->SetValue(s.JPG_smooth);
  TargetSize->SetValue(s.Targets.JPG);
}

void TForm5::StoreSettings(TCompressionSettings& s) const {
  ReadPipelineSettings(s);
  s.Create_JPG = CheckBox4->isChecked();
}

void TForm5::ReadPipelineSettings(TCompressionSettings& s) const {
  s.JPG_quality = SEdit1->Value();
  s.JPG_smooth = SEdit2->Value();
  s.Progressive_JPG = CBox2->isChecked();
  s.Keep_metadata = KeepMetadata->isChecked();
  s.Targets.JPG = TargetSize->Value();
}

void TForm5::ApplyChosenSettings(const TCompressionSettings& chosen) { SEdit1->SetValue(chosen.JPG_quality); }

}  // namespace plumvex
