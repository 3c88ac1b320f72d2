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

#include "LoginFrm.h"
#include "Rights.h"
#include "UserAdminSupport.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {

const char* kNeedManager = "Only a Manager can create, change or delete a Manager or Admin user";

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
    setTabOrder(chknotinuse, txtpass);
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
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from userrole where username = ?"), {base::Value(name)});
    if (rs.eof()) return;
    txtcode->setText(core::ToStr(rs.value(QStringLiteral("username"))));
    const QString role = core::ToStr(rs.value(QStringLiteral("role"))).trimmed().toUpper();
    // An ADMIN row keeps its role: showing it as a plain user would demote it at
    // the next save.
    txtRole->setCurrentIndex(role == QLatin1String("MANAGER") ? RoleManager
                             : role == QLatin1String("ADMIN") ? RoleAdmin
                                                              : RoleUser);
    chknotinuse->setChecked(core::ToDbl(rs.value(QStringLiteral("Notinuse"))) == 1);
    txtpass->clear();
    txtretypepass->clear();
    chkallowedit->setChecked(core::ToStr(rs.value(QStringLiteral("isallowedit"))) !=
                             QLatin1String("N"));
    txtemail->setText(core::ToStr(rs.value(QStringLiteral("emailid"))));
    txtmobileno->setText(core::ToStr(rs.value(QStringLiteral("mobileno"))));
    Txtdescription->setText(core::ToStr(rs.value(QStringLiteral("Description"))).trimmed());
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
    for (QLineEdit* t : {txtcode, txtpass, txtretypepass, txtemail, txtmobileno, Txtdescription})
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
    if (!state) txtcode->setEnabled(false);
}

QString frmuserroletrans::storedRole(const QString& name) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select role from userrole where username = ?"), {base::Value(name)});
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

bool frmuserroletrans::mayHandleRole(const QString& role) {
    // Without manager rights of one's own, nobody makes, changes or removes a
    // user who has them: the users screen is open to anyone with masters rights.
    if (!IsPrivilegedRole(role) || core::RequireManager(false)) return true;
    ui::msgBox(QLatin1String(kNeedManager), ui::Exclamation);
    return false;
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
        if (!IsActionAllowed(Masters, Modify)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Edit New User"));
            return;
        }
        if (txtcode->text().trimmed().isEmpty()) return;
        if (!mayHandleRole(storedRole(txtcode->text()))) return;
    } catch (const base::Error& e) {
        report(e);
        return;
    }
    addMode_ = false;
    enablestate(true);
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
    // The role chosen, and in an edit the role the user has now.
    if (!mayHandleRole(chosenRole())) return false;
    if (!addMode_ && !mayHandleRole(storedRole(txtcode->text()))) return false;
    // A user the program came with gets a password of its own before it is used:
    // its built-in one is known to every installation.
    const QString name = txtcode->text();
    if (!BuiltInPasswordOf(name).isEmpty()) {
        const bool typed = !txtpass->text().isEmpty() || !txtretypepass->text().isEmpty();
        const bool builtIn = typed ? IsBuiltInPassword(name, txtpass->text())
                                   : !addMode_ && !chknotinuse->isChecked() &&
                                         StillHasBuiltInPassword(name, storedPassword(name));
        if (builtIn) {
            ui::msgBox(QStringLiteral("%1 still has the password the program came with, which "
                                      "every installation knows. Give it a password of its own "
                                      "before putting it in use.")
                           .arg(name.trimmed()),
                       ui::OkOnly);
            return false;
        }
    }
    return true;
}

QString frmuserroletrans::storedPassword(const QString& name) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select lpass from userrole where username = ?"), {base::Value(name)});
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

bool frmuserroletrans::savedata() {
    try {
        if (!isValidData()) {
            ui::msgBox(QStringLiteral("Data not saved"), ui::OkOnly);
            return false;
        }
        const bool writePassword =
            addMode_ || !txtpass->text().isEmpty() || !txtretypepass->text().isEmpty();
        QStringList columns;
        db::Params values;
        auto add = [&](const char* column, const base::Value& v) {
            columns << QLatin1String(column);
            values.push_back(v);
        };
        // Only the hash is written: the password itself never reaches the table.
        if (writePassword) add("lpass", PasswordHash(txtpass->text()));
        add("role", chosenRole());
        add("isallowedit", chkallowedit->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        add("mobileno", txtmobileno->text());
        add("emailid", txtemail->text());
        add("Notinuse", chknotinuse->isChecked() ? 1 : 0);
        add("Description", Txtdescription->text());
        add("IsUploaded", 0);
        db::Connection& conn = core::SharedConnection();
        if (addMode_) {
            // A name stands as typed at the login, so blanks around it are not kept.
            const QString name = txtcode->text().trimmed();
            txtcode->setText(name);
            add("username", name);
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
            conn.execute(
                QStringLiteral("insert into userrole (%1) values (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        } else {
            QStringList sets;
            for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
            values.push_back(txtcode->text());
            conn.execute(QStringLiteral("update userrole set %1 where username = ?")
                             .arg(sets.join(QStringLiteral(", "))),
                         values);
        }
        return true;
    } catch (const base::Error& e) {
        report(e);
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
