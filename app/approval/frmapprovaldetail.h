#pragma once
#include <QDialog>

#include "app/core/ResultPage.h"

class QFrame;
class QLabel;
class QPushButton;
namespace ui {
class Grid;
}

namespace approval {

// "Approval Detail": the head-wise approval requests of one lab number, one row
// per test head and approver. The logged-in user ticks his own pending requests
// in the "Approvals" column and saves them as approved. The caller sets labno
// before showing it, and `seen`, the page whose heads' results the approver was
// shown (read as the window loads when not given).
class frmapprovaldetail : public QDialog {
    Q_OBJECT
public:
    explicit frmapprovaldetail(QWidget* parent = nullptr);

    QString labno;
    core::ResultPage seen;

    // The grid's columns.
    enum Column : int {
        HeadCode = 0,
        HeadName,
        User,
        Date,
        Ticked,
        PreviousStatus,
        Required,
    };
    // The tick box of the "Approvals" cell, drawn as a character of the grid's own
    // font so that it shows on every workstation.
    static inline const QString kTicked = QString(QChar(0x2611));
    static inline const QString kEmpty = QString(QChar(0x2610));

    int exec() override;
    void LoadLabRequests();
    // A click on a cell of the grid (the current cell).
    void fg1_Click();
    void cmdsave_Click();

    QFrame* Picture1;
    QLabel* Label1;
    QLabel* lbllabno;
    QLabel* Label2;
    QLabel* lblpatno;
    QLabel* Label6;
    QLabel* lblpatname;
    QLabel* Label5;
    QLabel* lbllabdate;
    QFrame* Picture2;
    QLabel* Label3;
    ui::Grid* fg1;
    QFrame* Picture3;
    QPushButton* cmdsave;
    QPushButton* cmdcancel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayoutApprovalGrid();
};

}  // namespace approval
