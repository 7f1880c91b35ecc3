#include "core/quality/result_figures.h"

#include "core/quality/target_pipeline.h"

namespace plumvex {

std::string QualityPanelText(const TResultFigures& figures) {
  return figures.Quality ? QualityText(*figures.Quality) : std::string();
}

std::string TargetPanelText(const TResultFigures& figures) {
  return figures.Target ? TargetMissText(*figures.Target) : std::string();
}

}  // namespace plumvex
