/*
 * Checks three things: how the usable core count is derived from CPU limits, how a cgroup CPU
 * quota is read, and how encoder threads are shared between jobs. The quota tests build a cgroup
 * tree in a scratch directory with WriteLine and pass the process's cgroup listing as text, so the
 * results never depend on the machine. A quota of 0.0 means no limit.
 */
#include "core/platform/usable_cores.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/test_files.h"

namespace plumvex {
namespace {

struct TCoresCase {
  const char* Name;
  TCpuLimits Limits;
  int Cores;
};

class UsableCoresTable : public ::testing::TestWithParam<TCoresCase> {};

// The machine's thread count alone would oversubscribe a pinned or throttled
// process; a fractional quota still gets a whole core.
TEST_P(UsableCoresTable, SmallestOfAffinityAndQuota) {
  // Per the table, the result is the smallest known value of affinity and quota, with the quota
  // rounded up: 1.5 gives 2 and 0.1 gives 1. When all three values are 0 the result is still 1.
  EXPECT_EQ(UsableCores(GetParam().Limits), GetParam().Cores);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, UsableCoresTable,
    ::testing::Values(TCoresCase{"HardwareOnly", {0, 0, 8}, 8},
                      TCoresCase{"PinnedToOneOfTwo", {1, 0, 2}, 1},
                      TCoresCase{"AffinityWinsOverHardware", {3, 0, 16}, 3},
                      TCoresCase{"QuotaBelowAffinity", {8, 2.0, 8}, 2},
                      TCoresCase{"FractionalQuotaRoundsUp", {8, 1.5, 8}, 2},
                      TCoresCase{"TinyQuotaStillOneCore", {4, 0.1, 4}, 1},
                      TCoresCase{"QuotaAboveAffinity", {2, 6.0, 16}, 2},
                      TCoresCase{"NothingKnown", {0, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

void WriteLine(const std::filesystem::path& file, const std::string& text) {
  // The nested cgroup directories must exist before the file can be opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text << "\n";
}

TEST(CgroupQuota, V2TakesTheSmallestOfTheGroupAndItsParents) {
  test::TScratchDir root;
  WriteLine(root / "jobs/cpu.max", "150000 100000");
  WriteLine(root / "jobs/one/cpu.max", "max 100000");
  // The parent's 150000 over 100000 is 1.5 CPUs, and the child's max means no limit, so the
  // smaller value, 1.5, wins.
  EXPECT_DOUBLE_EQ(CgroupQuotaCpus(root.Path(), "0::/jobs/one\n"), 1.5);
}

TEST(CgroupQuota, V2WithoutLimitIsNone) {
  test::TScratchDir root;
  WriteLine(root / "cpu.max", "max 100000");
  EXPECT_EQ(CgroupQuotaCpus(root.Path(), "0::/\n"), 0.0);
}

TEST(CgroupQuota, V1ReadsQuotaOverPeriodOfTheCpuController) {
  test::TScratchDir root;
  WriteLine(root / "cpu,cpuacct/slurm/cpu.cfs_quota_us", "200000");
  WriteLine(root / "cpu,cpuacct/slurm/cpu.cfs_period_us", "100000");
  // The memory controller's path must not be taken for the CPU's.
  EXPECT_DOUBLE_EQ(CgroupQuotaCpus(root.Path(), "4:memory:/other\n3:cpu,cpuacct:/slurm\n"), 2.0);
}

TEST(CgroupQuota, V1UnlimitedQuotaIsNone) {
  test::TScratchDir root;
  WriteLine(root / "cpu/cpu.cfs_quota_us", "-1");
  WriteLine(root / "cpu/cpu.cfs_period_us", "100000");
  EXPECT_EQ(CgroupQuotaCpus(root.Path(), "1:cpu:/\n"), 0.0);
}

TEST(EncoderThreads, NeverMoreThanCoresDividedByJobs) {
  EXPECT_EQ(EncoderThreadsPerJob(1, 4), 4);
  EXPECT_EQ(EncoderThreadsPerJob(2, 4), 2);
  // 4 over 3 floors to 1. 2 over 8 floors to 0 but is raised to 1. With 0 jobs, the single job
  // gets every core.
  EXPECT_EQ(EncoderThreadsPerJob(3, 4), 1);
  EXPECT_EQ(EncoderThreadsPerJob(8, 2), 1);
  EXPECT_EQ(EncoderThreadsPerJob(0, 2), 2);
}

}  // namespace
}  // namespace plumvex
