#pragma once
// Where the committed fuzz corpus of this checkout lies.
#include <filesystem>

namespace plumvex::test {

// The folder fuzz/corpus of the source tree, or empty when it cannot be found
// (tests that need it skip then).
std::filesystem::path FuzzCorpusRoot();

}  // namespace plumvex::test
