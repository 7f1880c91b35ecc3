#pragma once
// A C library locale whose LC_NUMERIC writes "," as decimal separator, for the
// tests of texts that follow the user's locale. An installed one is used when
// there is one; otherwise a minimal one is compiled with localedef into a
// scratch folder, which then goes into LOCPATH.
#include <filesystem>
#include <optional>
#include <string>

namespace plumvex::test {

// A comma locale: its name, and the folder to put in LOCPATH (empty for an
// installed locale).
struct TCommaLocale {
  std::string Name;
  std::filesystem::path LocPath;

  // Environment assignments for a shell command line that give a child
  // process this locale for numbers ("LOCPATH=... LC_NUMERIC=... ").
  std::string ShellEnvironment() const;
};

// Finds or makes a comma locale, compiling into `scratch` when needed; nullopt
// when the system has neither (the caller then skips).
std::optional<TCommaLocale> FindCommaLocale(const std::filesystem::path& scratch);

}  // namespace plumvex::test
