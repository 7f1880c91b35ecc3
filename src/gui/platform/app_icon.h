#pragma once
// The program's icon for its windows, drawn in code (the same design as the
// installed desktop icon org.plumvex.Plumvex.svg), so that no image plugin is needed.
#include <QIcon>

namespace plumvex::gui {

// The Plumvex icon at the usual window-icon sizes.
QIcon AppIcon();

}  // namespace plumvex::gui
