#include "gui/palettes/settings_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "gui/palettes/color_selector.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/palettes/track_bar.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

namespace {
// The "Target size:" row: under the format's own controls on a palette, at
// the same height on every batch panel.
constexpr int kBatchTargetTop = 203;
}  // namespace

TSettingsEditor::TSettingsEditor(TOutputFormat format, QWidget* area, TEditorPlace place)
    : QObject(area), format_(format), area_(area), place_(place) {}

void TSettingsEditor::Load(const TCompressionSettings& s) {
  for (const TBinding& b : bindings_) b.Load(s);
  ApplyRules();
}

void TSettingsEditor::Store(TCompressionSettings& s) const {
  for (const TBinding& b : bindings_) b.Store(s);
}

void TSettingsEditor::StoreForFile(TCompressionSettings& s) const {
  for (const TBinding& b : bindings_) (b.StoreForFile ? b.StoreForFile : b.Store)(s);
}

void TSettingsEditor::Bind(TSpinEdit* box, int TCompressionSettings::*field) {
  bindings_.push_back({[box, field](const TCompressionSettings& s) { box->SetValue(s.*field); },
                       [box, field](TCompressionSettings& s) { s.*field = box->Value(); },
                       {}});
}

void TSettingsEditor::Bind(QCheckBox* box, bool TCompressionSettings::*field) {
  bindings_.push_back({[box, field](const TCompressionSettings& s) { box->setChecked(s.*field); },
                       [box, field](TCompressionSettings& s) { s.*field = box->isChecked(); },
                       {}});
}

void TSettingsEditor::Bind(const std::vector<QRadioButton*>& choices, int TCompressionSettings::*field, int first) {
  auto loaded = std::make_shared<int>(IntFieldOf(field).Default);
  bindings_.push_back({[choices, field, first, loaded](const TCompressionSettings& s) {
                         *loaded = s.*field;
                         const int index = s.*field - first;
                         // A checked radio button cannot be unchecked on its own; checking another unchecks it.
                         if (index >= 0 && index < int(choices.size())) choices[index]->setChecked(true);
                       },
                       [choices, field, first, loaded](TCompressionSettings& s) {
                         s.*field = *loaded;
                         for (std::size_t i = 0; i < choices.size(); ++i)
                           if (choices[i]->isChecked()) s.*field = first + int(i);
                       },
                       {}});
}

void TSettingsEditor::Bind(TColorSelector* colours, int TCompressionSettings::*field) {
  const int fallback = IntFieldOf(field).Default;
  bindings_.push_back({[colours, field, fallback](const TCompressionSettings& s) { colours->LoadIndex(s.*field, fallback); },
                       // A run takes the checked button's count; none checked leaves the field.
                       [colours, field](TCompressionSettings& s) {
                         if (colours->CheckedIndex() >= 0) s.*field = colours->CheckedIndex();
                       },
                       [colours, field](TCompressionSettings& s) { s.*field = colours->ComboIndex(); }});
}

void TSettingsEditor::Bind(TTargetSizeBox* target) {
  const std::string_view name = FormatOf(format_).Name;
  const auto row = std::find_if(kTargetSizeFields.begin(), kTargetSizeFields.end(), [name](const TTargetSizeField& f) {
    return std::equal(f.Format.begin(), f.Format.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  });
  TTargetSize TTargetSizes::*member = row->Member;
  bindings_.push_back({[target, member](const TCompressionSettings& s) { target->SetValue(s.Targets.*member); },
                       [target, member](TCompressionSettings& s) { s.Targets.*member = target->Value(); },
                       {}});
}

QCheckBox* TSettingsEditor::MakeCheck(const QString& name, QRect geometry, const QString& caption,
                                      bool TCompressionSettings::*field, bool announce) {
  auto* check = Make<QCheckBox>(name, geometry, caption);
  check->setChecked(BoolDefaultOf(field));
  Bind(check, field);
  if (announce) connect(check, &QCheckBox::toggled, this, &TSettingsEditor::changed);
  DragSurfaces.push_back(check);
  return check;
}

void TSettingsEditor::MakeKeepChecks(const QString& metadataName, int metadataTop, const QString& alphaName,
                                     int alphaTop) {
  const int width = At(138, 141);
  KeepMetadata = MakeCheck(metadataName, {8, metadataTop, width, 18}, UiText("Palette", "Keep metadata"),
                           &TCompressionSettings::Keep_metadata, false);
  KeepAlpha = MakeCheck(alphaName, {8, alphaTop, width, 18}, UiText("Palette", "Keep transparency"),
                        &TCompressionSettings::Keep_alpha, true);
}

void TSettingsEditor::MakeTargetSize(int top) {
  // The palette's body and the batch panel have frames of different widths.
  TargetSize = new TTargetSizeBox(area_->width() - At(16, 14), area_);
  TargetSize->move(8, At(top, kBatchTargetTop));
  connect(TargetSize, &TTargetSizeBox::changed, this, &TSettingsEditor::changed);
  Bind(TargetSize);
}

TSettingsEditor::TNumberRow TSettingsEditor::MakeNumberRow(int top, const QString& name, const QString& lowName,
                                                           const QString& highName, const QString& caption,
                                                           const TIntField& field, const QString& low,
                                                           const QString& high, int endWidth, bool stepEachValue) {
  const std::string_view type = FormatOf(format_).Name;
  const QString batchPrefix = QString::fromLatin1(type.data(), qsizetype(type.size()));
  const QString prefix = At(QString(), batchPrefix.left(1).toUpper() + batchPrefix.mid(1));
  TNumberRow row{};
  const int barWidth = At(138, 141);
  row.Label = Make<QLabel>(At(name + "Label", QString()), {8, top + 3, 76, 16}, caption);
  row.Box = Make<TSpinEdit>(prefix + name + "Edit", {At(88, 96), top, 46, 21}, field.Min, field.Max, field.Default);
  row.Bar = Make<QSlider>(prefix + name + "Bar", {6, top + 25, barWidth, 26}, Qt::Horizontal);
  SetUpTrackBar(row.Bar, field.Default);
  if (stepEachValue) {
    row.Bar->setRange(field.Min, field.Max);
    row.Bar->setPageStep(1);
    row.Bar->setTickInterval(1);
    row.Bar->setValue(field.Default);
  }
  const int right = At(140, 143);
  row.Low = Make<QLabel>(At(lowName, QString()), {10, top + 51, endWidth, 14}, low);
  row.High = Make<QLabel>(At(highName, QString()), {right - endWidth, top + 51, endWidth, 14}, high);
  row.High->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LinkSpinAndTrackBar(row.Box, row.Bar, [this] { emit changed(); });
  Bind(row.Box, field.Member);
  DragSurfaces.insert(DragSurfaces.end(), {row.Label, row.Low, row.High});
  return row;
}

TSettingsEditor::TColourRow TSettingsEditor::MakeColourRow(const char* labelName, const char* comboName,
                                                           const std::array<const char*, 8>& radioNames,
                                                           int TCompressionSettings::*field) {
  TColourRow row{};
  row.Label = Make<QLabel>(QString::fromLatin1(labelName), {8, At(26, 10), At(40, 42), 16},
                           UiText("Palette", "Colors:"));
  row.Combo = Make<QComboBox>(QString::fromLatin1(comboName), {At(50, 52), At(23, 7), At(92, 93), 21});
  for (int i = 0; i < TColorSelector::kCount; ++i)
    row.Radios[i] = Make<QRadioButton>(QString::fromLatin1(radioNames[i]),
                                       ColorButtonGeometry(i).translated(0, At(0, -14)),
                                       QString::number(ColorCountOfIndex(i)));
  row.Selector = new TColorSelector(row.Combo, row.Radios, IntFieldOf(field).Default, this);
  connect(row.Selector, &TColorSelector::changed, this, &TSettingsEditor::changed);
  Bind(row.Selector, field);
  DragSurfaces.insert(DragSurfaces.end(), row.Radios.begin(), row.Radios.end());
  return row;
}

const TIntField& IntFieldOf(int TCompressionSettings::*member) {
  return *std::find_if(kIntFields.begin(), kIntFields.end(),
                       [member](const TIntField& f) { return f.Member == member; });
}

bool BoolDefaultOf(bool TCompressionSettings::*member) {
  return std::find_if(kBoolFields.begin(), kBoolFields.end(),
                      [member](const TBoolField& f) { return f.Member == member; })
      ->Default;
}

void LinkSharedChecks(const std::vector<TSettingsEditor*>& editors) {
  for (QCheckBox* TSettingsEditor::*shared : {&TSettingsEditor::KeepMetadata, &TSettingsEditor::KeepAlpha})
    for (TSettingsEditor* from : editors)
      for (TSettingsEditor* to : editors)
        // Setting a box to the state it has emits nothing, so the pairs settle.
        if (from != to && from->*shared && to->*shared)
          QObject::connect(from->*shared, &QCheckBox::toggled, to->*shared, &QCheckBox::setChecked);
}

void FitCaptions(QWidget* area, const QWidget* except) {
  constexpr double kSmallestPointSize = 6.0;
  for (QWidget* w : area->findChildren<QWidget*>()) {
    if (w == except || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
    QFont f = w->font();
    while (w->sizeHint().width() > w->width() && f.pointSizeF() - 0.5 >= kSmallestPointSize) {
      f.setPointSizeF(f.pointSizeF() - 0.5);
      w->setFont(f);
    }
  }
}

}  // namespace plumvex
