#pragma once
// The result of a pipeline run that threw: one mapping of the exception being
// handled to a failed result, for every caller that runs a pipeline.
#include <exception>

#include "core/pipelines/pipeline_result.h"
#include "core/platform/file_replace.h"

namespace plumvex {

// Call inside a catch block: a result not created, with the exception's
// message and whether the storage was at fault (a full disk, an I/O error).
inline TPipelineResult FailedRunResult() {
  TPipelineResult result;
  try {
    throw;
  } catch (const EStorageFault& e) {
    result.Error = e.what();
    result.StorageFault = true;
  } catch (const std::exception& e) {
    result.Error = e.what();
  } catch (...) {
    result.Error = "unknown error";
  }
  return result;
}

}  // namespace plumvex
