/*
 * Builds the two panel texts from one result's figures: the quality text, replaced by a fixed text
 * for a recompressed JPEG, and the amount by which a missed size target was exceeded.
 */
#include "core/quality/result_figures.h"

#include "core/platform/size_text.h"
#include "core/platform/ui_text.h"

namespace plumvex {

std::string QualityPanelText(const TResultFigures& figures) {
  if (figures.JpegRecompressed) return std::string(kJpegRecompressedText);
  return figures.Quality ? QualityText(*figures.Quality) : std::string();
}

std::string TargetPanelText(const TResultFigures& figures, std::string_view decimalPoint) {
  if (!figures.Target || figures.Target->Met) return {};
  // Below a kilobyte the size text would round the excess to "0 Kb".
  const std::uint64_t over = figures.Target->MissedBy();
  const std::string bytes = std::to_string(over);
  // 1024 bytes and more go through SizeText with the given decimal point; below that the excess is
  // spelled out in bytes, singular only for exactly 1.
  const std::string by = over >= 1024 ? SizeText(over, decimalPoint)
                         : over == 1  ? FillIn(LocalText("Quality", "%1 byte"), {bytes})
                                      : FillIn(LocalText("Quality", "%1 bytes"), {bytes});
  return FillIn(LocalText("Quality", "%1 over target"), {by});
}

}  // namespace plumvex
