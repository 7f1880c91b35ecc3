/*
 * Parses a "K/N" shard text and picks one share's sources by dealing the sorted, deduplicated
 * paths round-robin.
 */
#include "cli/shard.h"

#include <algorithm>
#include <charconv>

#include "cli/cli_options.h"

namespace plumvex::cli {
namespace {

bool WholeNumber(std::string_view text, int& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, trailing text such as "2x", and a number beyond int all fail; from_chars takes no
  // leading plus or spaces.
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

TShard ParseShard(const std::string& text) {
  const auto slash = text.find('/');
  TShard shard;
  // Only the first slash splits, so "1/2/3" leaves "2/3" for N and is refused.
  if (slash == std::string::npos ||
      !WholeNumber(std::string_view(text).substr(0, slash), shard.Index) ||
      !WholeNumber(std::string_view(text).substr(slash + 1), shard.Count) || shard.Index < 1 ||
      shard.Count < 1 || shard.Index > shard.Count)
    throw EUsageError("--shard must be K/N with whole numbers 1 <= K <= N, such as 2/8 (got \"" +
                      text + "\")");
  return shard;
}

TShardFilter::TShardFilter(const std::vector<std::string>& sources, TShard shard) {
  // std::string compares as unsigned bytes: the order is the same in every
  // locale and on every machine.
  std::vector<std::string> sorted = sources;
  std::sort(sorted.begin(), sorted.end());
  // Repeats are removed before dealing, so a path named twice takes one position and shifts no
  // other.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Five sources a to e with shard 2/2: the loop starts at position 1 and steps by 2, taking b and
  // d.
  for (std::size_t i = std::size_t(shard.Index - 1); i < sorted.size(); i += std::size_t(shard.Count))
    mine_.insert(std::move(sorted[i]));
}

}  // namespace plumvex::cli
