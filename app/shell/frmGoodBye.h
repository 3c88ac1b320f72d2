#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

// "Good Bye...": the last window of a run, with the backup reminder and, for a
// manager, the offer to back the database up before the program ends.
class frmGoodBye : public QDialog {
    Q_OBJECT
public:
    explicit frmGoodBye(QWidget* parent = nullptr);

    QString showcaption;
    QString warnmsg = QStringLiteral(
        "It's highly recommendable to take the backup of your database at regular intervals to avoid any loss of Data");
    bool showbackupbutton = false;
    bool dobackup = false;
    // Set by "&Bye": the program ends at once, without a backup.
    bool bye = false;

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cmdBackUp;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* e) override;
};

// The closing of the main window: asks the good-bye dialog and answers whether the
// database is to be backed up first.
bool AskGoodBye(QWidget* parent);

}  // namespace shell
