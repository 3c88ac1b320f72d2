#pragma once
#include <QWidget>

class QPushButton;

namespace dbtools {

// "Remove Duplicates": one button per table keeps one row of every key that
// occurs more than once (the first the table stores), after the user agrees.
class frmRemoveDup : public QWidget {
    Q_OBJECT
public:
    explicit frmRemoveDup(QWidget* parent = nullptr);

    // The table's duplicates removed as one transaction: a failure leaves the
    // table as it was, and the failure is raised. False when the user declined.
    static bool removeFrom(const QString& table, const QString& keyColumn);
};

}  // namespace dbtools
