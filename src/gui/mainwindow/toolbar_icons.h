#pragma once
// Toolbar glyphs drawn in code, in a normal and a highlighted ("hot") version.
#include <QIcon>
#include <QRgb>
#include <QString>

namespace plumvex::gui {

enum class TToolGlyph {
  Open, Undo, Copy, Paste,
  MirrorHorizontal, MirrorVertical, RotateLeft, RotateRight, ChangeSize
};

// A 24x24 glyph; the icon's Active mode holds the highlighted version.
QIcon ToolIcon(TToolGlyph glyph);

// A save button's glyph: a disk of `colour` (`hotColour` highlighted)
// labelled with the format's name ("JPG").
QIcon SaveIcon(QRgb colour, QRgb hotColour, const QString& label);

}  // namespace plumvex::gui
