#include "cli/watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include "core/batch/batch_paths.h"
#include "core/platform/image_reader.h"

namespace plumvex::cli {
namespace {

using Clock = std::chrono::steady_clock;

// The inotify descriptor, closed on every exit.
class TInotify {
 public:
  explicit TInotify(const std::filesystem::path& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) Fail(folder);
    // A modification alone is enough to restart a file's quiet time; the
    // close of a write is not taken as "done", because copiers that write in
    // parts close the file between them.
    if (::inotify_add_watch(fd_, folder.c_str(),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0)
      Fail(folder);
  }
  ~TInotify() {
    if (fd_ >= 0) ::close(fd_);
  }
  TInotify(const TInotify&) = delete;
  TInotify& operator=(const TInotify&) = delete;

  // Names of files that changed, waiting at most `wait` for the first.
  std::vector<std::string> Changed(std::chrono::milliseconds wait) {
    std::vector<std::string> names;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, int(wait.count())) <= 0) return names;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && !(event->mask & IN_ISDIR)) names.emplace_back(event->name);
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    return names;
  }

 private:
  [[noreturn]] static void Fail(const std::filesystem::path& folder) {
    throw std::runtime_error("cannot watch " + folder.string() + ": " + std::strerror(errno));
  }
  int fd_ = -1;
};

// A file seen changing, and since when it looks the same.
struct TPending {
  off_t Size = -1;
  timespec Modified{};
  Clock::time_point Since;
};

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

void WatchFolder(const TWatchJob& job, const std::function<void(std::vector<TBatchTask>)>& convert,
                 const std::function<bool()>& stop, const std::function<void()>& ready) {
  std::error_code ec;
  if (!std::filesystem::is_directory(job.Folder, ec))
    throw std::runtime_error("cannot watch " + job.Folder.string() + ": not a folder");
  TInotify inotify(job.Folder);
  if (ready) ready();

  std::map<std::string, TPending> pending;  // by file name, in name order
  std::set<std::filesystem::path> ours;     // results this watch wrote
  while (!stop()) {
    for (std::string& name : inotify.Changed(std::chrono::milliseconds(100))) {
      if (name.empty() || name[0] == '.' || !HasImageReader(name)) continue;
      pending.try_emplace(std::move(name), TPending{-1, {}, Clock::now()});
    }
    const Clock::time_point now = Clock::now();
    for (auto it = pending.begin(); it != pending.end();) {
      const std::filesystem::path file = job.Folder / it->first;
      struct stat info {};
      if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        it = pending.erase(it);  // gone again, or not a plain file
        continue;
      }
      TPending& p = it->second;
      if (info.st_size != p.Size || !SameTime(info.st_mtim, p.Modified)) {
        p = {info.st_size, info.st_mtim, now};
        ++it;
        continue;
      }
      if (now - p.Since < kWatchSettle) {
        ++it;
        continue;
      }
      it = pending.erase(it);
      // Compared as the files themselves, so that OUT spelled another way
      // than DIR still never feeds a result back in.
      if (ours.count(std::filesystem::weakly_canonical(file, ec))) continue;
      std::vector<TBatchTask> tasks;
      for (TOutputFormat type : job.Types) {
        const std::string dest =
            BatchDestinationFor(job.OutputDir.string(), file.string(), type, job.Suffix);
        ours.insert(std::filesystem::weakly_canonical(dest, ec));
        tasks.push_back({file.string(), dest, type});
      }
      convert(std::move(tasks));
    }
  }
}

}  // namespace plumvex::cli
