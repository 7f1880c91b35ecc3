// The core's layers: each folder of src/core includes only the folders below
// it, so that each layer can be read, built and tested without the ones above:
//
//   platform < colour, edit, writers, settings < pipelines < quality < batch
//
// (colour, edit, writers and settings each stand on platform alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

const fs::path kCoreFolder = PLUMVEX_CORE_SOURCE_FOLDER;

// The folders each folder of src/core may include, itself among them.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
  static const std::map<std::string, std::set<std::string>> allowed{
      {"platform", {"platform"}},
      {"colour", {"platform", "colour"}},
      {"edit", {"platform", "edit"}},
      {"writers", {"platform", "writers"}},
      {"settings", {"platform", "settings"}},
      {"pipelines", {"platform", "colour", "writers", "settings", "pipelines"}},
      {"quality", {"platform", "colour", "edit", "writers", "settings", "pipelines", "quality"}},
      {"batch",
       {"platform", "colour", "edit", "writers", "settings", "pipelines", "quality", "batch"}},
  };
  return allowed;
}

// Each `#include "core/<folder>/..."` line under `folder` whose <folder> is
// not in `allowed`, as "file:line: text".
std::vector<std::string> Breaches(const fs::path& folder, const std::set<std::string>& allowed) {
  static const std::regex include(R"re(^\s*#\s*include\s*"core/([a-z_]+)/)re");
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (std::regex_search(line, m, include) && !allowed.count(m[1].str()))
        found.push_back(fs::relative(entry.path(), folder).string() + ":" + std::to_string(number) +
                        ": " + line);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

class LayerRules : public ::testing::TestWithParam<std::string> {};

TEST_P(LayerRules, FolderIncludesOnlyTheLayersBelowIt) {
  const fs::path folder = kCoreFolder / GetParam();
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  const std::vector<std::string> breaches = Breaches(folder, AllowedIncludes().at(GetParam()));
  EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
}

INSTANTIATE_TEST_SUITE_P(Folders, LayerRules,
                         ::testing::Values("platform", "colour", "edit", "writers", "settings",
                                           "pipelines", "quality", "batch"),
                         [](const auto& info) { return info.param; });

// A new folder of the core has to take its place in the order first.
TEST(LayerRulesTable, EveryCoreFolderHasItsLayer) {
  std::set<std::string> folders, listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCoreFolder))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  for (const auto& [folder, allowed] : AllowedIncludes()) listed.insert(folder);
  EXPECT_EQ(folders, listed);
}

// The scan finds an upward include wherever it sits, and only that one.
TEST(LayerRulesTable, ScanReportsAnUpwardInclude) {
  test::TScratchDir dir;
  fs::create_directories(dir / "readers");
  std::ofstream(dir / "readers" / "x.cpp") << "#include \"core/platform/bitmap.h\"\n"
                                              "// #include is only text here\n"
                                              "  #  include \"core/writers/png_writer.h\"\n";
  std::ofstream(dir / "notes.txt") << "#include \"core/batch/batch_job.h\"\n";
  EXPECT_EQ(Breaches(dir.Path(), {"platform"}),
            (std::vector<std::string>{"readers/x.cpp:3:   #  include \"core/writers/png_writer.h\""}));
}

}  // namespace
}  // namespace plumvex
