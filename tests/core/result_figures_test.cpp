// The status panels' texts of a created result.
#include "core/quality/result_figures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace plumvex {
namespace {

TResultFigures WithTarget(std::uint64_t target, std::uint64_t size) {
  TResultFigures f;
  f.Target = TTargetOutcome{};
  f.Target->Target = target;
  f.Target->Size = size;
  f.Target->Met = size <= target;
  return f;
}

struct TPanelCase {
  std::string Name;
  TResultFigures Figures;
  std::string Quality, Target;
};
void PrintTo(const TPanelCase& c, std::ostream* os) { *os << c.Name; }

class ResultPanels : public testing::TestWithParam<TPanelCase> {};

// Guards the panel texts: nothing for a result that was not measured or met
// its limit, "lossless" only for an exact result, and a miss below a
// kilobyte still saying how many bytes.
TEST_P(ResultPanels, SayWhatTheFiguresHold) {
  EXPECT_EQ(QualityPanelText(GetParam().Figures), GetParam().Quality);
  EXPECT_EQ(TargetPanelText(GetParam().Figures, ","), GetParam().Target);
}

TResultFigures Measured(double ssim, bool lossless) {
  TResultFigures f;
  f.Quality = TQualityFigures{ssim, lossless ? std::numeric_limits<double>::infinity() : 30.0, lossless};
  return f;
}

TResultFigures Recompressed() {
  TResultFigures f = Measured(0.9991, false);
  f.JpegRecompressed = true;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultPanels,
    testing::Values(TPanelCase{"NotMeasured", {}, "", ""},
                    TPanelCase{"Lossless", Measured(1.0, true), "lossless", ""},
                    TPanelCase{"Lossy", Measured(0.98765, false), "SSIM 0.987", ""},
                    TPanelCase{"JpegRecompressed", Recompressed(), "lossless (JPEG recompressed)", ""},
                    TPanelCase{"LimitMet", WithTarget(1000, 1000), "", ""},
                    TPanelCase{"MissedByBytes", WithTarget(1000, 1026), "", "26 bytes over target"},
                    TPanelCase{"MissedByOneByte", WithTarget(1000, 1001), "", "1 byte over target"},
                    TPanelCase{"MissedByKilobytes", WithTarget(204800, 217600), "", "12,5 Kb over target"}),
    [](const testing::TestParamInfo<TPanelCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex
