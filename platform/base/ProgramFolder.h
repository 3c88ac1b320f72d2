#pragma once
#include <QString>

namespace base {

// The one folder where the program keeps the files that stand "next to the
// program" (Error.txt, Query.txt, Corvantis.mdb, LabConn.txt, report.txt ...).
// Resolved once: the folder named by CORVANTIS_HOME when set, else the
// executable's folder when it is writable, else a per-user data folder.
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
};

}  // namespace base
