/*
 * Works out how many cores the process may keep busy. ProcessCpuLimits gathers the affinity count,
 * the cgroup CPU quota and the hardware thread count into a TCpuLimits, and UsableCores combines
 * them, keeping the result of the first call for the whole process. CgroupQuotaCpus parses the
 * text of /proc/self/cgroup. For each line naming the v2 hierarchy or a v1 cpu controller, it
 * walks from that cgroup's folder up to the mount root through SmallestQuotaUpTo and keeps the
 * smallest quota found. EncoderThreadsPerJob splits the cores among jobs running at the same time.
 */
#include "core/platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace plumvex {
namespace {

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

// The quota of one cgroup folder in CPUs; 0 when it sets none.
double FolderQuota(const std::filesystem::path& folder) {
  // v2: "max 100000" or "150000 100000".
  std::istringstream v2(FirstLine(folder / "cpu.max"));
  std::string quota;
  double period = 0;
  // "150000 100000" gives 1.5 CPUs and "max 100000" gives 0, meaning no limit. A missing file
  // reads as an empty line, so the extraction fails and the v1 files are tried.
  if (v2 >> quota >> period) {
    if (quota == "max" || period <= 0) return 0;
    const double value = std::atof(quota.c_str());
    return value > 0 ? value / period : 0;
  }
  // v1: quota -1 means none.
  const std::string v1Quota = FirstLine(folder / "cpu.cfs_quota_us");
  const std::string v1Period = FirstLine(folder / "cpu.cfs_period_us");
  if (v1Quota.empty() || v1Period.empty()) return 0;
  const double q = std::atof(v1Quota.c_str());
  const double p = std::atof(v1Period.c_str());
  // The v1 quota of -1 fails q > 0 and so yields 0, meaning no limit.
  return q > 0 && p > 0 ? q / p : 0;
}

// The smallest quota of `leaf` and its parents up to `top`.
double SmallestQuotaUpTo(const std::filesystem::path& top, std::filesystem::path leaf) {
  double smallest = 0;
  for (;;) {
    const double quota = FolderQuota(top / leaf);
    if (quota > 0 && (smallest == 0 || quota < smallest)) smallest = quota;
    // The folder is read before leaf is shortened. For example, leaf "a/b" reads top/a/b, then
    // top/a, then top itself, and the loop stops once leaf is empty.
    if (leaf.empty() || leaf == leaf.parent_path()) break;
    leaf = leaf.parent_path();
  }
  return smallest;
}

}  // namespace

int UsableCores(const TCpuLimits& limits) {
  int cores = limits.AffinityCpus > 0 ? limits.AffinityCpus : limits.HardwareThreads;
  if (cores < 1) cores = 1;
  // The epsilon keeps a quota a hair above a whole number, such as 2.0000000001 from the division,
  // at 2 cores rather than 3, while 1.5 CPUs still rounds up to 2.
  if (limits.QuotaCpus > 0) cores = std::min(cores, int(std::ceil(limits.QuotaCpus - 1e-9)));
  return std::max(cores, 1);
}

double CgroupQuotaCpus(const std::filesystem::path& cgroupRoot, const std::string& procSelfCgroup) {
  double smallest = 0;
  auto take = [&](double quota) {
    if (quota > 0 && (smallest == 0 || quota < smallest)) smallest = quota;
  };
  // Lines "ID:CONTROLLERS:PATH": "0::/a/b" for v2, "4:cpu,cpuacct:/a/b" for v1.
  std::istringstream lines(procSelfCgroup);
  std::string line;
  while (std::getline(lines, line)) {
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    // A line with fewer than two colons names no cgroup and is skipped.
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    // relative_path drops the leading "/", because joining an absolute path onto the root would
    // replace the root instead of appending to it.
    const std::filesystem::path path = std::filesystem::path(line.substr(second + 1)).relative_path();
    if (controllers.empty()) {
      take(SmallestQuotaUpTo(cgroupRoot, path));
      continue;
    }
    std::istringstream names(controllers);
    std::string name;
    bool cpu = false;
    while (std::getline(names, name, ',')) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    // v1 mounts the controller under its own name or the joint one.
    for (const char* mount : {"cpu", "cpu,cpuacct", "cpuacct,cpu"})
      take(SmallestQuotaUpTo(cgroupRoot / mount, path));
  }
  return smallest;
}

TCpuLimits ProcessCpuLimits() {
  TCpuLimits limits;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) limits.AffinityCpus = CPU_COUNT(&set);
  std::ifstream in("/proc/self/cgroup");
  std::stringstream text;
  text << in.rdbuf();
  limits.QuotaCpus = CgroupQuotaCpus("/sys/fs/cgroup", text.str());
  limits.HardwareThreads = int(std::thread::hardware_concurrency());
  return limits;
}

int UsableCores() {
  static const int cores = UsableCores(ProcessCpuLimits());
  return cores;
}

// For example, 4 jobs on 10 cores give 2 threads each. More jobs than cores still give 1, and a
// job count of 0 or less counts as 1.
int EncoderThreadsPerJob(int jobs, int cores) { return std::max(1, cores / std::max(1, jobs)); }

}  // namespace plumvex
