#pragma once
// The window's own part of each output format: one row per format, in the
// order of kOutputFormats. The format's texts (tab caption, menu captions,
// dialog texts) are the core format table's; a row holds only what the window
// adds: the object names the help and the tests find its controls by, the
// save button's disk, and where its temporary file and remembered save folder
// come from.
//
// Everything the window keeps per format is an array indexed like
// kOutputFormats and built in loops over these rows; a new output format is
// one more row here.
#include <QRgb>
#include <array>
#include <filesystem>
#include <string>

#include "core/pipelines/output_formats.h"
#include "core/platform/temp_files.h"
#include "core/settings/settings_file.h"

namespace plumvex::gui {

// One output format's controls in the main window.
struct TFormatRow {
  TOutputFormat Format;
  const char* TabSheet;    // "TabSheet2": the result tab's page
  const char* View;        // "ImageEnView2": the result view on it
  const char* PopupMenu;   // "PopupMenu2": the view's popup menu
  const char* Timer;       // "Timer2": the palette's re-creation timer
  const char* ViewItem;    // "JPGimage1": the View menu's command for the tab
  const char* SaveItem;    // "SaveasJPG1": the File menu's save command
  const char* SaveButton;  // "ToolButton2": the toolbar's save button
  QRgb DiskColour;         // the save button's disk
  QRgb DiskHotColour;      // ... under the mouse
  // The format's temporary result among the program's files.
  std::filesystem::path TTempFiles::*TempFile;
  // The settings file's key of the format's save folder ("Save_JPG"), or
  // null when the file has none.
  std::string TSettingsFileValues::*SaveFolderKey;
  // CPU seconds per megapixel its creation takes with the default settings
  // (measured on a 12-megapixel photo): the longest creations after an open
  // start first (TCreationRunner), so that none starts last and runs alone.
  double SecondsPerMegapixel;
};

// The row of `format`.
const TFormatRow& RowOf(TOutputFormat format);

}  // namespace plumvex::gui
