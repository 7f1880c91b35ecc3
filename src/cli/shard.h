#pragma once
// One worker's share of a job that several workers run side by side
// (--shard K/N). The shares are dealt round-robin over the job's sources in
// byte order of their path text: the source at position i (0-based) belongs
// to share i mod N + 1. Every machine that is given the same inputs deals the
// same shares, whatever its locale, and each source falls into exactly one.
// Round-robin rather than contiguous parts, so that a folder of large
// pictures sorted next to each other is spread over all workers.
#include <set>
#include <string>
#include <vector>

namespace plumvex::cli {

// Share K of N, 1 <= K <= N.
struct TShard {
  int Index = 1;  // K
  int Count = 1;  // N
};

// Parses "K/N"; throws EUsageError naming --shard when the text is not two
// whole numbers with 1 <= K <= N.
TShard ParseShard(const std::string& text);

// The sources of one share, chosen from all sources of the job.
class TShardFilter {
 public:
  // `sources`: every source path of the job, in any order, repeats allowed.
  TShardFilter(const std::vector<std::string>& sources, TShard shard);
  bool Takes(const std::string& source) const { return mine_.count(source) != 0; }

 private:
  std::set<std::string> mine_;
};

}  // namespace plumvex::cli
