#pragma once
#include <QWidget>

#include "platform/db/Connection.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dbtools {

// The columns the test-library import reads from the source, in its order.
const QStringList& ImportedTestColumns();
const QStringList& ImportedHeadColumns();

// "Import Utility in Corvantis": one department's test heads, tests and
// memberships replaced by those of another laboratory's database, as one change.
class frmimport : public QWidget {
    Q_OBJECT
public:
    explicit frmimport(QWidget* parent = nullptr);

    QLineEdit* txtdept = nullptr;
    QLabel* lbldept = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdexport = nullptr;
    QLabel* lbldb = nullptr;

    void pickDepartment();
    void selectDatabase();
    void importTests();
    db::Connection* sourceConnection() const { return source_.get(); }

private:
    // Why the source cannot give the department's library; "" when it can.
    QString sourceProblem(const QString& dept);
    void replaceLibrary(const QString& dept);
    db::ConnectionPtr source_;
};

}  // namespace dbtools
