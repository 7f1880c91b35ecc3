#pragma once
// TCommandTable: every command of the main window in one place: the menu bar,
// the toolbar with the zoom group, and the popup menus of the views.
#include <QAction>
#include <array>
#include <memory>

#include "core/pipelines/output_formats.h"

class QActionGroup;
class QLabel;
class QMenu;
class QSlider;
class QToolBar;

namespace plumvex::gui {

class TForm1;

// The main window's actions (named as the menu items are) and the menus holding them.
struct TCommandTable {
  // File
  QAction* Open1 = nullptr;
  // "Save &JPG image as..." (SaveasJPG1) .. one per format, in format order
  std::array<QAction*, kOutputFormats.size()> SaveItems{};
  QAction* Batchconversion1 = nullptr;
  QAction* Exit1 = nullptr;
  // Edit
  QAction* Undo1 = nullptr;
  QAction* Copytoclipboard1 = nullptr;
  QAction* Pastfromclipboard1 = nullptr;
  // Original image
  QAction* Mirrorhorizontally1 = nullptr;
  QAction* Mirrorvertically1 = nullptr;
  std::array<QAction*, 3> RotateRight{};  // N90degrees2, N180degrees2, N270degrees2
  std::array<QAction*, 3> RotateLeft{};   // N90degrees1, N180degrees1, N270degrees1
  QAction* Changesize1 = nullptr;
  // Zoom: "25%" .. "300%", "&Full image", "User defined..." (exactly one checked)
  std::array<QAction*, 8> ZoomItems{};
  QActionGroup* ZoomGroup = nullptr;  // makes the eight one radio choice
  QAction* Fullimage1 = nullptr;
  QAction* Arbitrary1 = nullptr;
  // View
  std::array<QAction*, kOutputFormats.size()> TabItems{};  // "&JPG image" (JPGimage1) .. in format order
  QAction* Vertical1 = nullptr;
  QAction* Horizontal1 = nullptr;
  // Help
  QAction* About1 = nullptr;
  QAction* Helptopics1 = nullptr;
  QAction* Webpage1 = nullptr;
  // Create commands (popup menus only)
  std::array<QAction*, kOutputFormats.size()> CreateItems{};  // "Create JPG image" .. in format order

  QToolBar* ToolBar1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label15 = nullptr;
  // PopupMenu1 (the "Original" view), then one per result view in format order
  // (PopupMenu2 ..)
  std::array<QMenu*, kOutputFormats.size() + 1> PopupMenus{};
};

// Builds the menus, the toolbar and the popup menus of `form` and connects every
// command to its handler.
std::unique_ptr<TCommandTable> BuildCommandTable(TForm1& form);

}  // namespace plumvex::gui
