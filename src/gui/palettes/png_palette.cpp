#include "gui/palettes/png_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui/palettes/color_selector.h"
#include "gui/palettes/target_size_box.h"

namespace plumvex {

TForm8::TForm8(QWidget* parent)
    : TSettingsPalette(QStringLiteral(" PNG settings"), QSize(150, 328), QStringLiteral("Panel9"),
                       {"ImageEnView4", "TabSheet4"}, parent) {
  setObjectName(QStringLiteral("Form8"));
  Panel9 = Body();
  Label7 = Make<QLabel>("Label7", {8, 26, 40, 16}, QStringLiteral("Colors:"));
  ComBox2 = Make<QComboBox>("ComBox2", {50, 23, 92, 21});
  const char* names[] = {"RB11", "RB21", "RB31", "RB41", "RB51", "RB61", "RB71", "RB81"};
  std::array<QRadioButton*, TColorSelector::kCount> radios{};
  for (int i = 0; i < TColorSelector::kCount; ++i)
    radios[i] = Make<QRadioButton>(names[i], ColorButtonGeometry(i), QString::number(ColorCountOfIndex(i)));
  RB11 = radios[0], RB21 = radios[1], RB31 = radios[2], RB41 = radios[3];
  RB51 = radios[4], RB61 = radios[5], RB71 = radios[6], RB81 = radios[7];
  colors_ = new TColorSelector(ComBox2, radios, IntFieldOf(&TCompressionSettings::PNG_colors).Default, this);

  CheckBox1 = Make<QCheckBox>("CheckBox1", {8, 126, 138, 18}, QStringLiteral("Use differing"));
  CheckBox1->setChecked(BoolDefaultOf(&TCompressionSettings::PNG_differing));
  CheckBox2 = Make<QCheckBox>("CheckBox2", {8, 148, 138, 18}, QStringLiteral("Lossless compression"));
  CheckBox2->setChecked(BoolDefaultOf(&TCompressionSettings::Losless_PNG));
  KeepAlpha = MakeKeepAlphaCheck(170);
  MakeTargetSize(194);
  CheckBox6 = Make<QCheckBox>("CheckBox6", {8, 228, 138, 18}, QStringLiteral("Automatically create PNG"));
  CheckBox6->setChecked(BoolDefaultOf(&TCompressionSettings::Create_PNG));
  Button14 = Make<QPushButton>("Button14", {8, 262, 134, 25}, QStringLiteral("Create PNG image"));
  Button17 = Make<QPushButton>("Button17", {8, 292, 134, 25}, QStringLiteral("Save the result to file..."));
  ApplyLosslessRule();

  connect(colors_, &TColorSelector::changed, this, [this] { Schedule(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { Schedule(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] {
    ApplyLosslessRule();
    Schedule();
  });
  connect(CheckBox6, &QCheckBox::toggled, this, [this](bool on) { if (on) emit autoCreateTurnedOn(); });
  connect(Button14, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(Button17, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({Label7, RB11, RB21, RB31, RB41, RB51, RB61, RB71, RB81, CheckBox1, CheckBox2, CheckBox6});
}

bool TForm8::AutoCreate() const { return CheckBox6->isChecked(); }

void TForm8::ApplyLosslessRule() {
  const bool reduced = !CheckBox2->isChecked();
  Label7->setEnabled(reduced);
  CheckBox1->setEnabled(reduced);
  // A reduced PNG is composited over the background: only lossless keeps alpha.
  KeepAlpha->setEnabled(!reduced);
  colors_->SetEnabled(reduced);
}

void TForm8::LoadSettings(const TCompressionSettings& s) {
  colors_->LoadIndex(s.PNG_colors, IntFieldOf(&TCompressionSettings::PNG_colors).Default);
  CheckBox1->setChecked(s.PNG_differing);
  CheckBox2->setChecked(s.Losless_PNG);
  KeepAlpha->setChecked(s.Keep_alpha);
  CheckBox6->setChecked(s.Create_PNG);
  TargetSize->SetValue(s.Targets.PNG);
  ApplyLosslessRule();
}

void TForm8::StoreSettings(TCompressionSettings& s) const {
  s.PNG_colors = colors_->ComboIndex();
  s.PNG_differing = CheckBox1->isChecked();
  s.Losless_PNG = CheckBox2->isChecked();
  s.Keep_alpha = KeepAlpha->isChecked();
  s.Create_PNG = CheckBox6->isChecked();
  s.Targets.PNG = TargetSize->Value();
}

void TForm8::ReadPipelineSettings(TCompressionSettings& s) const {
  const int checked = colors_->CheckedIndex();
  if (checked >= 0) s.PNG_colors = checked;
  s.PNG_differing = CheckBox1->isChecked();
  s.Losless_PNG = CheckBox2->isChecked();
  s.Keep_alpha = KeepAlpha->isChecked();
  s.Targets.PNG = TargetSize->Value();
}

void TForm8::ApplyChosenSettings(const TCompressionSettings& chosen) {
  // A lossless PNG has nothing to choose; the colour controls stay as they are.
  if (!chosen.Losless_PNG)
    colors_->LoadIndex(chosen.PNG_colors, IntFieldOf(&TCompressionSettings::PNG_colors).Default);
}

}  // namespace plumvex
