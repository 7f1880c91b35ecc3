#pragma once
// Helpers shared by the tests: scratch folders and the public test suites.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plumvex::test {

// A fresh empty folder under the system temp folder, removed at destruction.
class TScratchDir {
 public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Folder of the public test suites (BMP Suite, PngSuite), or empty when absent:
// tests that need it call GTEST_SKIP() then.
std::filesystem::path SharedTestData();

}  // namespace plumvex::test
