#pragma once
// TCompressionSettings: the per-format settings that the palettes edit, the
// settings file stores, the batch job copies and the command line sets. Each
// field's name is its settings-file key; the range and default of every field
// live in the field tables below, which all front ends read.
#include <array>
#include <string_view>

namespace plumvex {

// TIF_compression values.
enum TTifCompressionChoice : int {
  tcNone = 1,
  tcPackBits = 2,
  tcCcittG3_1D = 3,
  tcCcittG3_2D = 4,
  tcCcittG4 = 5,
};

// The per-format compression settings with their design defaults.
struct TCompressionSettings {
  int JPG_quality = 75;         // 1..100
  int JPG_smooth = 10;          // 0..100
  bool Progressive_JPG = true;
  bool Create_JPG = true;

  int GIF_colors = 7;           // index 0..7: 2^(index+1) colours
  bool GIF_differing = false;   // dithering
  bool Transparent_GIF = false;
  bool Interlaced_GIF = false;
  bool Create_GIF = true;

  int PNG_colors = 7;           // index 0..7 as for GIF
  bool PNG_differing = false;
  bool Losless_PNG = true;
  bool Create_PNG = true;

  int TIF_compression = tcPackBits;  // 1..5, TTifCompressionChoice
  bool TIF_bw = true;
  int TIF_xdpi = 300;           // 1..10000
  int TIF_ydpi = 300;           // 1..10000
  bool Create_TIF = true;

  friend bool operator==(const TCompressionSettings&, const TCompressionSettings&) = default;
};

// Colour count of a colour index 0..7 (2, 4, ..., 256).
constexpr int ColorCountOfIndex(int index) { return 2 << index; }

// An integer field with its range and default.
struct TIntField {
  std::string_view Key;
  int TCompressionSettings::*Member;
  int Min, Max, Default;
};
// A boolean field with its default.
struct TBoolField {
  std::string_view Key;
  bool TCompressionSettings::*Member;
  bool Default;
};

inline constexpr std::array<TIntField, 7> kIntFields{{
    {"JPG_quality", &TCompressionSettings::JPG_quality, 1, 100, 75},
    {"JPG_smooth", &TCompressionSettings::JPG_smooth, 0, 100, 10},
    {"GIF_colors", &TCompressionSettings::GIF_colors, 0, 7, 7},
    {"PNG_colors", &TCompressionSettings::PNG_colors, 0, 7, 7},
    {"TIF_compression", &TCompressionSettings::TIF_compression, 1, 5, 2},
    {"TIF_xdpi", &TCompressionSettings::TIF_xdpi, 1, 10000, 300},
    {"TIF_ydpi", &TCompressionSettings::TIF_ydpi, 1, 10000, 300},
}};

inline constexpr std::array<TBoolField, 11> kBoolFields{{
    {"Progressive_JPG", &TCompressionSettings::Progressive_JPG, true},
    {"Create_JPG", &TCompressionSettings::Create_JPG, true},
    {"GIF_differing", &TCompressionSettings::GIF_differing, false},
    {"Transparent_GIF", &TCompressionSettings::Transparent_GIF, false},
    {"Interlaced_GIF", &TCompressionSettings::Interlaced_GIF, false},
    {"Create_GIF", &TCompressionSettings::Create_GIF, true},
    {"PNG_differing", &TCompressionSettings::PNG_differing, false},
    {"Losless_PNG", &TCompressionSettings::Losless_PNG, true},
    {"Create_PNG", &TCompressionSettings::Create_PNG, true},
    {"TIF_bw", &TCompressionSettings::TIF_bw, true},
    {"Create_TIF", &TCompressionSettings::Create_TIF, true},
}};

}  // namespace plumvex
