#include "gui/palettes/track_bar.h"

#include "gui/palettes/spin_edit.h"

namespace plumvex {

void SetUpTrackBar(QSlider* bar, int position) {
  bar->setRange(0, 100);
  bar->setPageStep(10);
  bar->setSingleStep(1);
  bar->setTickInterval(5);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setValue(position);
}

void LinkSpinAndTrackBar(TSpinEdit* box, QSlider* bar, std::function<void()> changed) {
  QObject::connect(bar, &QSlider::valueChanged, box, [box, changed](int position) {
    box->SetValue(position);
    changed();
  });
  QObject::connect(box, &TSpinEdit::valueChanged, bar, [bar, changed](int value) {
    bar->setValue(value);
    changed();
  });
}

}  // namespace plumvex
