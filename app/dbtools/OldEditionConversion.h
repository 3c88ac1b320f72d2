#pragma once
#include <QDialog>
#include <memory>

#include "platform/db/Recordset.h"

class QProgressBar;

namespace dbtools {

// Where the old edition's tables come from: the data source OLDSRC, or, when its
// odbc.ini entry's DefaultDir names a folder of dBASE files, those files read by
// the program itself (no driver for them exists here).
class OldSource {
public:
    virtual ~OldSource() = default;
    // Every row of the old table in the order of the column given.
    virtual db::Recordset table(const QString& name, const QString& orderBy) = 0;
    // OLDSRC opened; nothing when it is missing or cannot be opened.
    static std::unique_ptr<OldSource> open();
};

// "Performing Task": the conversion's progress, one bar for the table being copied.
class PRMSG : public QDialog {
    Q_OBJECT
public:
    explicit PRMSG(QWidget* parent = nullptr);
    QProgressBar* PB1 = nullptr;
};

// "Import Data From Old Corvantis": the old edition's test library, departments and
// profiles, and on request its consultants, patients, panels and panel rates, into
// the current database, all as one change.
void ConvertFromDosVersion();

// What the conversion shows while it runs (tests read it).
struct ConversionTrace {
    QStringList captions;
    std::vector<int> barValues;
};
ConversionTrace& conversionTrace();

}  // namespace dbtools
