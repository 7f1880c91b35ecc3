/*
 * Keeps one constant row per output format, in the order of kOutputFormats, and hands it out by
 * format through RowOf. A compile-time check walks the whole table and rejects any row that is out
 * of place or has a missing name, a missing temporary-file member or a non-positive timing. This
 * lets RowOf index the table directly. The WEBP, AVIF and JXL rows carry a null save-folder key,
 * which the check allows.
 */
#include "gui/workspace/format_rows.h"

#include <string_view>

namespace plumvex::gui {
namespace {

using P = TTempFiles;
using S = TSettingsFileValues;

// The last figure feeds ApplyPipeline's ExpectedWork. On a 12-megapixel picture, PNG's 0.27 gives
// about 3.2 seconds, against 0.3 for JPG's 0.025.
constexpr std::array<TFormatRow, kOutputFormats.size()> kFormatRows{{
    {TOutputFormat::JPG, "TabSheet2", "ImageEnView2", "PopupMenu2", "Timer2", "JPGimage1", "SaveasJPG1",
     "ToolButton2", qRgb(200, 160, 60), qRgb(250, 200, 80), &P::FTempJpg, &S::FSaveJpgPath, 0.025},
    {TOutputFormat::GIF, "TabSheet3", "ImageEnView3", "PopupMenu3", "Timer3", "GIFimage1", "SaveasGIF1",
     "ToolButton3", qRgb(80, 170, 80), qRgb(120, 220, 120), &P::FTempGif, &S::FSaveGifPath, 0.022},
    {TOutputFormat::PNG, "TabSheet4", "ImageEnView4", "PopupMenu4", "Timer4", "PNGimage1", "SaveasPNG1",
     "ToolButton4", qRgb(80, 120, 200), qRgb(120, 170, 250), &P::FTempPng, &S::FSavePngPath, 0.27},
    {TOutputFormat::TIF, "TabSheet5", "ImageEnView5", "PopupMenu5", "Timer5", "TIFimage1", "SaveasTIFF1",
     "ToolButton5", qRgb(200, 90, 70), qRgb(250, 130, 110), &P::FTempTif, &S::FSaveTifPath, 0.004},
    {TOutputFormat::WEBP, "TabSheet6", "ImageEnView6", "PopupMenu6", "Timer6", "WEBPimage1", "SaveasWEBP1",
     "ToolButtonWebp", qRgb(60, 160, 160), qRgb(110, 220, 220), &P::FTempWebp, nullptr, 0.10},
    {TOutputFormat::AVIF, "TabSheet7", "ImageEnView7", "PopupMenu7", "Timer7", "AVIFimage1", "SaveasAVIF1",
     "ToolButtonAvif", qRgb(150, 90, 190), qRgb(210, 140, 240), &P::FTempAvif, nullptr, 0.058},
    {TOutputFormat::JXL, "TabSheet8", "ImageEnView8", "PopupMenu8", "Timer8", "JXLimage1", "SaveasJXL1",
     "ToolButtonJxl", qRgb(190, 60, 120), qRgb(240, 110, 170), &P::FTempJxl, nullptr, 0.046},
}};

// A row left out of the initialiser above would be zero-filled without a
// word from the compiler: every format must have its own, complete row.
constexpr bool EveryFormatHasItsRow() {
  for (std::size_t i = 0; i < kOutputFormats.size(); ++i) {
    const TFormatRow& row = kFormatRows[i];
    // Matching Format against kOutputFormats[i] catches rows in the wrong order. A zero-filled row
    // fails on its null names and zero seconds. SaveFolderKey goes unchecked because it may be
    // null.
    if (row.Format != kOutputFormats[i] || !row.TabSheet || !row.View || !row.PopupMenu || !row.Timer ||
        !row.ViewItem || !row.SaveItem || !row.SaveButton || !row.TempFile || row.SecondsPerMegapixel <= 0)
      return false;
  }
  return true;
}
static_assert(EveryFormatHasItsRow(), "each output format needs its row in kFormatRows, in table order");

}  // namespace

// The static_assert guarantees that the row at FormatIndex(format) is that format's own.
const TFormatRow& RowOf(TOutputFormat format) { return kFormatRows[FormatIndex(format)]; }

}  // namespace plumvex::gui
