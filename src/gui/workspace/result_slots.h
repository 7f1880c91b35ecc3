#pragma once
// The result tabs of the workspace are the output formats, in the same order
// (JPG, GIF, PNG, TIF); their captions and texts are the format table's.
#include "core/pipelines/output_formats.h"

namespace plumvex::gui {

using TResultSlot = TOutputFormat;
inline constexpr const auto& kResultSlots = kOutputFormats;

}  // namespace plumvex::gui
