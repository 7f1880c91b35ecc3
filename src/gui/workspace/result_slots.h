#pragma once
// The four result slots of the workspace, always handled in the order JPG,
// GIF, PNG, TIF, with the texts that belong to each.
#include <array>

namespace plumvex::gui {

enum TResultSlot : int { rsJpg = 0, rsGif = 1, rsPng = 2, rsTif = 3 };
inline constexpr std::array<TResultSlot, 4> kResultSlots{rsJpg, rsGif, rsPng, rsTif};

// Captions and status texts of one slot.
struct TSlotTexts {
  const char* TabCaption;   // " JPG" (the captions begin with a space)
  const char* CreateText;   // status panel 3 while its pipeline runs
  const char* SizeLabel;    // status panel 2 before the size text
};

inline constexpr std::array<TSlotTexts, 4> kSlotTexts{{
    {" JPG", "Create JPG:", "JPG size: "},
    {" GIF", "Create GIF:", "GIF size: "},
    {" PNG", "Create PNG:", "PNG size: "},
    {" TIF", "Create TIF:", "TIF size: "},
}};

}  // namespace plumvex::gui
