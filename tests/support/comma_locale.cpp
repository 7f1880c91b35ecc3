/*
 * Finds a C library locale whose LC_NUMERIC radix character is a comma. It first tries a fixed
 * list of installed locales through newlocale and nl_langinfo_l. If none fits, it compiles a
 * minimal one with localedef into a scratch folder. The result holds the locale name and, for a
 * compiled locale, its folder. ShellEnvironment turns both into a quoted prefix for a shell
 * command line.
 */
#include "support/comma_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <fstream>

namespace plumvex::test {
namespace {

// Whether `name` (looked up with the current LOCPATH) writes "," for decimals.
bool WritesComma(const std::string& name) {
  const locale_t l = ::newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
  // A name that cannot be loaded counts as "no comma", so the search moves on.
  if (l == static_cast<locale_t>(0)) return false;
  // The radix string belongs to `l`, so it is copied into a std::string before freelocale.
  const bool comma = std::string(::nl_langinfo_l(RADIXCHAR, l)) == ",";
  ::freelocale(l);
  return comma;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  // Each single quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string TCommaLocale::ShellEnvironment() const {
  // LC_ALL is unset because, when set, it would override the LC_NUMERIC given after it.
  std::string env = "env -u LC_ALL ";
  if (!LocPath.empty()) env += "LOCPATH=" + Quote(LocPath.string()) + " ";
  return env + "LC_NUMERIC=" + Quote(Name) + " ";
}

std::optional<TCommaLocale> FindCommaLocale(const std::filesystem::path& scratch) {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"}) {
    if (WritesComma(name)) return TCommaLocale{name, {}};
  }
  // Only the number conventions matter; everything else is taken from POSIX.
  const std::filesystem::path source = scratch / "comma.def";
  const std::filesystem::path folder = scratch / "locales";
  std::filesystem::create_directories(folder);
  std::ofstream(source) << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                           "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                           "END LC_NUMERIC\n";
  const std::string name = "xx_XX.UTF-8";
  const std::string command = "localedef -c -i " + Quote(source.string()) + " -f UTF-8 " +
                              Quote((folder / name).string()) + " >/dev/null 2>&1";
  std::system(command.c_str());  // -c warns about the categories left out; judged below
  // localedef writes a folder of category files; without its LC_NUMERIC file there is no usable
  // comma locale, and the caller gets nullopt.
  if (!std::filesystem::exists(folder / name / "LC_NUMERIC")) return std::nullopt;
  return TCommaLocale{name, folder};
}

}  // namespace plumvex::test
