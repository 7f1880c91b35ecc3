#include "gui/palettes/tif_palette.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"

namespace plumvex {

TForm9::TForm9(QWidget* parent)
    : TSettingsPalette(QStringLiteral(" TIF settings"), QSize(150, 363), QStringLiteral("Panel10"),
                       {"ImageEnView5", "TabSheet5"}, parent),
      startCompression_(IntFieldOf(&TCompressionSettings::TIF_compression).Default) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(QStringLiteral(" TIF settings"));  // this one caption begins with a blank
  const TIntField& xdpi = IntFieldOf(&TCompressionSettings::TIF_xdpi);
  const TIntField& ydpi = IntFieldOf(&TCompressionSettings::TIF_ydpi);
  Panel10 = Body();

  Label10 = Make<QLabel>("Label10", {8, 24, 120, 16}, QStringLiteral("Compression:"));
  RadioButton1 = Make<QRadioButton>("RadioButton1", {14, 42, 130, 17}, QStringLiteral("No compression"));
  RadioButton2 = Make<QRadioButton>("RadioButton2", {14, 60, 130, 17}, QStringLiteral("PackBits (RLE)"));
  RadioButton3 = Make<QRadioButton>("RadioButton3", {14, 78, 130, 17}, QStringLiteral("CCITT Group 3, 1D"));
  RadioButton4 = Make<QRadioButton>("RadioButton4", {14, 96, 130, 17}, QStringLiteral("CCITT Group 3, 2D"));
  RadioButton5 = Make<QRadioButton>("RadioButton5", {14, 114, 130, 17}, QStringLiteral("CCITT Group 4, 2D"));
  QRadioButton* schemes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  schemes[startCompression_ - tcNone]->setChecked(true);

  // The doubled ampersand shows one ampersand (a single one would mark a mnemonic).
  CheckBox3 = Make<QCheckBox>("CheckBox3", {8, 138, 138, 18}, QStringLiteral("Convert to black&&white"));
  CheckBox3->setChecked(BoolDefaultOf(&TCompressionSettings::TIF_bw));

  Label11 = Make<QLabel>("Label11", {8, 164, 120, 16}, QStringLiteral("Resolution:"));
  Label12 = Make<QLabel>("Label12", {16, 186, 14, 16}, QStringLiteral("X:"));
  SpinEdit1 = Make<TSpinEdit>("SpinEdit1", {32, 183, 70, 21}, xdpi.Min, xdpi.Max, xdpi.Default);
  Label14 = Make<QLabel>("Label14", {108, 186, 30, 16}, QStringLiteral("dpi"));
  Label13 = Make<QLabel>("Label13", {16, 212, 14, 16}, QStringLiteral("Y:"));
  SpinEdit2 = Make<TSpinEdit>("SpinEdit2", {32, 209, 70, 21}, ydpi.Min, ydpi.Max, ydpi.Default);
  Label16 = Make<QLabel>("Label16", {108, 212, 30, 16}, QStringLiteral("dpi"));

  MakeTargetSize(236);
  CheckBox7 = Make<QCheckBox>("CheckBox7", {8, 268, 138, 18}, QStringLiteral("Automatically create TIF"));
  CheckBox7->setChecked(BoolDefaultOf(&TCompressionSettings::Create_TIF));
  Button18 = Make<QPushButton>("Button18", {8, 298, 134, 25}, QStringLiteral("Create TIF image"));
  Button19 = Make<QPushButton>("Button19", {8, 328, 134, 25}, QStringLiteral("Save the result to file..."));
  ApplyBlackWhiteRule();

  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
    connect(r, &QRadioButton::toggled, this, [this](bool checked) { if (checked) Schedule(); });
  connect(CheckBox3, &QCheckBox::toggled, this, [this] {
    ApplyBlackWhiteRule();
    Schedule();
  });
  // The resolutions schedule nothing: the next creation simply reads them.
  connect(CheckBox7, &QCheckBox::toggled, this, [this](bool on) { if (on) emit autoCreateTurnedOn(); });
  connect(Button18, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(Button19, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({Label10, Label11, Label12, Label13, Label14, Label16, RadioButton1, RadioButton2,
                   RadioButton3, RadioButton4, RadioButton5, CheckBox3, CheckBox7});
}

bool TForm9::AutoCreate() const { return CheckBox7->isChecked(); }

void TForm9::ApplyBlackWhiteRule() {
  const bool bw = CheckBox3->isChecked();
  for (QRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->setEnabled(bw);
  if (!bw && (RadioButton3->isChecked() || RadioButton4->isChecked() || RadioButton5->isChecked()))
    RadioButton1->setChecked(true);
}

int TForm9::CheckedScheme() const {
  const QRadioButton* schemes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  for (int i = 0; i < 5; ++i)
    if (schemes[i]->isChecked()) return tcNone + i;
  return 0;
}

void TForm9::LoadSettings(const TCompressionSettings& s) {
  startCompression_ = s.TIF_compression;
  QRadioButton* schemes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  if (s.TIF_compression >= tcNone && s.TIF_compression <= tcCcittG4)
    schemes[s.TIF_compression - tcNone]->setChecked(true);
  CheckBox7->setChecked(s.Create_TIF);
  CheckBox3->setChecked(s.TIF_bw);
  SpinEdit1->SetValue(s.TIF_xdpi);
  SpinEdit2->SetValue(s.TIF_ydpi);
  TargetSize->SetValue(s.Targets.TIF);
  ApplyBlackWhiteRule();
}

void TForm9::StoreSettings(TCompressionSettings& s) const {
  ReadPipelineSettings(s);
  s.Create_TIF = CheckBox7->isChecked();
}

void TForm9::ReadPipelineSettings(TCompressionSettings& s) const {
  const int scheme = CheckedScheme();
  s.TIF_compression = scheme != 0 ? scheme : startCompression_;
  s.TIF_bw = CheckBox3->isChecked();
  s.TIF_xdpi = SpinEdit1->Value();
  s.TIF_ydpi = SpinEdit2->Value();
  s.Targets.TIF = TargetSize->Value();
}

void TForm9::ApplyChosenSettings(const TCompressionSettings& chosen) {
  QRadioButton* schemes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
  if (chosen.TIF_compression >= tcNone && chosen.TIF_compression <= tcCcittG4)
    schemes[chosen.TIF_compression - tcNone]->setChecked(true);
}

}  // namespace plumvex
