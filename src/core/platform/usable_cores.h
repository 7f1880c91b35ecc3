#pragma once
// How many processor cores this process may really keep busy: the CPUs its
// affinity mask allows (taskset, Slurm, a pinned container) and the CPU time
// its cgroup grants per period (cgroup v2 "cpu.max", v1 "cpu.cfs_quota_us" over
// "cpu.cfs_period_us"), whichever is smaller. The machine's thread count alone
// oversubscribes such a process. Every thread count of the program starts
// here: the command line's default -j, the window's creation workers and the
// AV1 encoder's threads.
#include <filesystem>
#include <string>

namespace plumvex {

// What limits this process's CPU use, as read from the system.
struct TCpuLimits {
  int AffinityCpus = 0;      // CPUs in the affinity mask; 0 when unknown
  double QuotaCpus = 0;      // cgroup quota in CPUs (quota / period); 0 when none
  int HardwareThreads = 0;   // std::thread::hardware_concurrency(); 0 when unknown
};

// The cores `limits` allow: the affinity count (or, when unknown, the hardware
// count), lowered to the quota rounded up. Never less than 1.
int UsableCores(const TCpuLimits& limits);

// The smallest quota in CPUs of the cgroup named by `procSelfCgroup` (the text
// of /proc/self/cgroup) and its parents, read from the cgroup file system
// mounted at `cgroupRoot` (v2 unified, or v1 with a "cpu" controller folder);
// 0 when none of them limits the CPU time.
double CgroupQuotaCpus(const std::filesystem::path& cgroupRoot, const std::string& procSelfCgroup);

// The limits of the running process.
TCpuLimits ProcessCpuLimits();

// UsableCores of the running process, read once and kept.
int UsableCores();

// The threads one of `jobs` jobs running at the same time may give a
// multi-threaded encoder: the usable cores divided among the jobs, at least 1.
int EncoderThreadsPerJob(int jobs, int cores = UsableCores());

}  // namespace plumvex
