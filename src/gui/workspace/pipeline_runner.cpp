#include "gui/workspace/pipeline_runner.h"

#include <exception>

namespace plumvex::gui {

struct TWorkspaceEngines::TState {};

TWorkspaceEngines::TWorkspaceEngines() : state_(std::make_unique<TState>()) {}
TWorkspaceEngines::~TWorkspaceEngines() = default;

bool TWorkspaceEngines::Available(TResultSlot) { return false; }

TPipelineResult TWorkspaceEngines::Run(TResultSlot slot, const TBitmap& picture,
                                       const TCompressionSettings& settings,
                                       const std::filesystem::path& tempFile,
                                       const TStageProgress& progress) {
  TPipelineResult result;
  try {
    switch (slot) {
      default:
        result.Error = "this format's pipeline is not built yet";
        break;
    }
  } catch (const std::exception& e) {
    result = TPipelineResult();
    result.Error = e.what();
  } catch (...) {
    result = TPipelineResult();
    result.Error = "unknown error";
  }
  return result;
}

}  // namespace plumvex::gui
