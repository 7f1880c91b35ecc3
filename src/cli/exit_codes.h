#pragma once
// The exit status of plumvex-cli, for people and for the job engines that run
// it as a worker: an engine retries a run that ended with kExitTryAgain or
// kExitInterrupted, and not one that ended with kExitFailedFiles, whose bad
// inputs would fail again.
namespace plumvex::cli {

constexpr int kExitDone = 0;          // every output was written (or was up to date)
constexpr int kExitFailedFiles = 1;   // some inputs are bad: unreadable, unsupported, refused
constexpr int kExitUsage = 2;         // a command line that cannot be run
constexpr int kExitTryAgain = 75;     // EX_TEMPFAIL: disk full or an output I/O error stopped the run
constexpr int kExitInterrupted = 130; // stopped by SIGINT or SIGTERM

}  // namespace plumvex::cli
