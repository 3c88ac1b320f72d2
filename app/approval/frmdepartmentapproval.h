#pragma once
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
namespace ui {
class Grid;
}

namespace approval {

// "Test Library Approval": for each department, the users who approve each test
// head, or all heads of the department at once. The booking save turns them
// into the approval requests of every new booking.
class frmdepartmentapproval : public QWidget {
    Q_OBJECT
public:
    explicit frmdepartmentapproval(QWidget* parent = nullptr);

    void Form_Load();
    void fgdept_Click();
    void chkalltesthead_Click();
    void FgTestlib_Click();
    void cmdedit_Click();
    void fgUser_Click();
    // F6 on the approvers' grid while editing: empties the current row.
    void fgSelUser_F6();
    void cmdHide_Click();
    void cmdsave_Click();
    bool editing() const;

    QFrame* Picture1;
    QLabel* Label1;
    ui::Grid* fgdept;
    QFrame* Picture2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lbldcode;
    QLabel* Label4;
    QLabel* lbldname;
    ui::Grid* FgTestlib;
    QCheckBox* chkalltesthead;
    QFrame* Picture3;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* lbltcode;
    QLabel* Label8;
    QLabel* lbltname;
    ui::Grid* fgSelUser;
    QPushButton* cmdedit;
    QPushButton* cmdsave;
    QFrame* Picture4;
    QLabel* Label7;
    ui::Grid* fgUser;
    QPushButton* cmdHide;
    QLabel* Label10;
    QLabel* Label9;

private:
    void browse();
};

}  // namespace approval
