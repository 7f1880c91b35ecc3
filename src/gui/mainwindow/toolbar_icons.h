#pragma once
// Toolbar glyphs drawn in code, in a normal and a highlighted ("hot") version.
#include <QIcon>

namespace plumvex::gui {

enum class TToolGlyph {
  Open, SaveJpg, SaveGif, SavePng, SaveTif, SaveWebp, SaveAvif, Undo, Copy, Paste,
  MirrorHorizontal, MirrorVertical, RotateLeft, RotateRight, ChangeSize
};

// A 24x24 glyph; the icon's Active mode holds the highlighted version.
QIcon ToolIcon(TToolGlyph glyph);

}  // namespace plumvex::gui
