#include "gui/palettes/target_size_box.h"

#include <QCheckBox>
#include <QSpinBox>
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

namespace {
// "1048576 KB" needs about this much; the check box takes the rest.
constexpr int kSizeBoxWidth = 62;
}  // namespace

TTargetSizeBox::TTargetSizeBox(int width, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TargetSize"));
  setFixedSize(width, kHeight);
  CBoxTarget = new QCheckBox(UiText("Palette", "Target size:"), this);
  CBoxTarget->setObjectName(QStringLiteral("CBoxTarget"));
  SEditTarget = new QSpinBox(this);
  SEditTarget->setObjectName(QStringLiteral("SEditTarget"));
  SEditTarget->setRange(kTargetKbMin, kTargetKbMax);
  SEditTarget->setSuffix(QStringLiteral(" KB"));
  SEditTarget->setButtonSymbols(QAbstractSpinBox::NoButtons);
  SEditTarget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Placed now, not on the first resize: the palettes fit their captions to
  // the controls' widths when they are first shown.
  CBoxTarget->setGeometry(0, 2, width - kSizeBoxWidth - 2, 18);
  SEditTarget->setGeometry(width - kSizeBoxWidth, 0, kSizeBoxWidth, 21);
  SetValue(TTargetSize{});

  connect(CBoxTarget, &QCheckBox::toggled, this, [this](bool on) {
    SEditTarget->setEnabled(on);
    emit changed();
  });
  connect(SEditTarget, &QSpinBox::valueChanged, this, [this] { emit changed(); });
}

TTargetSize TTargetSizeBox::Value() const {
  return TTargetSize{CBoxTarget->isChecked(), std::uint64_t(SEditTarget->value()) * 1024};
}

void TTargetSizeBox::SetValue(const TTargetSize& limit) {
  SEditTarget->setValue(limit.Kb());
  CBoxTarget->setChecked(limit.On);
  SEditTarget->setEnabled(limit.On);
}

}  // namespace plumvex
