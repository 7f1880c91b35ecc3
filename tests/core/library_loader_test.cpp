#include "core/platform/library_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace plumvex {
namespace {

// A library and a function to take from it, and the message expected (empty
// when the function must load).
struct TLoadCase {
  const char* Name;
  const char* Soname;
  const char* Function;
  const char* Message;
};
void PrintTo(const TLoadCase& c, std::ostream* os) { *os << c.Name; }

class LibraryLoaderTable : public ::testing::TestWithParam<TLoadCase> {};

// A missing library or function must be reported by name (so that a user
// knows which package to install) and leave the pointer null, never a
// dangling guess; a present one must be callable.
TEST_P(LibraryLoaderTable, NamesWhatIsMissing) {
  const TLoadCase& c = GetParam();
  TLibraryLoader loader("Test support");
  double (*function)(double) = nullptr;
  loader.Resolve(loader.Open(c.Soname), c.Function, function);
  if (*c.Message == '\0') {
    EXPECT_EQ(loader.Error(), "");
    ASSERT_NE(function, nullptr);
    EXPECT_DOUBLE_EQ(function(0.0), std::cos(0.0));
  } else {
    EXPECT_EQ(loader.Error().rfind(c.Message, 0), 0u) << loader.Error();
    EXPECT_EQ(function, nullptr);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryLoaderTable,
    ::testing::Values(
        TLoadCase{"Present", "libm.so.6", "cos", ""},
        TLoadCase{"MissingLibrary", "libplumvex-absent.so.1", "cos",
                  "Test support is not available: cannot load libplumvex-absent.so.1 ("},
        TLoadCase{"MissingFunction", "libm.so.6", "plumvex_absent",
                  "Test support is not available: libm.so.6 has no plumvex_absent"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first failure is the cause; what fails after it (functions of a library
// that never loaded) must not replace it.
TEST(LibraryLoader, KeepsTheFirstFailure) {
  TLibraryLoader loader("Test support");
  const auto absent = loader.Open("libplumvex-absent.so.1");
  double (*function)(double) = nullptr;
  loader.Resolve(absent, "cos", function);
  loader.Resolve(loader.Open("libm.so.6"), "plumvex_absent", function);
  EXPECT_EQ(loader.Error().rfind("Test support is not available: cannot load libplumvex-absent", 0), 0u)
      << loader.Error();
}

#define PLUMVEX_TEST_FUNCTIONS(X) X(cosf) X(sqrtf)
struct TMathTable {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_TEST_FUNCTIONS)
};

// Every function a table lists is filled, each with its own function: a
// field left out or filled with another's pointer would crash or misdraw
// only in the reader that calls it.
TEST(LibraryLoader, LoadFunctionsFillsEveryField) {
  const TLoadedTable<TMathTable> loaded = LoadFunctions<TMathTable>("Test support", "libm.so.6");
  EXPECT_EQ(loaded.Error, "");
  ASSERT_NE(loaded.Functions.cosf, nullptr);
  ASSERT_NE(loaded.Functions.sqrtf, nullptr);
  EXPECT_FLOAT_EQ(loaded.Functions.cosf(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(loaded.Functions.sqrtf(16.0f), 4.0f);
}

TEST(LibraryLoader, LoadFunctionsNamesAMissingLibrary) {
  const TLoadedTable<TMathTable> loaded = LoadFunctions<TMathTable>("Test support", "libplumvex-absent.so.1");
  EXPECT_EQ(loaded.Error.rfind("Test support is not available: cannot load libplumvex-absent.so.1", 0), 0u)
      << loaded.Error;
  EXPECT_EQ(loaded.Functions.cosf, nullptr);
}

struct TFailingTable {
  int Value = 0;
};
int failingLoads = 0;
TLoadedTable<TFailingTable> LoadFailing() {
  ++failingLoads;
  return {{}, "Test support is not available: cannot load libplumvex-absent.so.1"};
}

// A failed load is not retried on every picture (each try costs a search of
// the library path), and every caller gets the same reason.
TEST(LibraryLoader, LoadOnceRepeatsTheFailure) {
  for (int call = 0; call < 3; ++call) {
    try {
      LoadOnce<TFailingTable, &LoadFailing>();
      ADD_FAILURE() << "a failed load returned a table";
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Test support is not available: cannot load libplumvex-absent.so.1");
    }
  }
  EXPECT_EQ(failingLoads, 1);
}

}  // namespace
}  // namespace plumvex
