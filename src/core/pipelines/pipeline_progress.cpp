/*
 * Builds the one progress sink the pipelines report through. Steps makes a counting sink whose bar
 * only runs the idle callback. Percent and Reduction wrap the same bar with a fixed stage and
 * stage count. StageDone drives the batch gauge.
 */
#include "core/pipelines/pipeline.h"

#include "core/pipelines/reduce_progress.h"

namespace plumvex {

TPipelineProgress TPipelineProgress::Steps(std::function<void()> step, std::function<void()> idle) {
  TPipelineProgress progress;
  progress.step_ = std::move(step);
  // Nothing is drawn: every report of a reader, writer or reduction only lets
  // the caller's events run.
  if (idle) progress.bar_ = [idle = std::move(idle)](int, int, int) { idle(); };
  return progress;
}

void TPipelineProgress::Mark(int stage, int stages, int percent) const {
  if (bar_) bar_(stage, stages, percent);
}

TPercentProgress TPipelineProgress::Percent(int stage, int stages) const {
  if (!bar_) return {};
  return [bar = bar_, stage, stages](int percent) { bar(stage, stages, percent); };
}

TPGProgressEvent TPipelineProgress::Reduction(int stage, int stages) const {
  // A reduction handler is still needed without a bar when a stop request is set, since it is the
  // only place that sets abort.
  if (!bar_ && !stop_) return {};
  return [bar = bar_, stop = stop_, stage, stages](TPixelGraphic&, int step, int max, bool& abort) {
    if (bar) bar(stage, stages, ReducePercent(step, max));
    if (stop && stop()) abort = true;
  };
}

void TPipelineProgress::StageDone() const {
  if (step_) step_();
}

}  // namespace plumvex
