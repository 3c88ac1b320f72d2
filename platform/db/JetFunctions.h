#pragma once
// The Jet functions and text comparison of the local file; private to the data layer.
struct sqlite3;

namespace db::jet {

// Registers the Jet functions (iif, nz, format, mid, left, right, len, ucase, ...)
// and replaces the NOCASE collation by one that also ignores trailing blanks and
// folds non-ASCII letters, as Jet compares texts.
void registerFunctions(sqlite3* db);

}  // namespace db::jet
