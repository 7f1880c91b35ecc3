/*
 * Builds the batch options block as fixed-position controls and carries their state to and from
 * two value types. Options() gives a run's options and leaves the fit unset while "Fit inside" is
 * off. Values() and SetValues() carry the fit sides whether or not the box is checked, so the
 * settings file keeps them. The constructor ends with SetValues of a default TBatchOptionValues,
 * so the controls start from that struct's defaults: fit off, 1920 × 1080.
 */
#include "gui/batch/batch_options_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "gui/batch/batch_controls.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

QSpinBox* FitSide(QWidget* parent, const char* name, QRect geometry) {
  auto* spin = Make<QSpinBox>(parent, name, geometry);
  // A side can never be 0. A value from SetValues outside 1..kFitSideMax is clamped by QSpinBox.
  spin->setRange(1, kFitSideMax);
  return spin;
}

}  // namespace

TBatchOptionsBox::TBatchOptionsBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BatchOptions"));
  CBSkipLarger = Make<QCheckBox>(this, "CBSkipLarger", {0, 0, 232, 18},
                                 UiText("Batch", "Skip results larger than the original"));
  CBKeepDates = Make<QCheckBox>(this, "CBKeepDates", {0, 22, 232, 18}, UiText("Batch", "Keep file dates"));
  LabelSuffix = Make<QLabel>(this, "LabelSuffix", {0, 47, 60, 16}, UiText("Batch", "Suffix:"));
  EditSuffix = Make<QLineEdit>(this, "EditSuffix", {66, 44, 100, 23});
  EditSuffix->setToolTip(UiText("Batch", "Results are named <name><suffix>.<ext>"));
  CBFit = Make<QCheckBox>(this, "CBFit", {0, 74, 86, 18}, UiText("Batch", "Fit inside"));
  SEditFitWidth = FitSide(this, "SEditFitWidth", {88, 71, 64, 23});
  LabelFitTimes = Make<QLabel>(this, "LabelFitTimes", {154, 74, 12, 16}, QStringLiteral("\u00d7"));
  LabelFitTimes->setAlignment(Qt::AlignCenter);
  SEditFitHeight = FitSide(this, "SEditFitHeight", {168, 71, 64, 23});
  // The sides matter only while the box is checked.
  const auto enableSides = [this](bool on) {
    SEditFitWidth->setEnabled(on);
    SEditFitHeight->setEnabled(on);
  };
  // toggled is sent only on a real change of the check, so this link alone does not set the sides'
  // state at start.
  connect(CBFit, &QCheckBox::toggled, this, enableSides);
  SetValues({});
}

TBatchOptions TBatchOptionsBox::Options() const {
  TBatchOptions o;
  o.SkipIfLarger = CBSkipLarger->isChecked();
  o.Suffix = EditSuffix->text().toStdString();
  o.KeepDates = CBKeepDates->isChecked();
  // With the box unchecked, Fit keeps TBatchOptions' default and the side values are ignored,
  // though they stay in the spin boxes.
  if (CBFit->isChecked()) o.Fit = {SEditFitWidth->value(), SEditFitHeight->value()};
  return o;
}

TBatchOptionValues TBatchOptionsBox::Values() const {
  return {CBSkipLarger->isChecked(), EditSuffix->text().toStdString(), CBKeepDates->isChecked(),
          CBFit->isChecked(),        SEditFitWidth->value(),           SEditFitHeight->value()};
}

void TBatchOptionsBox::SetValues(const TBatchOptionValues& v) {
  CBSkipLarger->setChecked(v.SkipLarger);
  EditSuffix->setText(QString::fromStdString(v.Suffix));
  CBKeepDates->setChecked(v.KeepDates);
  CBFit->setChecked(v.Fit);
  SEditFitWidth->setValue(v.FitWidth);
  SEditFitHeight->setValue(v.FitHeight);
  // The state is set directly here, not left to the toggled link. setChecked(false) on an already
  // unchecked box sends no signal, so at construction the sides would otherwise stay enabled.
  SEditFitWidth->setEnabled(v.Fit);
  SEditFitHeight->setEnabled(v.Fit);
}

}  // namespace plumvex::gui
