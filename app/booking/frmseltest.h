#pragma once
#include "TestPicker.h"

class QLineEdit;

namespace booking {

class FocusEvents;

// "Select Tests to be booked": departments to browse (marked ones must each get
// a test before OK), the heads or groups of the current department, their tests,
// and the profiles and health packages. The booking screen, the estimate and the
// alternate booking screen open it modally and read the chosen list afterwards.
class frmseltest : public TestPicker {
    Q_OBJECT
public:
    explicit frmseltest(QWidget* parent = nullptr);

    // Set by the caller before showing: the one department to offer ("" all).
    QString spcdept;
    // Read by the caller afterwards: true when the window was left with Esc.
    bool quit = false;
    // The code of the first choice made while the window was open.
    QString txtfld() const { return firstPickCode_; }
    QString amount() const;
    // A booked row handed in: its code and group, its rate added to the amount.
    void preselectBooked(const QString& code, const QString& group, double rate);

    int exec() override;
    // The load; exec runs it, a test may run it first.
    void formLoad();
    bool loaded() const { return loaded_; }

    // Procedures of the window.
    bool chk_dept();
    void highlightfg1(int rownum);
    void change_dept();
    void Command1_Click();
    void fg1_Click();
    void fg1_LostFocus();
    void fgpro_Click();
    void fgpro_Validate();
    void findGroup();
    void findTest();
    QStringList markedDepartments() const { return marked_; }
    void testfill() override;
    // The window closed by its frame counts as Esc.
    void reject() override;

protected:
    void appendChoice(const QString& code, const QString& group, ui::Grid* from) override;

private:
    void keyDown(int& keyCode, int shift);
    void refreshHeads();

    bool loaded_ = false;
    int autoTabs_ = 0;
    QStringList marked_;
    QString profileCondition_;
    FocusEvents* focus_ = nullptr;

    QLabel* Label1;
    ui::Grid* fg1;
    QLabel* Label6;
    ui::Grid* fgpro;
    QLabel *Label12, *Label11, *Label2, *Label9;
    QLabel* lblamt;
    QGroupBox* Frame2;
    QLineEdit *txtgrp, *Text2;
    QPushButton *Command2, *Command3;
    QGroupBox* frmhelp;
};

}  // namespace booking
