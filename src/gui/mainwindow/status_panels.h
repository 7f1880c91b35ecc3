#pragma once
// The names of the status bar's panels, for the window's code that writes
// them without needing the bar itself.

namespace plumvex::gui {

// The six panels of the status bar, left to right.
enum TStatusPanel : int {
  spPictureSize,   // "640x480 pixels", or why an open failed
  spOriginalSize,  // "Original size: 12.3 Kb"
  spResultSize,    // "JPG size: 4.5 Kb"
  spZoom,          // "Zoom: 100%", or "Create JPG:" while a creation runs
  spQuality,       // the result's quality figure; the progress bar is drawn over it
  spSaving,        // the saving against the original and a missed size limit
};

}  // namespace plumvex::gui
