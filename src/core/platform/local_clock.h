#pragma once
// The wall clock as the writers and the batch engine read it: a function that
// gives the local time, so that tests and reproducible runs inject a fixed one.
#include <ctime>
#include <functional>

namespace plumvex {

// Local wall-clock time (e.g. for a TIFF's DateTime tag); tests inject a fixed one.
using TLocalClock = std::function<std::tm()>;

// The machine's local time now.
std::tm LocalTimeNow();

}  // namespace plumvex
