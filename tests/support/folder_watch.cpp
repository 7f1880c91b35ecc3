/*
 * Counts file events in one folder through a non-blocking inotify descriptor. The constructor
 * watches only creations and renames into the folder. Each query first drains all queued events
 * into the counters, so a count covers everything that happened since construction up to that
 * call.
 */
#include "support/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace plumvex::test {

TFolderWatch::TFolderWatch(const std::filesystem::path& folder) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // If either step fails the descriptor stays -1; Active() is then false, Drain does nothing and
  // every count is zero.
  if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

TFolderWatch::~TFolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void TFolderWatch::Drain() {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return;  // EAGAIN: the queue is empty (events are queued as the calls happen)
    // Events have variable length: a fixed header followed by `len` bytes of name and padding, so
    // the next event starts at sizeof(inotify_event) + len.
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len ? std::string(event->name) : std::string();
      // A file created and then renamed within the folder counts once in each counter.
      if (event->mask & IN_MOVED_TO) ++renamedOnto_[name];
      if (event->mask & IN_CREATE) ++created_;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
}

int TFolderWatch::RenamesOnto(const std::string& name) {
  Drain();
  const auto found = renamedOnto_.find(name);
  return found == renamedOnto_.end() ? 0 : found->second;
}

int TFolderWatch::FilesCreated() {
  Drain();
  return created_;
}

}  // namespace plumvex::test
