#pragma once
// The user's number conventions for the plain (human-readable) output.
#include <string>

namespace plumvex {

// The decimal separator of the user's LC_NUMERIC locale (LC_ALL, LC_NUMERIC
// or LANG from the environment), looked up without changing the process's
// own C locale; "." when that locale is unknown or not installed.
std::string UserDecimalPoint();

}  // namespace plumvex
