// TForm1: the settings file, read while the window is created and written when
// it closes, and the palettes that hold the per-format settings between.
#include <QCheckBox>
#include <QTimer>
#include <iterator>

#include "core/settings/settings_file.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/layouts.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/tif_palette.h"
#include "gui/palettes/avif_palette.h"
#include "gui/palettes/webp_palette.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/format_rows.h"

namespace plumvex::gui {

void TForm1::ReadSettings() {
  // Reading never throws: a missing or damaged file gives the defaults, key by key.
  const TSettingsFileValues v = ReadSettingsFile(FIniName);
  FSettingsReadAtStart = v;
  FOpenPath = v.FOpenPath;
  for (TOutputFormat format : kOutputFormats)
    if (auto key = RowOf(format).SaveFolderKey) Saves->SetSavePath(format, v.*key);
  move(v.Left, v.Top);
  resize(v.Width, v.Height);
  FSplitPos = v.FSplitPos;
  FSettings = v.FSettings;
  Edits->SetChangeSizeSettings({v.U_width, v.U_height, v.U_resolution, v.R_resolution, v.R_quality});
  FHorizontalPanels = v.FHorizontalPanels;
  FBatchPath = v.FBatchPath;
  FBatchOptions = {v.FBatchSkipLarger, v.FBatchSuffix, v.FBatchKeepDates,
                   v.FBatchFit,        v.FBatchFitWidth, v.FBatchFitHeight};
  FBatchSubfolders = v.FBatchSubfolders;
}

void TForm1::WriteSettings() {
  TSettingsFileValues v;
  v.FOpenPath = FOpenPath;
  for (TOutputFormat format : kOutputFormats)
    if (auto key = RowOf(format).SaveFolderKey) v.*key = Saves->SavePath(format);
  v.Left = x();
  v.Top = y();
  v.Width = width();
  v.Height = height();
  v.FSplitPos = Panel1->SplitPos();
  v.FSettings = FSettings;
  for (TOutputFormat slot : kOutputFormats) {
    if (TSettingsPalette* palette = Palette(slot)) palette->StoreUserSettings(v.FSettings);
  }
  const TChangeSizeSettings& changeSize = Edits->ChangeSizeSettings();
  v.U_width = changeSize.U_width;
  v.U_height = changeSize.U_height;
  v.U_resolution = changeSize.U_resolution;
  v.R_resolution = changeSize.R_resolution;
  v.R_quality = changeSize.R_quality;
  v.FHorizontalPanels = FHorizontalPanels;
  v.FBatchPath = FBatchPath;
  v.FBatchSkipLarger = FBatchOptions.SkipLarger;
  v.FBatchSuffix = FBatchOptions.Suffix;
  v.FBatchKeepDates = FBatchOptions.KeepDates;
  v.FBatchFit = FBatchOptions.Fit;
  v.FBatchFitWidth = FBatchOptions.FitWidth;
  v.FBatchFitHeight = FBatchOptions.FitHeight;
  v.FBatchSubfolders = FBatchSubfolders;
  // A settings file that cannot be written (read-only, folder gone) loses this
  // run's changes without a message. Only this run's changes are written, so
  // those of another window that closed meanwhile stay.
  WriteSettingsFile(FIniName, v, FSettingsReadAtStart ? &*FSettingsReadAtStart : nullptr);
}

void TForm1::CreatePalettes() {
  Form5 = new TForm5(this);
  Form7 = new TForm7(this);
  Form8 = new TForm8(this);
  Form9 = new TForm9(this);
  WebpPalette = new TWebpPalette(this);
  AvifPalette = new TAvifPalette(this);
  LinkKeepMetadataChecks();
  LinkKeepAlphaChecks();
  for (TOutputFormat slot : kOutputFormats) {
    TSettingsPalette* palette = Palette(slot);
    palette->hide();
    palette->SetRecreateTimer(RecreateTimers[FormatIndex(slot)]);
    connect(palette, &TSettingsPalette::createRequested, this, [this, slot] { CreateCommand(slot); });
    connect(palette, &TSettingsPalette::saveRequested, this, [this, slot] { Saves->Save(slot); });
    connect(palette, &TSettingsPalette::autoCreateTurnedOn, this, [this, slot] { CreateCommand(slot); });
  }
}

TSettingsPalette* TForm1::Palette(TOutputFormat slot) const {
  TSettingsPalette* palettes[] = {Form5, Form7, Form8, Form9, WebpPalette, AvifPalette};
  static_assert(std::size(palettes) == kOutputFormats.size());
  return palettes[FormatIndex(slot)];
}

void TForm1::LinkKeepMetadataChecks() {
  QCheckBox* checks[] = {Form5->KeepMetadata, WebpPalette->KeepMetadata, AvifPalette->KeepMetadata};
  for (QCheckBox* from : checks)
    for (QCheckBox* to : checks)
      // Setting a box to the state it has emits nothing, so the pairs settle.
      if (from != to) connect(from, &QCheckBox::toggled, to, &QCheckBox::setChecked);
}

void TForm1::LinkKeepAlphaChecks() {
  QCheckBox* checks[] = {Form8->KeepAlpha, WebpPalette->KeepAlpha, AvifPalette->KeepAlpha};
  for (QCheckBox* from : checks)
    for (QCheckBox* to : checks)
      if (from != to) connect(from, &QCheckBox::toggled, to, &QCheckBox::setChecked);
  // Unlike the metadata, the setting changes what the window shows, and in
  // three results at once; only the palette on screen schedules its own, so
  // the others are scheduled here, for a picture that has transparency.
  connect(Form8->KeepAlpha, &QCheckBox::toggled, this, [this] {
    if (!FLoaded || !FPicture->HasAlpha()) return;
    for (TOutputFormat slot : {TOutputFormat::PNG, TOutputFormat::WEBP, TOutputFormat::AVIF}) {
      QTimer* timer = RecreateTimers[FormatIndex(slot)];
      if (!timer->isActive()) timer->start();
    }
  });
}

void TForm1::PushSettingsToPalettes() {
  for (TOutputFormat slot : kOutputFormats) {
    if (TSettingsPalette* palette = Palette(slot)) palette->LoadSettings(FSettings);
  }
}

bool TForm1::AutoCreate(TOutputFormat slot) const {
  if (const TSettingsPalette* palette = Palette(slot)) return palette->AutoCreate();
  const bool boxes[] = {FSettings.Create_JPG, FSettings.Create_GIF,  FSettings.Create_PNG,
                        FSettings.Create_TIF, FSettings.Create_WEBP, FSettings.Create_AVIF};
  static_assert(std::size(boxes) == kOutputFormats.size());
  return boxes[FormatIndex(slot)];
}

TCompressionSettings TForm1::PipelineSettings(TOutputFormat slot) const {
  TCompressionSettings s = FSettings;
  if (const TSettingsPalette* palette = Palette(slot)) palette->ReadPipelineSettings(s);
  return s;
}

void TForm1::StoreTransparentColor(TColor colour) {
  if (Form7) Form7->SetTransparentSwatch(colour);
}

void TForm1::ShowActivePalette() {
  if (!FLoaded) return;
  bool* firstShow[] = {&FPlacePaletteJpg, &FPlacePaletteGif,  &FPlacePalettePng,
                       &FPlacePaletteTif, &FPlacePaletteWebp, &FPlacePaletteAvif};
  static_assert(std::size(firstShow) == kOutputFormats.size());
  const TOutputFormat active = ActiveSlot();
  for (TOutputFormat slot : kOutputFormats) {
    TSettingsPalette* palette = Palette(slot);
    if (!palette) continue;
    if (slot != active) {
      palette->hide();
      continue;
    }
    if (*firstShow[FormatIndex(slot)]) {
      palette->PlaceBeside(this);
      *firstShow[FormatIndex(slot)] = false;
    }
    palette->show();
  }
}

}  // namespace plumvex::gui
