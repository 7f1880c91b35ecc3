#pragma once
// TWorkspaceEngines: the core side of the workspace: the work pixel graphic
// (PGImage1) that persists between runs, and the call of each format's
// pipeline. No Qt here; the window only hands pictures and settings in.
#include <filesystem>
#include <memory>
#include <optional>

#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"
#include "core/platform/progress.h"
#include "core/settings/compression_settings.h"
#include "gui/workspace/result_slots.h"

namespace plumvex::gui {

// Runs the four pipelines for the main window and owns their shared state.
class TWorkspaceEngines {
 public:
  TWorkspaceEngines();
  ~TWorkspaceEngines();
  TWorkspaceEngines(const TWorkspaceEngines&) = delete;
  TWorkspaceEngines& operator=(const TWorkspaceEngines&) = delete;

  // Runs the pipeline of `slot` over `picture`, writing `tempFile`. Never
  // throws: every failure comes back as a result that is not created. The
  // JPEG writer may widen a picture that is neither 1 nor 24 bits deep to 24
  // bits in place, as its I/O component always has.
  TPipelineResult Run(TResultSlot slot, TBitmap& picture, const TCompressionSettings& settings,
                      const std::filesystem::path& tempFile, const TStageProgress& progress);

  // The transparent colour the last GIF run picked (the palette's hidden swatch).
  std::optional<TColor> LastTransparentColor() const { return lastTransparentColor_; }

 private:
  struct TState;
  std::unique_ptr<TState> state_;
  std::optional<TColor> lastTransparentColor_;
};

}  // namespace plumvex::gui
