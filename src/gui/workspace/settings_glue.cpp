// TForm1: the settings file, read while the window is created and written when
// it closes, and the palettes that hold the per-format settings between.
#include <QCheckBox>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/settings/settings_file.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/layouts.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/batch/batch_dialog.h"
#include "gui/palettes/format_palettes.h"
#include "gui/palettes/gif_palette.h"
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
  // The batch dialog takes its remembered values from FSettingsReadAtStart
  // when it is made.
}

void TForm1::WriteSettings() {
  // Starting from the values read: what this window does not hold (the batch
  // dialog's values, when it was never opened) is written back as it was.
  TSettingsFileValues v = FSettingsReadAtStart.value_or(TSettingsFileValues{});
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
  if (const auto* batch = findChild<TForm11*>(QStringLiteral("Form11"), Qt::FindDirectChildrenOnly))
    batch->StoreRemembered(v);
  // A settings file that cannot be written (read-only, folder gone) loses this
  // run's changes without a message. Only this run's changes are written, so
  // those of another window that closed meanwhile stay.
  WriteSettingsFile(FIniName, v, FSettingsReadAtStart ? &*FSettingsReadAtStart : nullptr);
}

void TForm1::CreatePalettes() {
  for (TOutputFormat slot : kOutputFormats) {
    TSettingsPalette* palette = PaletteRowOf(slot).MakePalette(this);
    Palettes[FormatIndex(slot)] = palette;
    palette->hide();
    palette->SetRecreateTimer(RecreateTimers[FormatIndex(slot)]);
    connect(palette, &TSettingsPalette::createRequested, this, [this, slot] { CreateCommand(slot); });
    connect(palette, &TSettingsPalette::saveRequested, this, [this, slot] { Saves->Save(slot); });
    connect(palette, &TSettingsPalette::autoCreateTurnedOn, this, [this, slot] { CreateCommand(slot); });
  }
  LinkSharedPaletteChecks();
}

void TForm1::LinkSharedPaletteChecks() {
  std::vector<TSettingsEditor*> editors;
  for (TSettingsPalette* palette : Palettes) editors.push_back(palette->SettingsEditor());
  LinkSharedChecks(editors);
  // Unlike the metadata, transparency changes what the window shows, and in
  // every result that keeps it at once; only the palette on screen schedules
  // its own, so all of them are scheduled here, for a picture that has
  // transparency. One box speaks for all: they are kept equal.
  const auto keepsAlpha = std::find_if(editors.begin(), editors.end(),
                                       [](const TSettingsEditor* e) { return e->KeepAlpha != nullptr; });
  if (keepsAlpha == editors.end()) return;
  connect((*keepsAlpha)->KeepAlpha, &QCheckBox::toggled, this, [this] {
    if (!FLoaded || !FPicture->HasAlpha()) return;
    for (TOutputFormat slot : kOutputFormats) {
      if (Palette(slot)->SettingsEditor()->KeepAlpha == nullptr) continue;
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
  return FSettings.*PaletteRowOf(slot).AutoCreate;
}

TCompressionSettings TForm1::PipelineSettings(TOutputFormat slot) const {
  TCompressionSettings s = FSettings;
  if (const TSettingsPalette* palette = Palette(slot)) palette->ReadPipelineSettings(s);
  return s;
}

void TForm1::StoreTransparentColor(TColor colour) {
  if (auto* gif = qobject_cast<TForm7*>(Palette(TOutputFormat::GIF))) gif->SetTransparentSwatch(colour);
}

void TForm1::ShowActivePalette() {
  if (!FLoaded) return;
  const TOutputFormat active = ActiveSlot();
  for (TOutputFormat slot : kOutputFormats) {
    TSettingsPalette* palette = Palette(slot);
    if (!palette) continue;
    if (slot != active) {
      palette->hide();
      continue;
    }
    if (FPlacePalette[FormatIndex(slot)]) {
      palette->PlaceBeside(this);
      FPlacePalette[FormatIndex(slot)] = false;
    }
    palette->show();
  }
}

}  // namespace plumvex::gui
