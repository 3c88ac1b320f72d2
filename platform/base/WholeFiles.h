#pragma once
#include <QString>

// Files that count only once they are whole: a copy, or a file taking another's
// name, is on the disk before anything relies on it, and one cut short (a full
// disk, a killed program, a power cut) never stands under the name it was meant for.
namespace base {

// A copy of the file's bytes under a new name (which must not exist), made as the
// program makes its files: its mode from the process's file mask, not from the
// file copied, so a copy of a file once open to every account is not. Written to
// the disk before it returns. Error 75 naming both files when it cannot be made;
// nothing is left of a copy cut short by an error.
void copyWhole(const QString& from, const QString& to);

// The file put in place of another in one step, once it is on the disk: the
// target is the old file or the new one, never missing or half written. Error 75
// naming both when it cannot be done.
void putInPlace(const QString& from, const QString& to);

}  // namespace base
