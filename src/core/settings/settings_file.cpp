#include "core/settings/settings_file.h"

#include <array>
#include <string_view>

#include "core/platform/errors.h"
#include "core/platform/ini_file.h"
#include "core/settings/batch_options.h"

namespace plumvex {
namespace {

constexpr std::string_view kPath = "Path";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kParameters = "Parameters";
// The batch window's options, after every section of older files, so that
// those read and write exactly as before.
constexpr std::string_view kBatch = "Batch";

// The keys of the settings file that are not compression fields, in file
// order, each bound to its member of TSettingsFileValues (whose initialisers
// are the defaults). The compression fields (kSettingsFields) follow the
// Window section.
struct TFileKey {
  std::string_view Section;
  std::string_view Key;
  std::string TSettingsFileValues::*Text = nullptr;
  int TSettingsFileValues::*Number = nullptr;
  bool TSettingsFileValues::*Flag = nullptr;
};

using V = TSettingsFileValues;
constexpr std::array<TFileKey, 17> kFileKeys{{
    {kPath, "Open", &V::FOpenPath},
    {kPath, "Save_JPG", &V::FSaveJpgPath},
    {kPath, "Save_GIF", &V::FSaveGifPath},
    {kPath, "Save_PNG", &V::FSavePngPath},
    {kPath, "Save_TIF", &V::FSaveTifPath},
    {kWindow, "Left", nullptr, &V::Left},
    {kWindow, "Top", nullptr, &V::Top},
    {kWindow, "Width", nullptr, &V::Width},
    {kWindow, "Height", nullptr, &V::Height},
    {kWindow, "S_Position", nullptr, &V::FSplitPos},
    {kParameters, "U_width", nullptr, &V::U_width},
    {kParameters, "U_height", nullptr, &V::U_height},
    {kParameters, "U_resolution", nullptr, &V::U_resolution},
    {kParameters, "R_resolution", nullptr, &V::R_resolution},
    {kParameters, "R_quality", nullptr, &V::R_quality},
    {kParameters, "Horizontal_panels", nullptr, nullptr, &V::FHorizontalPanels},
    {kParameters, "Batch_path", &V::FBatchPath},
}};

constexpr std::array<TFileKey, 7> kBatchKeys{{
    {kBatch, "Skip_larger", nullptr, nullptr, &V::FBatchSkipLarger},
    {kBatch, "Suffix", &V::FBatchSuffix},
    {kBatch, "Keep_dates", nullptr, nullptr, &V::FBatchKeepDates},
    {kBatch, "Fit", nullptr, nullptr, &V::FBatchFit},
    {kBatch, "Fit_width", nullptr, &V::FBatchFitWidth},
    {kBatch, "Fit_height", nullptr, &V::FBatchFitHeight},
    {kBatch, "Subfolders", nullptr, nullptr, &V::FBatchSubfolders},
}};

// The compression fields of `section`, in table order.
void ReadCompression(const TIniFile& ini, std::string_view section, TCompressionSettings& s) {
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Section != section) continue;
    if (f.Int)
      s.*f.Int = ini.ReadInteger(f.Section, f.Key, f.Default);
    else
      s.*f.Bool = ini.ReadBool(f.Section, f.Key, f.Default != 0);
  }
}

void WriteCompression(TIniFile& ini, std::string_view section, const TCompressionSettings& s) {
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Section != section) continue;
    if (f.Int)
      ini.WriteInteger(f.Section, f.Key, s.*f.Int);
    else
      ini.WriteBool(f.Section, f.Key, s.*f.Bool);
  }
}

// Every compression field in every section.
void ReadAllCompression(const TIniFile& ini, TCompressionSettings& s) {
  ReadCompression(ini, kParametersSection, s);
  ReadCompression(ini, kWebFormatsSection, s);
}

// The "Target size" section. A limit outside 1 KB..1 GB reads as the default.
void ReadTargets(const TIniFile& ini, TTargetSizes& targets) {
  for (const TTargetSizeField& f : kTargetSizeFields) {
    TTargetSize& t = targets.*f.Member;
    t.On = ini.ReadBool(kTargetSizeSection, TargetOnKey(f), false);
    int kb = ini.ReadInteger(kTargetSizeSection, TargetKbKey(f), kTargetKbDefault);
    if (kb < kTargetKbMin || kb > kTargetKbMax) kb = kTargetKbDefault;
    t.Bytes = std::uint64_t(kb) * 1024;
  }
}

void WriteTargets(TIniFile& ini, const TTargetSizes& targets) {
  for (const TTargetSizeField& f : kTargetSizeFields) {
    const TTargetSize& t = targets.*f.Member;
    ini.WriteBool(kTargetSizeSection, TargetOnKey(f), t.On);
    ini.WriteInteger(kTargetSizeSection, TargetKbKey(f), t.Kb());
  }
}

void ReadKey(const TIniFile& ini, const TFileKey& k, TSettingsFileValues& v) {
  const TSettingsFileValues defaults;
  if (k.Text) v.*k.Text = ini.ReadString(k.Section, k.Key, defaults.*k.Text);
  if (k.Number) v.*k.Number = ini.ReadInteger(k.Section, k.Key, defaults.*k.Number);
  if (k.Flag) v.*k.Flag = ini.ReadBool(k.Section, k.Key, defaults.*k.Flag);
}

void WriteKey(TIniFile& ini, const TFileKey& k, const TSettingsFileValues& v) {
  if (k.Text) ini.WriteString(k.Section, k.Key, v.*k.Text);
  if (k.Number) ini.WriteInteger(k.Section, k.Key, v.*k.Number);
  if (k.Flag) ini.WriteBool(k.Section, k.Key, v.*k.Flag);
}

// Visits every key in file order: the path and window keys, then the
// compression fields of Parameters, then the rest of the Parameters section,
// then the Web formats section (after all the keys of older files, whose
// order stays as it was).
template <class OnKey, class OnCompression>
void ForEachKey(OnKey&& onKey, OnCompression&& onCompression) {
  bool compressionDone = false;
  for (const TFileKey& k : kFileKeys) {
    if (k.Section == kParameters && !compressionDone) {
      onCompression(kParametersSection);
      compressionDone = true;
    }
    onKey(k);
  }
  onCompression(kWebFormatsSection);
}

}  // namespace

TSettingsFileValues ReadSettingsFile(const std::filesystem::path& iniName) {
  TSettingsFileValues v;
  try {
    const TIniFile ini(iniName);
    ForEachKey([&](const TFileKey& k) { ReadKey(ini, k, v); },
               [&](std::string_view section) { ReadCompression(ini, section, v.FSettings); });
    ReadTargets(ini, v.FSettings.Targets);
    for (const TFileKey& k : kBatchKeys) ReadKey(ini, k, v);
    // A box side out of range, or a suffix that would leave the folder, reads
    // as the default.
    const TSettingsFileValues defaults;
    if (v.FBatchFitWidth < 1 || v.FBatchFitWidth > kFitSideMax) v.FBatchFitWidth = defaults.FBatchFitWidth;
    if (v.FBatchFitHeight < 1 || v.FBatchFitHeight > kFitSideMax) v.FBatchFitHeight = defaults.FBatchFitHeight;
    if (!SuffixProblem(v.FBatchSuffix).empty()) v.FBatchSuffix.clear();
  } catch (...) {
    // The window applied the geometry as it was read; only that survives.
    TSettingsFileValues fallback;
    fallback.Left = v.Left;
    fallback.Top = v.Top;
    fallback.Width = v.Width;
    fallback.Height = v.Height;
    return fallback;
  }
  return v;
}

namespace {

// Every key of `v` in table order, then the size limits.
void WriteAllKeys(TIniFile& ini, const TSettingsFileValues& v) {
  ForEachKey([&](const TFileKey& k) { WriteKey(ini, k, v); },
             [&](std::string_view section) { WriteCompression(ini, section, v.FSettings); });
  // After every other key, so that their sections keep their place and order.
  WriteTargets(ini, v.FSettings.Targets);
  for (const TFileKey& k : kBatchKeys) WriteKey(ini, k, v);
}

}  // namespace

bool WriteSettingsFile(const std::filesystem::path& iniName, const TSettingsFileValues& v,
                       const TSettingsFileValues* readAtStart) {
  try {
    TIniFile ini(iniName);
    if (!readAtStart) {
      WriteAllKeys(ini, v);
    } else {
      // Both sets of values as the file would hold them (in memory only).
      TIniFile now{std::filesystem::path()}, before{std::filesystem::path()};
      WriteAllKeys(now, v);
      WriteAllKeys(before, *readAtStart);
      for (const TIniFile::TEntry& e : now.Entries()) {
        const bool changed = before.ReadString(e.Section, e.Key, "") != e.Value;
        if (changed || !ini.HasKey(e.Section, e.Key)) ini.WriteString(e.Section, e.Key, e.Value);
      }
    }
    ini.UpdateFile();
  } catch (...) {
    return false;
  }
  return true;
}

TCompressionSettings ReadCompressionSettings(const std::filesystem::path& iniName) {
  std::error_code ec;
  if (!std::filesystem::exists(iniName, ec))
    throw EFileError("Cannot read settings file " + iniName.string() + ": no such file");
  // A device, pipe or folder is refused by the reading itself, by name.
  const TIniFile ini(iniName);
  TCompressionSettings s;
  ReadAllCompression(ini, s);
  ReadTargets(ini, s.Targets);
  return s;
}

}  // namespace plumvex
