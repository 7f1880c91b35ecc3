// TForm1: the settings file, read at start and written at closing, and the
// hand-over of the per-format settings to the palettes.
#include "gui/workspace/form1.h"

namespace plumvex::gui {

void TForm1::ReadSettings() {}

void TForm1::WriteSettings() {}

void TForm1::PushSettingsToPalettes() {}

void TForm1::ShowActivePalette() {}

}  // namespace plumvex::gui
