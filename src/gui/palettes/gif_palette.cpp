#include "gui/palettes/gif_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui/palettes/color_selector.h"
#include "gui/palettes/target_size_box.h"

namespace plumvex {

TForm7::TForm7(QWidget* parent)
    : TSettingsPalette(QStringLiteral(" GIF settings"), QSize(150, 328), QStringLiteral("Panel8"),
                       {"ImageEnView3", "TabSheet3"}, parent) {
  setObjectName(QStringLiteral("Form7"));
  Panel8 = Body();
  Label5 = Make<QLabel>("Label5", {8, 26, 40, 16}, QStringLiteral("Colors:"));
  ComBox1 = Make<QComboBox>("ComBox1", {50, 23, 92, 21});
  const char* names[] = {"RB1", "RB2", "RB3", "RB4", "RB5", "RB6", "RB7", "RB8"};
  std::array<QRadioButton*, TColorSelector::kCount> radios{};
  for (int i = 0; i < TColorSelector::kCount; ++i)
    radios[i] = Make<QRadioButton>(names[i], ColorButtonGeometry(i), QString::number(ColorCountOfIndex(i)));
  RB1 = radios[0], RB2 = radios[1], RB3 = radios[2], RB4 = radios[3];
  RB5 = radios[4], RB6 = radios[5], RB7 = radios[6], RB8 = radios[7];
  colors_ = new TColorSelector(ComBox1, radios, IntFieldOf(&TCompressionSettings::GIF_colors).Default, this);

  CBox3 = Make<QCheckBox>("CBox3", {8, 126, 138, 18}, QStringLiteral("Use differing"));
  CBox3->setChecked(BoolDefaultOf(&TCompressionSettings::GIF_differing));
  CBox1_1 = Make<QCheckBox>("CBox1_1", {8, 146, 138, 18}, QStringLiteral("Make a transparent GIF"));
  CBox1_1->setChecked(BoolDefaultOf(&TCompressionSettings::Transparent_GIF));
  CBox4_1 = Make<QCheckBox>("CBox4_1", {8, 166, 138, 18}, QStringLiteral("Make an interlaced GIF"));
  CBox4_1->setChecked(BoolDefaultOf(&TCompressionSettings::Interlaced_GIF));
  MakeTargetSize(190);
  CheckBox5 = Make<QCheckBox>("CheckBox5", {8, 222, 138, 18}, QStringLiteral("Automatically create GIF"));
  CheckBox5->setChecked(BoolDefaultOf(&TCompressionSettings::Create_GIF));
  Button15 = Make<QPushButton>("Button15", {8, 262, 134, 25}, QStringLiteral("Create GIF image"));
  Button16 = Make<QPushButton>("Button16", {8, 292, 134, 25}, QStringLiteral("Save the result to file..."));
  Panel11 = Make<QFrame>("Panel11", {120, 222, 17, 17});
  Panel11->setAutoFillBackground(true);
  Panel11->hide();
  SetTransparentSwatch(swatch_);

  connect(colors_, &TColorSelector::changed, this, [this] { Schedule(); });
  for (QCheckBox* box : {CBox3, CBox1_1, CBox4_1})
    connect(box, &QCheckBox::toggled, this, [this] { Schedule(); });
  connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) { if (on) emit autoCreateTurnedOn(); });
  connect(Button15, &QPushButton::clicked, this, &TSettingsPalette::createRequested);
  connect(Button16, &QPushButton::clicked, this, &TSettingsPalette::saveRequested);
  AddDragSurfaces({RB1, RB2, RB3, RB4, RB5, RB6, RB7, RB8, CBox3, CBox1_1, CBox4_1, CheckBox5});
}

bool TForm7::AutoCreate() const { return CheckBox5->isChecked(); }

void TForm7::SetTransparentSwatch(TColor colour) {
  swatch_ = colour;
  QPalette p = Panel11->palette();
  p.setColor(QPalette::Window, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  Panel11->setPalette(p);
}

void TForm7::LoadSettings(const TCompressionSettings& s) {
  colors_->LoadIndex(s.GIF_colors, IntFieldOf(&TCompressionSettings::GIF_colors).Default);
  CBox3->setChecked(s.GIF_differing);
  CBox1_1->setChecked(s.Transparent_GIF);
  CBox4_1->setChecked(s.Interlaced_GIF);
  CheckBox5->setChecked(s.Create_GIF);
  TargetSize->SetValue(s.Targets.GIF);
}

void TForm7::StoreSettings(TCompressionSettings& s) const {
  s.GIF_colors = colors_->ComboIndex();
  s.GIF_differing = CBox3->isChecked();
  s.Transparent_GIF = CBox1_1->isChecked();
  s.Interlaced_GIF = CBox4_1->isChecked();
  s.Create_GIF = CheckBox5->isChecked();
  s.Targets.GIF = TargetSize->Value();
}

void TForm7::ReadPipelineSettings(TCompressionSettings& s) const {
  const int checked = colors_->CheckedIndex();
  if (checked >= 0) s.GIF_colors = checked;
  s.GIF_differing = CBox3->isChecked();
  s.Transparent_GIF = CBox1_1->isChecked();
  s.Interlaced_GIF = CBox4_1->isChecked();
  s.Targets.GIF = TargetSize->Value();
}

void TForm7::ApplyChosenSettings(const TCompressionSettings& chosen) {
  colors_->LoadIndex(chosen.GIF_colors, IntFieldOf(&TCompressionSettings::GIF_colors).Default);
}

}  // namespace plumvex
