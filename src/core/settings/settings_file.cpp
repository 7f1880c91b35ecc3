#include "core/settings/settings_file.h"

#include <array>
#include <string_view>

#include "core/platform/errors.h"
#include "core/platform/ini_file.h"

namespace plumvex {
namespace {

constexpr std::string_view kPath = "Path";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kParameters = "Parameters";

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

void ReadCompression(const TIniFile& ini, TCompressionSettings& s) {
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Int)
      s.*f.Int = ini.ReadInteger(kParameters, f.Key, f.Default);
    else
      s.*f.Bool = ini.ReadBool(kParameters, f.Key, f.Default != 0);
  }
}

void WriteCompression(TIniFile& ini, const TCompressionSettings& s) {
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Int)
      ini.WriteInteger(kParameters, f.Key, s.*f.Int);
    else
      ini.WriteBool(kParameters, f.Key, s.*f.Bool);
  }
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
// compression fields, then the rest of the Parameters section.
template <class OnKey, class OnCompression>
void ForEachKey(OnKey&& onKey, OnCompression&& onCompression) {
  bool compressionDone = false;
  for (const TFileKey& k : kFileKeys) {
    if (k.Section == kParameters && !compressionDone) {
      onCompression();
      compressionDone = true;
    }
    onKey(k);
  }
}

}  // namespace

TSettingsFileValues ReadSettingsFile(const std::filesystem::path& iniName) {
  TSettingsFileValues v;
  try {
    const TIniFile ini(iniName);
    ForEachKey([&](const TFileKey& k) { ReadKey(ini, k, v); },
               [&] { ReadCompression(ini, v.FSettings); });
    ReadTargets(ini, v.FSettings.Targets);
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

bool WriteSettingsFile(const std::filesystem::path& iniName, const TSettingsFileValues& v) {
  try {
    TIniFile ini(iniName);
    ForEachKey([&](const TFileKey& k) { WriteKey(ini, k, v); },
               [&] { WriteCompression(ini, v.FSettings); });
    // After the 35 keys, so that their sections keep their place and order.
    WriteTargets(ini, v.FSettings.Targets);
    ini.UpdateFile();
  } catch (...) {
    return false;
  }
  return true;
}

TCompressionSettings ReadCompressionSettings(const std::filesystem::path& iniName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iniName, ec))
    throw EFileError("Cannot read settings file " + iniName.string() + ": no such file");
  const TIniFile ini(iniName);
  TCompressionSettings s;
  ReadCompression(ini, s);
  ReadTargets(ini, s.Targets);
  return s;
}

}  // namespace plumvex
