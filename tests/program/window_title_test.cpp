// Starts the built `plumvex` program under its own virtual X server, the way a
// desktop does (`plumvex FILE`), and reads the window title the X server got.
// Qt adds the application's display name to every title when one is set, so
// only the real window system shows whether the caption arrives unchanged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"

namespace plumvex {
namespace {

bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process started with `environment` added, ended at destruction.
class TChild {
 public:
  TChild(std::vector<std::string> argv, std::vector<std::string> environment, int stdoutFd = -1) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    for (const std::string& assignment : environment) ::putenv(const_cast<char*>(assignment.c_str()));
    if (stdoutFd >= 0) ::dup2(stdoutFd, STDOUT_FILENO);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ~TChild() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The titles of the windows on `display` that begin with `start`. xwininfo
// writes one window a line: id, "title": ("instance" "class"), geometry.
std::vector<std::string> TitlesStartingWith(const std::string& display, const std::string& start) {
  std::vector<std::string> titles;
  const std::string tree = Output("xwininfo -display " + display + " -root -tree 2>/dev/null");
  std::size_t lineStart = 0;
  while (lineStart < tree.size()) {
    std::size_t lineEnd = tree.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = tree.size();
    const std::string line = tree.substr(lineStart, lineEnd - lineStart);
    const std::size_t open = line.find('"');
    // Qt's hidden client-leader window carries the application name but no class.
    const std::size_t close = line.rfind("\": (\"");
    if (open != std::string::npos && close != std::string::npos && close > open) {
      const std::string title = line.substr(open + 1, close - open - 1);
      if (title.rfind(start, 0) == 0) titles.push_back(title);
    }
    lineStart = lineEnd + 1;
  }
  return titles;
}

TEST(ProgramWindow, TitleIsExactlyTheCaptionAndTheArgumentOpens) {
  if (!HaveTool("Xvfb") || !HaveTool("xwininfo")) GTEST_SKIP() << "needs Xvfb and xwininfo";
  test::TScratchDir dir;
  // The program keeps its files next to itself: a copy in the scratch folder
  // keeps the settings, recent files and results out of the build tree.
  const auto program = dir / "plumvex";
  std::filesystem::copy_file(PLUMVEX_GUI_PATH, program);
  const auto picture = dir / "sample.ppm";
  test::WriteAll(picture, {'P', '6', '\n', '2', ' ', '1', '\n', '2', '5', '5', '\n', 255, 0, 0, 0, 0, 255});

  // Xvfb picks a free display and writes its number to the pipe.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  TChild server({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, pipeFds[1]);
  ::close(pipeFds[1]);
  ASSERT_TRUE(server.Started());
  std::string number;
  char c;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeFds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number;

  TChild window({program.string(), picture.string()},
                {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + dir.Path().string(),
                 "XDG_CONFIG_HOME=" + (dir / "config").string()});
  ASSERT_TRUE(window.Started());
  const std::string expected = "Plumvex v1.65 - " + picture.string();
  std::vector<std::string> titles;
  // Only the main window's caption begins with the version: a window mapped
  // before its own title arrives (a palette, a popup) briefly carries the
  // application name instead, which says nothing about the main window.
  for (int wait = 0; wait < 150; ++wait) {  // up to 15 s for start-up and the four results
    titles = TitlesStartingWith(display, "Plumvex v");
    bool opened = false;
    for (const std::string& t : titles) opened = opened || t.find(" - ") != std::string::npos;
    if (opened) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(titles, std::vector<std::string>{expected});
}

}  // namespace
}  // namespace plumvex
