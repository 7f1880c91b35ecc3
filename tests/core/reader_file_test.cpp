// Reading from disk: only regular files are read (a device never ends, a
// named pipe would block the open), the read never goes past the size the
// file had when opened, and every error names the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/platform/errors.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

std::string ErrorOf(const fs::path& path) {
  TIOParamsVals params;
  try {
    ReadImageFile(path, params);
  } catch (const EInvalidGraphic& e) {
    return e.what();
  }
  return "no error";
}

struct TSpecialCase {
  const char* Name;
  const char* FileName;
  // Makes the special file at the path; false when the system cannot.
  bool (*Make)(const fs::path&);
  friend void PrintTo(const TSpecialCase& c, std::ostream* os) { *os << c.Name; }
};

bool LinkTo(const fs::path& path, const char* target) {
  if (!fs::exists(target)) return false;
  fs::create_symlink(target, path);
  return true;
}

const TSpecialCase kSpecialCases[] = {
    {"link_to_dev_zero", "zero.png", [](const fs::path& p) { return LinkTo(p, "/dev/zero"); }},
    {"link_to_dev_urandom", "noise.bmp", [](const fs::path& p) { return LinkTo(p, "/dev/urandom"); }},
    {"named_pipe", "pipe.jpg", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    {"folder", "folder.gif", [](const fs::path& p) { return fs::create_directory(p); }},
};

class SpecialFiles : public ::testing::TestWithParam<TSpecialCase> {};

TEST_P(SpecialFiles, AreRefusedAsNotRegular) {
  test::TScratchDir dir;
  const fs::path path = dir / GetParam().FileName;
  if (!GetParam().Make(path)) GTEST_SKIP() << "cannot make " << GetParam().Name << " here";
  const std::string e = ErrorOf(path);
  EXPECT_NE(e.find(path.string() + ": "), std::string::npos) << e;
  EXPECT_NE(e.find("not a regular file"), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The I/O component keeps its picture when the file is refused.
TEST(ReaderFile, FailedLoadKeepsThePicture) {
  test::TScratchDir dir;
  fs::create_directory(dir / "folder.png");
  TImageEnIO io;
  io.Bitmap() = TBitmap(2, 2, 24);
  EXPECT_THROW(io.LoadFromFile(dir / "folder.png"), EInvalidGraphic);
  EXPECT_EQ(io.Bitmap().Width(), 2);
}

}  // namespace
}  // namespace plumvex
