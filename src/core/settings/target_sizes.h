#pragma once
// "Make it fit N KB": a size limit per output format. Off by default; when it
// is on, creating that format's result searches for the setting whose file
// fits (core/quality/target_formats.h) instead of using the palette's value.
//
// The limits live in the settings file's own section "Target size", two keys
// per format ("JPG_target" on/off, "JPG_target_KB" the limit in kilobytes),
// so that the Parameters section and its keys stay exactly as they were and a
// file written before the limits existed reads unchanged. kTargetSizeFields is
// the one place a format's keys are named; a new format adds one member to
// TTargetSizes and one row there.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plumvex {

// The section of the settings file that holds the limits.
inline constexpr std::string_view kTargetSizeSection = "Target size";

// Range and default of the limit as the palettes and the settings file give
// it, in kilobytes (1024 bytes). The command line may also give bytes.
inline constexpr int kTargetKbMin = 1;
inline constexpr int kTargetKbMax = 1024 * 1024;  // 1 GB, far beyond any picture's file
inline constexpr int kTargetKbDefault = 200;

// The size limit of one format's results.
struct TTargetSize {
  bool On = false;
  std::uint64_t Bytes = std::uint64_t(kTargetKbDefault) * 1024;

  // The limit in whole kilobytes, as the palettes' boxes show it (rounded
  // down, at least kTargetKbMin).
  int Kb() const;
  friend bool operator==(const TTargetSize&, const TTargetSize&) = default;
};

// The limits of every output format.
struct TTargetSizes {
  TTargetSize JPG, GIF, PNG, TIF, WEBP, AVIF, JXL;
  friend bool operator==(const TTargetSizes&, const TTargetSizes&) = default;
};

// One format's limit: the settings-file key prefix and its member.
struct TTargetSizeField {
  std::string_view Format;  // "JPG": keys "JPG_target" and "JPG_target_KB"
  TTargetSize TTargetSizes::*Member = nullptr;
};

// Rows are only ever appended: the keys are written in this order.
inline constexpr std::array<TTargetSizeField, 7> kTargetSizeFields{{
    {"JPG", &TTargetSizes::JPG},
    {"GIF", &TTargetSizes::GIF},
    {"PNG", &TTargetSizes::PNG},
    {"TIF", &TTargetSizes::TIF},
    {"WEBP", &TTargetSizes::WEBP},
    {"AVIF", &TTargetSizes::AVIF},
    {"JXL", &TTargetSizes::JXL},
}};

// "JPG_target": on/off, written as 1 or 0.
std::string TargetOnKey(const TTargetSizeField& field);
// "JPG_target_KB": the limit in kilobytes.
std::string TargetKbKey(const TTargetSizeField& field);

}  // namespace plumvex
