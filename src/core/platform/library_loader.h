#pragma once
// Optional codec libraries taken from the shared objects on first use rather
// than linked into the program, so that a start pays only for the libraries
// the run needs. A loader lists the functions it calls in a table struct of
// pointers; TLibraryLoader opens the libraries by soname and fills the table,
// keeping the first failure as a message; LoadOnce builds the table once per
// process and turns a failure into EInvalidGraphic on every call.
#include <string>

#include "core/platform/errors.h"

namespace plumvex {

// TLibraryLoader: opens libraries and looks up functions in them, keeping the
// first failure, e.g. "AVIF support is not available: cannot load
// libavif.so.15 (...)" or "... libavif.so.15 has no avifEncoderCreate".
class TLibraryLoader {
 public:
  // `feature` names what the libraries give ("AVIF support") in messages.
  explicit TLibraryLoader(std::string feature);

  // An opened library; a null Handle when it could not be loaded.
  struct TLibrary {
    void* Handle = nullptr;
    std::string Soname;
  };

  // Loads the library `soname`. Libraries are never closed: their functions
  // stay in use until the process ends.
  TLibrary Open(const char* soname);

  // Sets `function` to the function `name` of `library` (or of a library it
  // depends on); leaves it null and records the failure when there is none.
  // A library that failed to open is skipped, its failure already recorded.
  template <class Function>
  void Resolve(const TLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(Symbol(library, name));
  }

  // Empty while everything loaded; else the message of the first failure.
  const std::string& Error() const { return error_; }

 private:
  void* Symbol(const TLibrary& library, const char* name);
  void Record(const std::string& failure);

  std::string feature_;
  std::string error_;
};

// A table of functions and, when it could not be filled, why.
template <class TTable>
struct TLoadedTable {
  TTable Functions;
  std::string Error;
};

// The fields of a table of functions, one per name of the X-list `LIST`
// (`#define LIST(X) X(first) X(second) ...`), each a pointer of that
// function's own type and null until loaded, and ForEach, which hands every
// field to `visit(name, field)`. Written inside the table's struct.
#define PLUMVEX_FUNCTION_TABLE(LIST)                  \
  LIST(PLUMVEX_FUNCTION_TABLE_FIELD)                  \
  template <class Visit>                              \
  void ForEach(Visit&& visit) {                       \
    LIST(PLUMVEX_FUNCTION_TABLE_VISIT)                \
  }
#define PLUMVEX_FUNCTION_TABLE_FIELD(name) decltype(&::name) name = nullptr;
#define PLUMVEX_FUNCTION_TABLE_VISIT(name) visit(#name, name);

// Every function of a PLUMVEX_FUNCTION_TABLE from the one library `soname`
// (or the libraries it depends on); messages name `feature`.
template <class TTable>
TLoadedTable<TTable> LoadFunctions(const char* feature, const char* soname) {
  TLibraryLoader loader(feature);
  const TLibraryLoader::TLibrary library = loader.Open(soname);
  TTable functions;
  functions.ForEach([&](const char* name, auto& function) { loader.Resolve(library, name, function); });
  return {functions, loader.Error()};
}

// The table `Load` fills, built on the first call (from any thread; others
// wait for it) and kept for the life of the process. Throws EInvalidGraphic
// with the load's message on this and every later call when it failed.
template <class TTable, TLoadedTable<TTable> (*Load)()>
const TTable& LoadOnce() {
  // Never freed, like the libraries its pointers lead into.
  static const TLoadedTable<TTable>* const loaded = new TLoadedTable<TTable>(Load());
  if (!loaded->Error.empty()) throw EInvalidGraphic(loaded->Error);
  return loaded->Functions;
}

}  // namespace plumvex
