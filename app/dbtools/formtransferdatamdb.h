#pragma once
#include <QWidget>

#include "platform/db/Connection.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dbtools {

// The comparison of a source table's columns with a target's: the braced names
// the target lacks ("{RATE}{TAX}") and the columns whose defined sizes differ
// ("{NAME} ORG SIZE 50 DEFINED SIZE IN NEW 25").
struct ColumnComparison {
    QString missing;
    QString sizes;
};
ColumnComparison CompareColumns(const std::vector<db::ColumnInfo>& source,
                                const std::vector<db::ColumnInfo>& target);

// "Data Transfer": every row of one table copied between the main database and a
// temp database (a data source by name or a database file by path), the target
// emptied and filled again as one change.
class formtransferdatamdb : public QWidget {
    Q_OBJECT
public:
    explicit formtransferdatamdb(QWidget* parent = nullptr);

    QLineEdit* tdsnname = nullptr;
    QComboBox* Combo1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* tuser = nullptr;
    QLineEdit* tpassword = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void openTypedDsn();
    void reopen();
    void openFromPath();
    void transfer();
    db::Connection* tempConnection() const { return temp_.get(); }

private:
    void listTables(bool clearFirst);
    db::ConnectionPtr temp_;
};

}  // namespace dbtools
