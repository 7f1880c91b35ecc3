/*
 * Builds one fixed table that maps each output format to four things: its batch panel's object
 * name, its auto-create flag in TCompressionSettings, and two factory functions for its palette
 * and editor classes. PaletteRowOf looks a row up by format. Each factory calls new on the
 * concrete class and hands back a base-class pointer. The rows must stay in kOutputFormats order,
 * because the lookup indexes the array by position.
 */
#include "gui/palettes/format_palettes.h"

#include <array>

#include "gui/palettes/avif_palette.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/tif_palette.h"
#include "gui/palettes/webp_palette.h"

namespace plumvex {
namespace {

// Each instantiation has exactly the signature of TFormatPaletteRow::MakePalette, so a row can
// hold a plain function pointer per palette class.
template <class Palette>
TSettingsPalette* MakePaletteOf(QWidget* parent) {
  return new Palette(parent);
}

// Same for MakeEditor: the area and place go straight to the editor's constructor.
template <class Editor>
TSettingsEditor* MakeEditorOf(QWidget* area, TEditorPlace place) {
  return new Editor(area, place);
}

// In kOutputFormats order.
const std::array<TFormatPaletteRow, kOutputFormats.size()> kRows{{
    {TOutputFormat::JPG, "Panel1", &TCompressionSettings::Create_JPG,
     MakePaletteOf<TForm5>, MakeEditorOf<TJpgEditor>},
    {TOutputFormat::GIF, "Panel2", &TCompressionSettings::Create_GIF,
     MakePaletteOf<TForm7>, MakeEditorOf<TGifEditor>},
    {TOutputFormat::PNG, "Panel3", &TCompressionSettings::Create_PNG,
     MakePaletteOf<TForm8>, MakeEditorOf<TPngEditor>},
    {TOutputFormat::TIF, "Panel4", &TCompressionSettings::Create_TIF,
     MakePaletteOf<TForm9>, MakeEditorOf<TTifEditor>},
    {TOutputFormat::WEBP, "PanelWebp", &TCompressionSettings::Create_WEBP,
     MakePaletteOf<TWebpPalette>, MakeEditorOf<TWebpEditor>},
    {TOutputFormat::AVIF, "PanelAvif", &TCompressionSettings::Create_AVIF,
     MakePaletteOf<TAvifPalette>, MakeEditorOf<TAvifEditor>},
}};

}  // namespace

// This relies on FormatIndex giving the format's position in kOutputFormats, which is the order
// kRows is written in; for example AVIF must be the sixth row.
const TFormatPaletteRow& PaletteRowOf(TOutputFormat format) { return kRows[FormatIndex(format)]; }

}  // namespace plumvex
