#include "core/quality/result_figures.h"

#include "core/platform/size_text.h"

namespace plumvex {

std::string QualityPanelText(const TResultFigures& figures) {
  if (figures.JpegRecompressed) return std::string(kJpegRecompressedText);
  return figures.Quality ? QualityText(*figures.Quality) : std::string();
}

std::string TargetPanelText(const TResultFigures& figures, std::string_view decimalPoint) {
  if (!figures.Target || figures.Target->Met) return {};
  // Below a kilobyte the size text would round the excess to "0 Kb".
  const std::uint64_t over = figures.Target->MissedBy();
  const std::string by = over < 1024 ? std::to_string(over) + (over == 1 ? " byte" : " bytes")
                                     : SizeText(over, decimalPoint);
  return by + " over target";
}

}  // namespace plumvex
