#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace approval {

// "Lab Report Approval Settings": who may approve complete reports. All users on
// the left, the approval users on the right; names move between the lists and
// Save stores the right-hand list as the new approval users. Esc and a
// successful Save close it.
class frmLabApprovalSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmLabApprovalSettings(QWidget* parent = nullptr);

    // Both lists as stored.
    void LoadApproverLists();
    void cmdmoveone_Click();
    void cmdmoveall_Click();
    void cmdbackone_Click();
    void cmdbackall_Click();
    void cmdreset_Click();
    void cmdsave_Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QListWidget* lstsource;
    QListWidget* lstdest;
    QPushButton* cmdmoveone;
    QPushButton* cmdmoveall;
    QPushButton* cmdbackone;
    QPushButton* cmdbackall;
    QPushButton* cmdreset;
    QPushButton* cmdsave;
};

}  // namespace approval
