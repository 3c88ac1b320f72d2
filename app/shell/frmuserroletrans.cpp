#include "frmuserroletrans.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Rights.h"
#include "UserAdminSupport.h"
#include "UserRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(tip));
    b->setAutoDefault(false);
    return b;
}

// A handler's failure: logged and shown, the screen stays as it was.
void report(const base::Error& e) {
    core::LogError(QString(), false, 1, &e, QStringLiteral("frmuserroletrans"));
    ui::msgBox(e.description(), ui::Critical);
}

}  // namespace

frmuserroletrans::frmuserroletrans(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmuserroletrans"));
    setWindowTitle(QStringLiteral("Define Users and Roles"));

    txtcode = ui::NamedLineEdit(this, "txtcode");
    txtRole = new QComboBox(this);
    txtRole->setObjectName(QStringLiteral("txtRole"));
    txtRole->setEditable(false);
    txtRole->addItems({QStringLiteral("User"), QStringLiteral("Manager"), QStringLiteral("Admin")});
    txtpass = ui::NamedLineEdit(this, "txtpass");
    txtpass->setEchoMode(QLineEdit::Password);
    txtretypepass = ui::NamedLineEdit(this, "txtretypepass");
    txtretypepass->setEchoMode(QLineEdit::Password);
    chkallowedit = new QCheckBox(QStringLiteral("Allow Edit After Print "), this);
    chkallowedit->setObjectName(QStringLiteral("chkallowedit"));
    chknotinuse = new QCheckBox(QStringLiteral("Not in Use"), this);
    chknotinuse->setObjectName(QStringLiteral("chknotinuse"));
    txtoldpass = ui::NamedLineEdit(this, "txtoldpass");
    txtoldpass->setEchoMode(QLineEdit::Password);
    txtemail = ui::NamedLineEdit(this, "txtemail");
    txtmobileno = ui::NamedLineEdit(this, "txtmobileno");
    Txtdescription = ui::NamedLineEdit(this, "Txtdescription");

    auto* fields = new QGridLayout;
    int row = 0;
    auto addField = [&](const char* caption, QWidget* field) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        fields->addWidget(l, row, 0);
        fields->addWidget(field, row++, 1);
    };
    addField("User", txtcode);
    addField("Role", txtRole);
    addField("Description", Txtdescription);
    addField("Email-ID", txtemail);
    addField("Mobile No", txtmobileno);
    fields->addWidget(chknotinuse, row++, 1);
    lbloldpass = new QLabel(QStringLiteral("Old Password"), this);
    lbloldpass->setObjectName(QStringLiteral("lbloldpass"));
    fields->addWidget(lbloldpass, row, 0);
    fields->addWidget(txtoldpass, row++, 1);
    addField("Password", txtpass);
    addField("ReType Password", txtretypepass);
    fields->addWidget(chkallowedit, row++, 1);

    frameAdd = new QFrame(this);
    frameAdd->setObjectName(QStringLiteral("frameAdd"));
    cmdnew = button(frameAdd, "cmdnew", "&Add", "Add a new record");
    cmdedit = button(frameAdd, "cmdedit", "&Edit", "Edit the existing record");
    Cmdlist = button(frameAdd, "Cmdlist", "&List", "List all the records");
    cmdnext = button(frameAdd, "cmdnext", "&Next", "Get the Next Record");
    cmdback = button(frameAdd, "cmdback", "&Back", "Get the previous record");
    cmdexit = button(frameAdd, "cmdexit", "E&xit", "Closes this screen");
    auto* addRow = new QHBoxLayout(frameAdd);
    for (QPushButton* b : {cmdnew, cmdedit, Cmdlist, cmdnext, cmdback, cmdexit})
        addRow->addWidget(b);
    frameOk = new QFrame(this);
    frameOk->setObjectName(QStringLiteral("frameOk"));
    cmdok = button(frameOk, "cmdok", "&OK", "Save the changes");
    cmdcancel = button(frameOk, "cmdcancel", "&Cancel", "Cancel changes");
    ui::setCausesValidation(cmdcancel, false);
    auto* okRow = new QHBoxLayout(frameOk);
    okRow->addWidget(cmdok);
    okRow->addWidget(cmdcancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(frameAdd);
    layout->addWidget(frameOk);
    layout->addStretch(1);

    setTabOrder(txtcode, txtRole);
    setTabOrder(txtRole, Txtdescription);
    setTabOrder(Txtdescription, txtemail);
    setTabOrder(txtemail, txtmobileno);
    setTabOrder(txtmobileno, chknotinuse);
    setTabOrder(chknotinuse, txtoldpass);
    setTabOrder(txtoldpass, txtpass);
    setTabOrder(txtpass, txtretypepass);
    setTabOrder(txtretypepass, cmdok);
    setTabOrder(cmdok, cmdcancel);
    setTabOrder(cmdcancel, chkallowedit);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setValidator(txtcode, [this](bool strict) { return !strict || nameLeft(); });

    connect(cmdnew, &QPushButton::clicked, this, &frmuserroletrans::addUser);
    connect(cmdedit, &QPushButton::clicked, this, &frmuserroletrans::editUser);
    connect(Cmdlist, &QPushButton::clicked, this, &frmuserroletrans::getList);
    connect(cmdnext, &QPushButton::clicked, this, &frmuserroletrans::nextrec);
    connect(cmdback, &QPushButton::clicked, this, &frmuserroletrans::backrec);
    connect(cmdexit, &QPushButton::clicked, this, [this] { CloseChildScreen(this); });
    connect(cmdok, &QPushButton::clicked, this, &frmuserroletrans::okClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &frmuserroletrans::cancelClicked);

    // The boxes take the sizes the columns are declared with, so that nothing
    // typed is cut on the way in.
    try {
        db::Recordset rs =
            core::SharedConnection().query(QStringLiteral("select * from userrole where 1=2"));
        const std::pair<const char*, QLineEdit*> sized[] = {{"username", txtcode},
                                                            {"Description", Txtdescription},
                                                            {"emailid", txtemail},
                                                            {"mobileno", txtmobileno}};
        for (const auto& [column, field] : sized) {
            const int i = rs.fieldIndex(QLatin1String(column));
            if (i < 0) continue;
            const auto size = rs.field(i).definedSize;
            if (size > 0 && size < 32767) field->setMaxLength(int(size));
        }
    } catch (const base::Error& e) {
        report(e);
    }
    txtRole->setCurrentIndex(RoleUser);
    lbloldpass->hide();
    txtoldpass->hide();
    displayokFrmae(false);
}

QString frmuserroletrans::chosenRole() const {
    switch (txtRole->currentIndex()) {
        case RoleManager:
            return QStringLiteral("MANAGER");
        case RoleAdmin:
            return QStringLiteral("ADMIN");
        default:
            return QStringLiteral("USER");
    }
}

void frmuserroletrans::loddata(const QString& name) {
    enablestate(false);
    addMode_ = false;
    const core::RecordTexts stored = StoredUser(name);
    if (stored.fields().empty()) return;
    const auto text = [&stored](const char* field) {
        const QString* t = stored.find(QLatin1String(field));
        return t ? *t : QString();
    };
    shownName_ = text("username");
    shown_ = ShownUser(shownName_, stored);
    txtcode->setText(shownName_);
    // An ADMIN row keeps its role: showing it as a plain user would demote it at
    // the next save.
    const QString role = text("role");
    txtRole->setCurrentIndex(role == QLatin1String("MANAGER") ? RoleManager
                             : role == QLatin1String("ADMIN") ? RoleAdmin
                                                              : RoleUser);
    chknotinuse->setChecked(text("Notinuse") == QLatin1String("1"));
    txtoldpass->clear();
    txtpass->clear();
    txtretypepass->clear();
    chkallowedit->setChecked(text("isallowedit") == QLatin1String("Y"));
    txtemail->setText(text("emailid"));
    txtmobileno->setText(text("mobileno"));
    Txtdescription->setText(text("Description"));
}

core::RecordTexts frmuserroletrans::boxTexts() const {
    core::RecordTexts boxes;
    boxes.set(QStringLiteral("role"), chosenRole());
    boxes.set(QStringLiteral("isallowedit"),
              chkallowedit->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    boxes.set(QStringLiteral("Notinuse"),
              chknotinuse->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    boxes.set(QStringLiteral("emailid"), txtemail->text());
    boxes.set(QStringLiteral("mobileno"), txtmobileno->text());
    boxes.set(QStringLiteral("Description"), Txtdescription->text());
    return boxes;
}

void frmuserroletrans::getList() {
    try {
        masters::PickRequest r;
        r.keyType = QStringLiteral("S");
        // No user has this name, so the list always opens.
        r.code = QStringLiteral("\x01");
        r.keyColumn = QStringLiteral("Username");
        r.table = QStringLiteral("userrole");
        r.listQuery = QStringLiteral("select username,role from userrole");
        r.orderColumn = QStringLiteral("username");
        r.orderableColumns = QStringLiteral("username`role");
        r.caption = QStringLiteral("Choose User");
        r.callingForm = this;
        const QString name = masters::LookupOrPick(r);
        if (name.isEmpty()) {
            enablestate(false);
            return;
        }
        loddata(name);
    } catch (const base::Error& e) {
        report(e);
    }
}

void frmuserroletrans::makeBlank() {
    for (QLineEdit* t :
         {txtcode, txtoldpass, txtpass, txtretypepass, txtemail, txtmobileno, Txtdescription})
        t->clear();
    txtRole->setCurrentIndex(RoleUser);
    chkallowedit->setChecked(false);
    chknotinuse->setChecked(false);
}

void frmuserroletrans::nextrec() {
    stepTo(QStringLiteral("select min(username) from userrole where username > ?"),
           QStringLiteral("This is last record"));
}

void frmuserroletrans::backrec() {
    stepTo(QStringLiteral("select max(username) from userrole where username < ?"),
           QStringLiteral("This is First record"));
}

void frmuserroletrans::stepTo(const QString& neighbourSql, const QString& atTheEnd) {
    try {
        db::Recordset rs =
            core::SharedConnection().query(neighbourSql, {base::Value(txtcode->text())});
        const QString name = rs.eof() ? QString() : core::ToStr(rs.value(0));
        if (name.isEmpty()) {
            ui::msgBox(atTheEnd, ui::OkOnly);
            return;
        }
        loddata(name);
    } catch (const base::Error& e) {
        report(e);
    }
}

void frmuserroletrans::displayokFrmae(bool state) {
    frameOk->setVisible(state);
    frameAdd->setVisible(!state);
}

void frmuserroletrans::enablestate(bool state) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtpass, txtretypepass, txtRole, chkallowedit, chknotinuse,
                                         txtemail, txtmobileno, Txtdescription})
        w->setEnabled(state);
    if (!state) {
        txtcode->setEnabled(false);
        lbloldpass->hide();
        txtoldpass->hide();
    }
}

void frmuserroletrans::enableForEdit() {
    const QString* role = shown_.texts().find(QStringLiteral("role"));
    const UserChangeRights may = MayChangeUser(shownName_, role ? *role : QString());
    enablestate(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtRole, chkallowedit, chknotinuse})
        w->setEnabled(may.managerFields);
    for (QWidget* w : std::initializer_list<QWidget*>{txtemail, txtmobileno, Txtdescription})
        w->setEnabled(may.details);
    txtpass->setEnabled(may.managerFields || may.ownPassword);
    txtretypepass->setEnabled(may.managerFields || may.ownPassword);
    lbloldpass->setVisible(may.ownPassword);
    txtoldpass->setVisible(may.ownPassword);
    txtoldpass->clear();
}

bool frmuserroletrans::nameLeft() {
    const QString name = txtcode->text();
    if (name.trimmed().isEmpty()) return true;
    try {
        if (UserNameExists(name)) {
            ui::msgBox(QStringLiteral("User already exists. Please try using different Name"));
            return false;
        }
    } catch (const base::Error& e) {
        report(e);
        return false;
    }
    txtcode->setEnabled(false);
    return true;
}

void frmuserroletrans::addUser() {
    try {
        if (!IsActionAllowed(Masters, Add)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Add New User"));
            return;
        }
        if (!MayAddUsers()) {
            ui::msgBox(QStringLiteral("Only a Manager can add users"), ui::Exclamation);
            return;
        }
    } catch (const base::Error& e) {
        report(e);
        return;
    }
    makeBlank();
    addMode_ = true;
    enablestate(true);
    txtcode->setEnabled(true);
    displayokFrmae(true);
    core::TrySetFocus(txtcode);
}

void frmuserroletrans::editUser() {
    try {
        const QString name = txtcode->text();
        // Every user may change his own password; anything else asks the right.
        const bool own = !name.trimmed().isEmpty() && IsCurrentUser(name);
        if (!own && !IsActionAllowed(Masters, Modify)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Edit New User"));
            return;
        }
        if (name.trimmed().isEmpty()) return;
        // A name typed before any user was shown is shown first: an edit starts
        // from the record as stored.
        if (shownName_ != name) loddata(name);
        if (shownName_ != name) return;
        const QString* role = shown_.texts().find(QStringLiteral("role"));
        if (!MayChangeUser(name, role ? *role : QString()).any) {
            ui::msgBox(QLatin1String(kManagersUserText), ui::Exclamation);
            return;
        }
        addMode_ = false;
        enableForEdit();
    } catch (const base::Error& e) {
        report(e);
        return;
    }
    displayokFrmae(true);
}

bool frmuserroletrans::isValidData() {
    if (txtpass->text() != txtretypepass->text()) {
        ui::msgBox(QStringLiteral("Password does not matches"), ui::OkOnly);
        return false;
    }
    if (txtcode->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the username"), ui::OkOnly);
        return false;
    }
    if (addMode_ && UserNameExists(txtcode->text())) {
        ui::msgBox(QStringLiteral("User already exists. Please try using different Name"),
                   ui::OkOnly);
        return false;
    }
    return true;
}

bool frmuserroletrans::savedata() {
    const QString where = QStringLiteral("Saving the user ") + txtcode->text().trimmed();
    try {
        if (!isValidData()) {
            ui::msgBox(QStringLiteral("Data not saved"), ui::OkOnly);
            return false;
        }
        UserEntry entry;
        entry.name = txtcode->text();
        entry.boxes = boxTexts();
        entry.passwordTyped =
            addMode_ || !txtpass->text().isEmpty() || !txtretypepass->text().isEmpty();
        entry.password = txtpass->text();
        entry.oldPassword = txtoldpass->text();
        if (addMode_) {
            AddUser(entry);
            txtcode->setText(entry.name.trimmed());
        } else {
            SaveUser(shown_, entry);
        }
        return true;
    } catch (const base::Error& e) {
        if (e.number() == core::kChangedSinceShown) {
            // What was typed stays in the boxes; the other desk's values stay stored.
            ui::msgBox(e.description(), ui::Exclamation);
            return false;
        }
        if (e.number() == kUserChangeRefused) {
            ui::msgBox(e.description(), ui::Exclamation);
            ui::msgBox(QStringLiteral("Data not saved"), ui::OkOnly);
            return false;
        }
        if (core::ShownAsLostCommitOutcome(e, where)) return false;
        ui::msgBox(core::LoggedFailureText(where, e, objectName()), ui::Critical);
        return false;
    }
}

void frmuserroletrans::okClicked() {
    if (!savedata()) return;
    addMode_ = false;
    displayokFrmae(false);
    try {
        loddata(txtcode->text());
    } catch (const base::Error& e) {
        report(e);
    }
}

void frmuserroletrans::cancelClicked() {
    try {
        if (addMode_) {
            db::Recordset rs = core::SharedConnection().query(
                QStringLiteral("select min(username) from userrole "));
            const QString first = rs.eof() ? QString() : core::ToStr(rs.value(0));
            if (!first.isEmpty()) loddata(first);
        } else {
            loddata(txtcode->text());
        }
    } catch (const base::Error& e) {
        report(e);
    }
    addMode_ = false;
    enablestate(false);
    displayokFrmae(false);
}

}  // namespace shell
