#include "core/pipelines/workspace_engines.h"

#include <exception>

namespace plumvex {

TPipelineResult TWorkspaceEngines::Run(TOutputFormat format, const TBitmap& picture,
                                       const TCompressionSettings& settings,
                                       const TPipelineTarget& target,
                                       const TPipelineProgress& progress) {
  TPipelineResult result;
  try {
    result = FormatOf(format).Run(picture, settings, pgImage1_, target, progress);
  } catch (const std::exception& e) {
    result = TPipelineResult();
    result.Error = e.what();
  } catch (...) {
    result = TPipelineResult();
    result.Error = "unknown error";
  }
  return result;
}

}  // namespace plumvex
