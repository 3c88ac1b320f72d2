#pragma once
#include <QWidget>

#include "app/core/ShownRecord.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace shell {

// "Define Users and Roles": the users of the system, one userrole row each, with
// the password kept only as its one-way hash. The screen writes nothing itself: its
// OK hands what it showed and what its user typed to the users' records routine
// (AddUser, SaveUser), which stores only what was changed and checks who may
// change what. Its boxes open only for what the user at work may change.
class frmuserroletrans : public QWidget {
    Q_OBJECT
public:
    explicit frmuserroletrans(QWidget* parent = nullptr);

    // Role list entries, and the stored role of each.
    enum RoleEntry { RoleUser = 0, RoleManager = 1, RoleAdmin = 2 };

    QLineEdit* txtcode;
    QComboBox* txtRole;
    QLineEdit* txtpass;
    QLineEdit* txtretypepass;
    QCheckBox* chkallowedit;
    QCheckBox* chknotinuse;
    // A user changing his own password types his old one first; shown only then.
    QLabel* lbloldpass;
    QLineEdit* txtoldpass;
    QLineEdit* txtemail;
    QLineEdit* txtmobileno;
    QLineEdit* Txtdescription;

    QFrame* frameAdd;
    QPushButton* cmdnew;
    QPushButton* cmdedit;
    QPushButton* Cmdlist;
    QPushButton* cmdnext;
    QPushButton* cmdback;
    QPushButton* cmdexit;
    QFrame* frameOk;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    // Shows the user of that name (the fields keep their text when there is none).
    void loddata(const QString& name);
    // Lets the user pick a user from the list and shows it.
    void getList();
    void makeBlank();
    void nextrec();
    void backrec();
    void displayokFrmae(bool state);
    void enablestate(bool state);
    bool isValidData();
    // Validates and hands the entries to the records routine; true when they were
    // stored (or nothing was changed).
    bool savedata();

    // The button actions, as the buttons run them.
    void addUser();
    void editUser();
    void okClicked();
    void cancelClicked();

    bool addMode() const { return addMode_; }

private:
    // Shows the user the statement names beside the shown one, or says atTheEnd.
    void stepTo(const QString& neighbourSql, const QString& atTheEnd);
    bool nameLeft();
    QString chosenRole() const;
    // The boxes as the records routine compares them.
    core::RecordTexts boxTexts() const;
    // Opens for an edit only the boxes the user at work may change.
    void enableForEdit();

    bool addMode_ = false;
    // The user as shown, for the save to compare with.
    core::ShownRecord shown_;
    QString shownName_;
};

}  // namespace shell
