#pragma once
// The last step every format pipeline shares: the written file is decoded
// again, so that the result view shows what the file holds rather than what
// was handed to the writer.
#include <filesystem>

#include "core/pipelines/pipeline_result.h"
#include "core/platform/progress.h"

namespace plumvex {

// Decodes `file` into result.ReadBack and sets Width and Height from it. The
// reader's percent goes to `progress` (may be empty) as stage `stage` of
// `stages`. Throws what the reader throws (EInvalidGraphic); `result` is then
// left as it was.
void ReadBackInto(TPipelineResult& result, const std::filesystem::path& file,
                  const TStageProgress& progress = {}, int stage = 1, int stages = 1);

// The successful end of a pipeline: ReadBackInto, then FileSize from the file
// and Created. Throws as ReadBackInto does, or when the size cannot be taken.
void CompleteFromFile(TPipelineResult& result, const std::filesystem::path& file,
                      const TStageProgress& progress = {}, int stage = 1, int stages = 1);

}  // namespace plumvex
