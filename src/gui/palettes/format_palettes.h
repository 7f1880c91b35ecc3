#pragma once
// The window's side of the format table: for each output format, how its
// settings palette and its settings editor are made and the object name of
// its panel in the batch window. The main window and the batch window loop
// over kOutputFormats and build from these rows; a new format is one more
// row here and its own palette file.
#include "core/pipelines/output_formats.h"
#include "gui/palettes/settings_editor.h"

class QWidget;

namespace plumvex {

class TSettingsPalette;

// One format's row.
struct TFormatPaletteRow {
  TOutputFormat Format;
  const char* BatchPanelName;  // "Panel1" (JPG) .. "Panel4" (TIF), "PanelWebp", "PanelAvif"
  bool TCompressionSettings::*AutoCreate;  // the palette's "Automatically create TYPE"
  TSettingsPalette* (*MakePalette)(QWidget* parent);
  TSettingsEditor* (*MakeEditor)(QWidget* area, TEditorPlace place);
};

// The row of `format`.
const TFormatPaletteRow& PaletteRowOf(TOutputFormat format);

}  // namespace plumvex
