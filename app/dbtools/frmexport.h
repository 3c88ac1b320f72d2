#pragma once
#include <QWidget>

#include "platform/db/Connection.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace dbtools {

// Which main-database name a file chosen as "Select Database" must have: its
// dialog filter, matched without regard to letter case.
QString MdbFilter();
// The export or source file the tools open: a database file of the program's own
// local format. The error details window shows why one cannot be opened.
db::ConnectionPtr OpenToolDatabase(const QString& path, bool create, QWidget* screen);
// Asks for an existing database file ("Search Company"); "" when none was chosen
// (the user is told).
QString ChooseToolDatabase();

// "Export Utility": the test library and a range's bookings, their test rows and
// patients copied into an export file of the program's own format.
class frmexport : public QWidget {
    Q_OBJECT
public:
    explicit frmexport(QWidget* parent = nullptr);

    zvDate* fromdte = nullptr;
    zvDate* todte = nullptr;
    QCheckBox* chkmast = nullptr;
    QCheckBox* chkother = nullptr;
    QPushButton* cmdexport = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame* Frame1 = nullptr;  // the creation panel
    QLineEdit* tdiskname = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lbldb = nullptr;

    void create();
    void selectDatabase();
    void exportData();
    db::Connection* exportConnection() const { return target_.get(); }

private:
    void connectTo(db::ConnectionPtr conn, const QString& path);
    db::ConnectionPtr target_;
};

}  // namespace dbtools
