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

// The compression keys of the Parameters section in the file's order (which is
// not the order of the field tables).
constexpr std::array<std::string_view, 18> kCompressionKeys{
    "Create_JPG",    "Create_GIF",      "Create_PNG",     "Create_TIF",    "JPG_quality",
    "JPG_smooth",    "Progressive_JPG", "GIF_colors",     "GIF_differing", "Transparent_GIF",
    "Interlaced_GIF", "PNG_colors",     "PNG_differing",  "Losless_PNG",   "TIF_compression",
    "TIF_bw",        "TIF_xdpi",        "TIF_ydpi"};

const TIntField* IntField(std::string_view key) {
  for (const TIntField& f : kIntFields)
    if (f.Key == key) return &f;
  return nullptr;
}
const TBoolField* BoolField(std::string_view key) {
  for (const TBoolField& f : kBoolFields)
    if (f.Key == key) return &f;
  return nullptr;
}

void ReadCompression(const TIniFile& ini, TCompressionSettings& s) {
  for (std::string_view key : kCompressionKeys) {
    if (const TIntField* f = IntField(key))
      s.*(f->Member) = ini.ReadInteger(kParameters, key, f->Default);
    else if (const TBoolField* b = BoolField(key))
      s.*(b->Member) = ini.ReadBool(kParameters, key, b->Default);
  }
}

void WriteCompression(TIniFile& ini, const TCompressionSettings& s) {
  for (std::string_view key : kCompressionKeys) {
    if (const TIntField* f = IntField(key))
      ini.WriteInteger(kParameters, key, s.*(f->Member));
    else if (const TBoolField* b = BoolField(key))
      ini.WriteBool(kParameters, key, s.*(b->Member));
  }
}

}  // namespace

TSettingsFileValues ReadSettingsFile(const std::filesystem::path& iniName) {
  const TSettingsFileValues defaults;
  TSettingsFileValues v;
  try {
    const TIniFile ini(iniName);
    v.FOpenPath = ini.ReadString(kPath, "Open", defaults.FOpenPath);
    v.FSaveJpgPath = ini.ReadString(kPath, "Save_JPG", defaults.FSaveJpgPath);
    v.FSaveGifPath = ini.ReadString(kPath, "Save_GIF", defaults.FSaveGifPath);
    v.FSavePngPath = ini.ReadString(kPath, "Save_PNG", defaults.FSavePngPath);
    v.FSaveTifPath = ini.ReadString(kPath, "Save_TIF", defaults.FSaveTifPath);
    v.Left = ini.ReadInteger(kWindow, "Left", defaults.Left);
    v.Top = ini.ReadInteger(kWindow, "Top", defaults.Top);
    v.Width = ini.ReadInteger(kWindow, "Width", defaults.Width);
    v.Height = ini.ReadInteger(kWindow, "Height", defaults.Height);
    v.FSplitPos = ini.ReadInteger(kWindow, "S_Position", defaults.FSplitPos);
    ReadCompression(ini, v.FSettings);
    v.U_width = ini.ReadInteger(kParameters, "U_width", defaults.U_width);
    v.U_height = ini.ReadInteger(kParameters, "U_height", defaults.U_height);
    v.U_resolution = ini.ReadInteger(kParameters, "U_resolution", defaults.U_resolution);
    v.R_resolution = ini.ReadInteger(kParameters, "R_resolution", defaults.R_resolution);
    v.R_quality = ini.ReadInteger(kParameters, "R_quality", defaults.R_quality);
    v.FHorizontalPanels = ini.ReadBool(kParameters, "Horizontal_panels", defaults.FHorizontalPanels);
    v.FBatchPath = ini.ReadString(kParameters, "Batch_path", defaults.FBatchPath);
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
    ini.WriteString(kPath, "Open", v.FOpenPath);
    ini.WriteString(kPath, "Save_JPG", v.FSaveJpgPath);
    ini.WriteString(kPath, "Save_GIF", v.FSaveGifPath);
    ini.WriteString(kPath, "Save_PNG", v.FSavePngPath);
    ini.WriteString(kPath, "Save_TIF", v.FSaveTifPath);
    ini.WriteInteger(kWindow, "Left", v.Left);
    ini.WriteInteger(kWindow, "Top", v.Top);
    ini.WriteInteger(kWindow, "Width", v.Width);
    ini.WriteInteger(kWindow, "Height", v.Height);
    ini.WriteInteger(kWindow, "S_Position", v.FSplitPos);
    WriteCompression(ini, v.FSettings);
    ini.WriteInteger(kParameters, "U_width", v.U_width);
    ini.WriteInteger(kParameters, "U_height", v.U_height);
    ini.WriteInteger(kParameters, "U_resolution", v.U_resolution);
    ini.WriteInteger(kParameters, "R_resolution", v.R_resolution);
    ini.WriteInteger(kParameters, "R_quality", v.R_quality);
    ini.WriteBool(kParameters, "Horizontal_panels", v.FHorizontalPanels);
    ini.WriteString(kParameters, "Batch_path", v.FBatchPath);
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
  return s;
}

int BoundSplitPos(int pos, int clientSize) {
  if (pos > clientSize - 70) pos = clientSize - 70;
  if (pos < 70) pos = 70;
  return pos;
}

}  // namespace plumvex
