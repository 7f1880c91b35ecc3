#include "core/settings/batch_options.h"

namespace plumvex {

std::string SuffixProblem(std::string_view suffix) {
  for (char c : suffix) {
    if (c == '/' || c == '\\') return "a suffix must not hold a path separator";
    if (static_cast<unsigned char>(c) < ' ') return "a suffix must not hold a control character";
  }
  return "";
}

}  // namespace plumvex
