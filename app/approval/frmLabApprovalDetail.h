#pragma once
#include <QDialog>
#include <QStringList>

#include "app/core/BookingDoor.h"

class QFrame;
class QLabel;
class QPushButton;

namespace approval {

// "Lab Approval Details": an approval user approves the complete report of one lab
// number, or withdraws his own approval. The caller sets labno before showing it;
// it closes after a saved action, after an approval refused for results changed
// since they were shown, and on Esc.
class frmLabApprovalDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmLabApprovalDetail(QWidget* parent = nullptr);

    QString labno;
    // The version of the results the approver saw (result entry's, when it opens the
    // window); read at Load when the caller gives none. Results that changed since
    // are not approved.
    core::ResultsVersion resultsSeen;

    int exec() override;
    // Reads the approval users and the lab number's approval; sets the buttons.
    void Form_Load();
    void cmdapprove_Click();
    void cmdunapprove_Click();

    QFrame* Picture1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lbLabNumber;
    QLabel* Label1;
    QLabel* zvapprovaluser;
    QLabel* Label2;
    QLabel* zvapprovaldate;
    QLabel* lbwarn;
    QPushButton* cmdapprove;
    QPushButton* cmdunapprove;

private:
    QStringList approvers_;
    bool approver_ = false;
    QString approvedBy_;  // the approval user whose approval stands; empty: none
};

// Messages of the window.
inline constexpr const char* kNotAuthorised =
    "You are not in the list of authorized users for the test approval.";
inline constexpr const char* kAlreadyApproved = "Report is Already Approved.";

}  // namespace approval
