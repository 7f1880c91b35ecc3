// Replays the committed fuzz corpus through the readers in the ordinary test
// run, so every input that ever troubled a reader (and every seed) is read
// again by `make test`: each must decode or be refused with EInvalidGraphic.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fuzz_corpus.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

struct TCorpusTarget {
  const char* Folder;     // fuzz target whose corpus it is
  const char* FileName;   // the name the target reads its input under
  friend void PrintTo(const TCorpusTarget& t, std::ostream* os) { *os << t.Folder; }
};

const TCorpusTarget kTargets[] = {
    {"avi_reader_fuzz", "corpus.avi"}, {"bmp_reader_fuzz", "corpus.bmp"}, {"emf_reader_fuzz", "corpus.emf"},
    {"gif_reader_fuzz", "corpus.gif"}, {"ico_reader_fuzz", "corpus.ico"}, {"jpeg_reader_fuzz", "corpus.jpg"},
    {"pcx_reader_fuzz", "corpus.pcx"}, {"png_reader_fuzz", "corpus.png"}, {"pnm_reader_fuzz", "corpus.ppm"},
    {"tga_reader_fuzz", "corpus.tga"}, {"tiff_reader_fuzz", "corpus.tif"}, {"wmf_reader_fuzz", "corpus.wmf"},
};

class FuzzCorpus : public ::testing::TestWithParam<TCorpusTarget> {};

TEST_P(FuzzCorpus, EveryInputDecodesOrIsRefused) {
  const fs::path root = test::FuzzCorpusRoot();
  if (root.empty()) GTEST_SKIP() << "no fuzz corpus beside the sources";
  const fs::path folder = root / GetParam().Folder;
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++inputs;
    TIOParamsVals params;
    try {
      ReadImage(test::ReadAll(entry.path()), GetParam().FileName, params);
    } catch (const EInvalidGraphic&) {
    }
  }
  EXPECT_GT(inputs, 0) << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.Folder); });

}  // namespace
}  // namespace plumvex
