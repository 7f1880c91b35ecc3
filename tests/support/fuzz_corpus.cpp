#include "support/fuzz_corpus.h"

#include <string>

namespace plumvex::test {

std::filesystem::path FuzzCorpusRoot() {
  // The build names the shared test data as "<source>/../shared/testdata";
  // the source tree is what comes before that tail.
  const std::string shared = PLUMVEX_SHARED_TESTDATA;
  const std::string tail = "/../shared/testdata";
  if (shared.size() <= tail.size() || shared.compare(shared.size() - tail.size(), tail.size(), tail) != 0)
    return {};
  const std::filesystem::path corpus =
      std::filesystem::path(shared.substr(0, shared.size() - tail.size())) / "fuzz" / "corpus";
  return std::filesystem::is_directory(corpus) ? corpus : std::filesystem::path();
}

}  // namespace plumvex::test
