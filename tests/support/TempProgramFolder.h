#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/Connection.h"
#include "support/QtPrint.h"

namespace testsupport {

// A program folder of its own for one test: the files the program keeps next to
// itself land here, and it is removed when the test ends.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Reads a file of the folder whole ("" when missing).
    QString read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;

    // A fresh local database file in the folder, opened.
    db::ConnectionPtr openLocalDatabase(const QString& name = QStringLiteral("Corvantis.mdb")) const;

private:
    QTemporaryDir dir_;
};

}  // namespace testsupport
