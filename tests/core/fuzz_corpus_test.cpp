// Replays every committed fuzz input through the reader its fuzz target
// feeds, without the fuzzer: an input that once crashed, hung or
// over-allocated a reader must be refused cleanly (or read) by every build.
// The reader is chosen by the file name the target hands to ReadImage
// ("fuzz.bmp" in fuzz/bmp_reader_fuzz.cpp), so a new target with its corpus
// is replayed here without changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzFolder = PLUMVEX_FUZZ_FOLDER;

// One committed input and the file name its target reads it as.
struct TCorpusInput {
  std::string Target;    // "bmp_reader_fuzz"
  fs::path File;
  std::string ReadAs;    // "fuzz.bmp"; empty when the target names none
};

void PrintTo(const TCorpusInput& c, std::ostream* os) { *os << c.Target << "/" << c.File.filename().string(); }

// The "fuzz.<ext>" name a target's source passes to the reader.
std::string ReadAsName(const std::string& target) {
  std::ifstream in(kFuzzFolder / (target + ".cpp"));
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex kName("\"(fuzz\\.[A-Za-z0-9]+)\"");
  std::smatch match;
  const std::string source = text.str();
  return std::regex_search(source, match, kName) ? match[1].str() : std::string();
}

std::vector<TCorpusInput> CorpusInputs() {
  std::vector<TCorpusInput> inputs;
  std::error_code ec;
  for (const auto& folder : fs::directory_iterator(kFuzzFolder / "corpus", ec)) {
    if (!folder.is_directory()) continue;
    const std::string target = folder.path().filename().string();
    const std::string readAs = ReadAsName(target);
    for (const auto& file : fs::directory_iterator(folder.path()))
      if (file.is_regular_file()) inputs.push_back({target, file.path(), readAs});
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const TCorpusInput& a, const TCorpusInput& b) { return a.File < b.File; });
  return inputs;
}

class FuzzCorpus : public ::testing::TestWithParam<TCorpusInput> {};

TEST_P(FuzzCorpus, ReaderRefusesOrReadsWithoutCrashing) {
  const TCorpusInput& input = GetParam();
  ASSERT_FALSE(input.ReadAs.empty())
      << "fuzz/" << input.Target << ".cpp names no \"fuzz.<ext>\" file for its reader";
  const std::vector<std::uint8_t> bytes = test::ReadAll(input.File);
  TIOParamsVals params;
  try {
    const TBitmap picture = ReadImage(bytes, input.ReadAs, params);
    EXPECT_GT(picture.Width(), 0);
    EXPECT_GT(picture.Height(), 0);
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find(input.ReadAs), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, FuzzCorpus, ::testing::ValuesIn(CorpusInputs()),
                         [](const ::testing::TestParamInfo<TCorpusInput>& info) {
                           std::string name =
                               info.param.Target + "_" + info.param.File.filename().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace plumvex
