#pragma once
#include <QString>

namespace base {

// The one folder where the program keeps the files that stand "next to the
// program" (Error.txt, Query.txt, Corvantis.mdb, LabConn.txt, report.txt ...).
// Resolved once: the folder named by CORVANTIS_HOME when set, else the
// executable's folder when it is a copy the user unpacked into a folder of their
// own (servesAsProgramFolder), else a per-user data folder. A folder the program
// makes for itself is its user's alone (0700).
class ProgramFolder {
public:
    static QString path();
    // Tests and the start-up may point it elsewhere.
    static void setPath(const QString& folder);
    static void reset();

    // The full path of a file in the folder. When a file of that name exists in any
    // letter case it is that file; otherwise the name as given.
    static QString file(const QString& name);
    // True when a file of that name exists, in any letter case.
    static bool exists(const QString& name);
    // True when the path lies inside the program folder.
    static bool holds(const QString& path);

    // Whether the folder of this executable may be the program folder: a copy the
    // user unpacked into a folder of their own. An installed program (under /usr,
    // /usr/local or /opt, or a file or folder another account owns) never writes
    // beside itself, even where it could: root may write /usr/bin.
    static bool servesAsProgramFolder(const QString& executable);
    // The same rule on what is known of the executable: its canonical path, the
    // owners of the file and of its folder, whether the folder may be written, and
    // the account the program runs as.
    static bool servesAsProgramFolder(const QString& canonicalExecutable, uint fileOwner,
                                      uint folderOwner, bool folderWritable, uint user);

    // From now on every file and folder the program makes is its user's alone: the
    // process's file-creation mask hides them from every other account (SQLite
    // gives a database's -wal and -shm the database's own mode). In a folder named
    // by CORVANTIS_HOME (or setPath) they may be as open as that folder itself is,
    // whose mode the program leaves alone (a folder a group of accounts shares).
    // The start-up calls it first; the mask the user had is kept for UsualFileMode.
    static void keepFilesPrivate();
};

// While it stands, a file made at `path` outside the program folder gets the mode
// the user's other programs give it (a PDF saved through a dialog, into the lab
// reports' PDF folder): who may read it there is the choice of the place the user
// chose, not of this program. In the program folder the file stays private. A file
// that exists keeps its own mode, as with any program.
class UsualFileMode {
public:
    explicit UsualFileMode(const QString& path);
    ~UsualFileMode();
    UsualFileMode(const UsualFileMode&) = delete;
    UsualFileMode& operator=(const UsualFileMode&) = delete;

private:
    int kept_ = -1;  // the mask in force before, when it was changed
};

}  // namespace base
