#include "cli/user_locale.h"

#include <langinfo.h>
#include <locale.h>

namespace plumvex {

std::string UserDecimalPoint() {
  // A locale object of its own: setlocale() would change the C locale of the
  // whole program, and the JSON output must keep ".".
  const locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return ".";
  const char* point = ::nl_langinfo_l(RADIXCHAR, user);
  std::string result = (point && *point) ? point : ".";
  ::freelocale(user);
  return result;
}

}  // namespace plumvex
