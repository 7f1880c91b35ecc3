#include "gui/palettes/color_selector.h"

#include <QComboBox>
#include <QRadioButton>

#include "core/settings/compression_settings.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

QRect ColorButtonGeometry(int index) {
  return {index < 4 ? 14 : 80, 50 + 18 * (index % 4), 60, 17};
}

TColorSelector::TColorSelector(QComboBox* combo, std::array<QRadioButton*, kCount> radios,
                               int defaultIndex, QObject* parent)
    : QObject(parent), combo_(combo), radios_(radios) {
  for (int i = 0; i < kCount; ++i)
    combo_->addItem(UiText("Palette", "%1 colors").arg(ColorCountOfIndex(i)));
  combo_->setCurrentIndex(-1);
  if (defaultIndex >= 0 && defaultIndex < kCount) radios_[defaultIndex]->setChecked(true);

  connect(combo_, &QComboBox::currentIndexChanged, this, &TColorSelector::OnComboChanged);
  for (int i = 0; i < kCount; ++i)
    connect(radios_[i], &QRadioButton::toggled, this,
            [this, i](bool checked) { OnRadioToggled(i, checked); });
}

int TColorSelector::CheckedIndex() const {
  for (int i = 0; i < kCount; ++i)
    if (radios_[i]->isChecked()) return i;
  return -1;
}

int TColorSelector::ComboIndex() const { return combo_->currentIndex(); }

void TColorSelector::LoadIndex(int index, int fallbackIndex) {
  if (index < 0) index = fallbackIndex;
  // QComboBox ignores an index past its items; the settings file's rule is
  // "no selection" then, with the radio buttons left as they are.
  combo_->setCurrentIndex(index < combo_->count() ? index : -1);
  OnComboChanged(combo_->currentIndex());
}

void TColorSelector::SetEnabled(bool enabled) {
  combo_->setEnabled(enabled);
  for (QRadioButton* r : radios_) r->setEnabled(enabled);
}

void TColorSelector::OnComboChanged(int index) {
  if (index >= 0 && index < kCount) radios_[index]->setChecked(true);
  emit changed();
}

void TColorSelector::OnRadioToggled(int index, bool checked) {
  // Unchecking the previous button is half of the same click; only the button
  // that became checked speaks.
  if (!checked) return;
  combo_->setCurrentIndex(index);
  emit changed();
}

}  // namespace plumvex
