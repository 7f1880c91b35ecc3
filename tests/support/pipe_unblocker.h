#pragma once
// TPipeUnblocker: while it lives, keeps opening and closing the write end of
// a named pipe, so that code which wrongly waits to read the pipe gets an
// empty file and the test fails instead of hanging.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace plumvex::test {

// Lets a blocked reader of a named pipe go on (see above).
class TPipeUnblocker {
 public:
  explicit TPipeUnblocker(std::filesystem::path pipe)
      : thread_([this, pipe] {
          while (!stop_) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
              ::close(fd);
            } else {
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
          }
        }) {}
  ~TPipeUnblocker() {
    stop_ = true;
    thread_.join();
  }
  TPipeUnblocker(const TPipeUnblocker&) = delete;
  TPipeUnblocker& operator=(const TPipeUnblocker&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace plumvex::test
