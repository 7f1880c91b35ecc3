#pragma once
// The application-wide cursor: one setting for the whole program, as the
// hourglass during long work and the drag hand over a view need.
#include <QCursor>

namespace plumvex::gui {

enum class TScreenCursor { crDefault, crHourGlass, crDrag };

// Makes `kind` the cursor of every window of the program (crDefault removes the override).
void SetScreenCursor(TScreenCursor kind);
TScreenCursor ScreenCursor();

// The drag hand ("MYCUR"), drawn in code so that no resource file is needed.
const QCursor& DragCursor();

}  // namespace plumvex::gui
