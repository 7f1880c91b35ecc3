/*
 * Decodes a written file again into a pipeline result: ReadBackInto fills ReadBack, Width and
 * Height, and CompleteFromFile adds the file's byte size and marks the result created.
 */
#include "core/pipelines/read_back.h"

#include <utility>

#include "core/platform/image_reader.h"

namespace plumvex {

void ReadBackInto(TPipelineResult& result, const std::filesystem::path& file,
                  const TStageProgress& progress, int stage, int stages) {
  TIOParamsVals params;
  TReadOptions options;
  if (progress)
    options.OnProgress = [&progress, stage, stages](int percent) {
      progress(stage, stages, percent);
    };
  TBitmap readBack = ReadImageFile(file, params, options);
  // These fields are set only after ReadImageFile returns, so a reader that throws leaves the
  // result as it was.
  result.Width = readBack.Width();
  result.Height = readBack.Height();
  result.ReadBack = std::move(readBack);
}

void CompleteFromFile(TPipelineResult& result, const std::filesystem::path& file,
                      const TStageProgress& progress, int stage, int stages) {
  ReadBackInto(result, file, progress, stage, stages);
  result.FileSize = std::filesystem::file_size(file);
  result.Created = true;
}

}  // namespace plumvex
