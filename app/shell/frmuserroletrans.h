#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace shell {

// "Define Users and Roles": the users of the system, one userrole row each, with
// the password kept only as its one-way hash.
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
    // Validates and writes the row; true when it was written.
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
    // Whether the current user may create, change or remove a user of that role;
    // refuses with a message when not.
    bool mayHandleRole(const QString& role);
    // The stored role of a user ("" when there is none).
    QString storedRole(const QString& name);
    // The stored password of a user ("" when there is none).
    QString storedPassword(const QString& name);
    bool nameLeft();
    QString chosenRole() const;

    bool addMode_ = false;
};

}  // namespace shell
