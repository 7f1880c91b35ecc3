#include "gui/palettes/track_bar.h"

#include "gui/palettes/spin_edit.h"

#include <memory>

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
  // Set while the bar follows the box: the bar then clamps a typed number
  // (150 shows the bar at 100) but must not write its clamped position back,
  // or the typed number would be replaced at once instead of when the box
  // loses the focus.
  auto followingBox = std::make_shared<bool>(false);
  QObject::connect(bar, &QSlider::valueChanged, box, [box, changed, followingBox](int position) {
    if (*followingBox) return;
    box->SetValue(position);
    changed();
  });
  QObject::connect(box, &TSpinEdit::valueChanged, bar, [bar, changed, followingBox](int value) {
    *followingBox = true;
    bar->setValue(value);
    *followingBox = false;
    changed();
  });
}

}  // namespace plumvex
