#pragma once
// Track bars of the palettes and their link to a number box: each shows the
// other's number, and the pair settles after one exchange because setting a
// control to the number it already shows raises no change.
#include <QSlider>
#include <functional>

namespace plumvex {

class TSpinEdit;

// Makes `bar` a track bar 0..100, page 10, a tick every 5, ticks below.
void SetUpTrackBar(QSlider* bar, int position);

// Track bar change: the box := position (the box clamps it). Box change: the
// track bar := the box's reading (the track bar clamps it). Both then call `changed`.
void LinkSpinAndTrackBar(TSpinEdit* box, QSlider* bar, std::function<void()> changed);

}  // namespace plumvex
