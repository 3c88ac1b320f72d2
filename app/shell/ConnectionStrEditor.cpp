/*
 * Builds one line of text from the boxes of a dialog and writes it to FILNM, in the form head,
 * type word and, where there is one, a user, separated by "||". The checked type button drives the
 * rest: chooseType() shows the matching frame and preselects a driver, and buildLine() reads the
 * boxes of that type alone. save() takes either that line or the free text of the advanced box,
 * and writes nothing until the line has passed its checks. The opener has to set FILNM before the
 * user can save. A refused or failed save leaves the dialog open with its entries intact.
 */
#include "ConnectionStrEditor.h"

#include <QRegularExpression>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ConnectionFile.h"
#include "app/core/Logs.h"
#include "platform/base/Error.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {

// The server of a MariaDB line as the box takes it: a host ("dbhost"), a host and
// its port ("dbhost:3307") or the server's socket on this machine
// ("/run/mysqld/mysqld.sock"); the other types take the server's name as typed.
QString serverPart(const QString& type, const QString& server) {
    // Only MySQL gets the special forms. For the other types a colon or a leading slash stays part
    // of the name.
    if (type == QLatin1String("MYSQL")) {
        // Tested before the port pattern, so a path goes out whole: "/run/mysqld/mysqld.sock"
        // gives "SOCKET=/run/mysqld/mysqld.sock;" with no server attribute.
        if (server.startsWith(QLatin1Char('/')))
            return QStringLiteral("SOCKET=") + server + QLatin1Char(';');
        // Needs exactly one colon, with one to five digits after it. "dbhost:3307" gives
        // "server=dbhost;PORT=3307;", while "::1" does not match and falls through to
        // "server=::1;".
        static const QRegularExpression hostPort(QStringLiteral("^([^:]+):([0-9]{1,5})$"));
        if (const QRegularExpressionMatch m = hostPort.match(server); m.hasMatch())
            return QStringLiteral("server=") + m.captured(1) + QStringLiteral(";PORT=") +
                   m.captured(2) + QLatin1Char(';');
    }
    return QStringLiteral("server=") + server + QLatin1Char(';');
}
const char* kAdvancedHint =
    "Use this option only if you are well versed with database settings and database connection "
    "strings";

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a text box
    // would press one of them. With this off, Enter can't start Save or Change by accident.
    b->setAutoDefault(false);
    return b;
}

// Radio buttons with the same parent exclude each other, so the parent passed here decides the
// group. The type buttons sit in fraType and the network buttons in fraSQL, which keeps the two
// choices independent.
QRadioButton* option(const char* name, const char* caption, QWidget* parent) {
    auto* o = new QRadioButton(QString::fromLatin1(caption), parent);
    o->setObjectName(QLatin1String(name));
    return o;
}

// The first driver entry whose name holds one of the words (without case).
int driverEntry(const QComboBox* box, const QStringList& words, const QStringList& unless = {}) {
    // The order of the words outranks the order of the list, because the whole list is searched
    // for one word before the next is tried. With a MySQL driver at 1 and a MariaDB driver at 2,
    // the words MariaDB, MySQL return 2. Entry 0 is never tested, and -1 means that no entry fits.
    for (const QString& w : words)
        for (int i = 1; i < box->count(); ++i) {
            const QString t = box->itemText(i);
            bool excluded = false;
            for (const QString& u : unless)
                excluded = excluded || t.contains(u, Qt::CaseInsensitive);
            if (!excluded && t.contains(w, Qt::CaseInsensitive)) return i;
        }
    return -1;
}
}  // namespace

// The constructor creates the widgets of one variant only; those of the other keep the nullptr
// from the header. Code shared by both variants must therefore test kind_ or the pointer before
// using them.
ConnectionStrEditor::ConnectionStrEditor(Kind kind, const QString& caption, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    const bool qv = kind == Kind::Hospital;
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);

    auto* fraType = new QGroupBox(QStringLiteral("Choose Type of Database"), this);
    fraType->setObjectName(QStringLiteral("fraType"));
    auto* typeLay = new QHBoxLayout(fraType);
    optaccess = option("optaccess", "Access", fraType);
    optSQL = option("optSQL", "Sql Server", fraType);
    optOracle = option("optOracle", "Oracle", fraType);
    optMySQL = option("optMySQL", "MySQL", fraType);
    // clicked fires on user action, not on setChecked(), so a type set from code needs its own
    // call of chooseType().
    for (QRadioButton* o : {optaccess, optSQL, optOracle, optMySQL}) {
        typeLay->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &ConnectionStrEditor::chooseType);
    }
    lay->addWidget(fraType);

    auto* driverLay = new QFormLayout;
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // A driver that the driver manager does not list may still be typed.
    Combo1->setEditable(true);
    // Enter in the editable box would otherwise add the typed text to the list, where
    // driverEntry() could later find it.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems(ConnectionDriverChoices());
    driverLay->addRow(QStringLiteral("Driver Name"), Combo1);
    lay->addLayout(driverLay);

    fraAccess = new QGroupBox(QStringLiteral("Choose Database Location"), this);
    fraAccess->setObjectName(QStringLiteral("fraAccess"));
    auto* accessLay = new QHBoxLayout(fraAccess);
    txtAccessPath = lineEdit("txtAccessPath", fraAccess);
    cmdAccessPath = button("cmdAccessPath", "&Choose Database", fraAccess);
    accessLay->addWidget(txtAccessPath, 1);
    accessLay->addWidget(cmdAccessPath);
    connect(cmdAccessPath, &QPushButton::clicked, this, &ConnectionStrEditor::chooseFile);
    lay->addWidget(fraAccess);

    fraSQL = new QGroupBox(QStringLiteral("Sql Server Settings"), this);
    fraSQL->setObjectName(QStringLiteral("fraSQL"));
    auto* sqlLay = new QFormLayout(fraSQL);
    txtSQLServerName = lineEdit("txtSQLServerName", fraSQL);
    txtSQLDatabaseName = lineEdit("txtSQLDatabaseName", fraSQL);
    sqlLay->addRow(QStringLiteral("Server Name"), txtSQLServerName);
    sqlLay->addRow(QStringLiteral("DataBase Name"), txtSQLDatabaseName);
    if (qv) {
        auto* net = new QHBoxLayout;
        optTCP = option("optTCP", "TCP/IP Connection", fraSQL);
        optNetBios = option("optNetBios", "Net BIOS", fraSQL);
        // TCP/IP is the state that adds nothing to the line; buildLine() looks only at optNetBios.
        optTCP->setChecked(true);
        net->addWidget(optTCP);
        net->addWidget(optNetBios);
        sqlLay->addRow(net);
    }
    lay->addWidget(fraSQL);

    fraOracle = new QGroupBox(QStringLiteral("Oracle Settings"), this);
    fraOracle->setObjectName(QStringLiteral("fraOracle"));
    auto* oraLay = new QFormLayout(fraOracle);
    txtServiceName = lineEdit("txtServiceName", fraOracle);
    oraLay->addRow(QStringLiteral("Service Name"), txtServiceName);
    if (qv) {
        auto* userRow = new QHBoxLayout;
        tOracleUser = lineEdit("tOracleUser", fraOracle);
        // Locked until changeUser() has warned the user and got a yes.
        tOracleUser->setEnabled(false);
        Command2 = button("Command2", "Change", fraOracle);
        userRow->addWidget(tOracleUser, 1);
        userRow->addWidget(Command2);
        oraLay->addRow(QStringLiteral("User Name"), userRow);
        connect(Command2, &QPushButton::clicked, this, &ConnectionStrEditor::changeUser);
    }
    lay->addWidget(fraOracle);

    if (!qv) {
        // Written as the database user whatever the type.
        auto* userLay = new QFormLayout;
        txtuname = lineEdit("txtuname", this);
        userLay->addRow(QStringLiteral("User Name"), txtuname);
        lay->addLayout(userLay);
    } else {
        frameadvanced = new QGroupBox(QStringLiteral("Advanced Settings"), this);
        frameadvanced->setObjectName(QStringLiteral("frameadvanced"));
        auto* advLay = new QVBoxLayout(frameadvanced);
        advLay->addWidget(new QLabel(QStringLiteral("Coonecttion String Settings"), frameadvanced));
        txtconnstr = lineEdit("txtconnstr", frameadvanced);
        advLay->addWidget(txtconnstr);
        auto* hint = new QLabel(QLatin1String(kAdvancedHint), frameadvanced);
        hint->setWordWrap(true);
        advLay->addWidget(hint);
        cmdHide = button("cmdHide", "Hide", frameadvanced);
        cmdHide->setToolTip(QLatin1String(kAdvancedHint));
        advLay->addWidget(cmdHide, 0, Qt::AlignRight);
        frameadvanced->setVisible(false);
        lay->addWidget(frameadvanced);
        // Hiding the frame does not empty txtconnstr. save() goes by the text and not by the
        // visibility, so hidden text still counts as the advanced setting.
        connect(cmdHide, &QPushButton::clicked, frameadvanced, &QWidget::hide);
    }

    auto* buttons = new QHBoxLayout;
    if (qv) {
        CMDADVANCED = button("CMDADVANCED", "Advanced", this);
        CMDADVANCED->setToolTip(QLatin1String(kAdvancedHint));
        buttons->addWidget(CMDADVANCED);
        connect(CMDADVANCED, &QPushButton::clicked, this, &ConnectionStrEditor::toggleAdvanced);
    }
    buttons->addStretch(1);
    Command1 = button("Command1", "&Save", this);
    buttons->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    lay->addLayout(buttons);

    // These two calls come last because chooseType() uses the three frames and Combo1, which must
    // exist by then.
    optSQL->setChecked(true);
    chooseType();
}

// The words returned are also the second field of the written line. DialectOf() recognises SQL,
// ORACLE and MYSQL and takes any other word as Access, so a changed spelling here would select the
// wrong dialect there.
QString ConnectionStrEditor::typeWord() const {
    if (optaccess->isChecked()) return QStringLiteral("ACCESS");
    if (optOracle->isChecked()) return QStringLiteral("ORACLE");
    if (optSQL->isChecked()) return QStringLiteral("SQL");
    return QStringLiteral("MYSQL");
}

void ConnectionStrEditor::chooseType() {
    const QString type = typeWord();
    fraAccess->setVisible(type == QLatin1String("ACCESS"));
    fraSQL->setVisible(type == QLatin1String("SQL") || type == QLatin1String("MYSQL"));
    // The server's boxes serve both servers; the frame says which one they name.
    fraSQL->setTitle(type == QLatin1String("MYSQL") ? QStringLiteral("MySQL Settings")
                                                    : QStringLiteral("Sql Server Settings"));
    fraOracle->setVisible(type == QLatin1String("ORACLE"));
    // Access keeps this value and so takes the first entry of the list without a search.
    int entry = 0;
    if (type == QLatin1String("SQL")) {
        entry = driverEntry(Combo1, {QStringLiteral("SQL Server")});
    } else if (type == QLatin1String("ORACLE")) {
        // Oracle's own driver first: it takes the service as DBQ.
        entry = driverEntry(Combo1, {QStringLiteral("OraHome"), QStringLiteral("Oracle")},
                            {QStringLiteral("Microsoft")});
        // Second pass without the exclusion: a Microsoft driver for Oracle is still better than
        // none.
        if (entry < 0) entry = driverEntry(Combo1, {QStringLiteral("Oracle")});
    } else if (type == QLatin1String("MYSQL")) {
        entry = driverEntry(Combo1, {QStringLiteral("MariaDB"), QStringLiteral("MySQL")});
    }
    // An entry of -1 selects nothing. The text is then cleared as well, so that no driver of the
    // type chosen before stays in the box.
    Combo1->setCurrentIndex(entry);
    if (entry < 0) Combo1->setEditText(QString());
}

void ConnectionStrEditor::chooseFile() {
    const QString file = ui::prompter().openFile(
        QStringLiteral("Search QV File"),
        QStringLiteral("Database files (*.mdb *.MDB *.sqlite *.db)|*.mdb;*.MDB;*.sqlite;*.db"),
        QString());
    // An empty result keeps the path that was already in the box.
    if (!file.isEmpty()) txtAccessPath->setText(file);
}

void ConnectionStrEditor::toggleAdvanced() {
    if (frameadvanced) frameadvanced->setVisible(!frameadvanced->isVisible());
}

// Two steps, a warning and then a question whose default answer is No. A yes unlocks the box for
// as long as this dialog lives; nothing locks it again.
void ConnectionStrEditor::changeUser() {
    ui::msgBox(
        QStringLiteral(
            "By default we use the Schema of QV in the Oracle. If you want to use separate schema "
            "then only change this. Please consultant your system administrator first"),
        ui::OkOnly);
    if (ui::msgBox(QStringLiteral("Do you still want to change it"),
                   ui::YesNo | ui::DefaultButton2) == ui::Yes)
        tOracleUser->setEnabled(true);
}

// Decides the attribute that carries the Oracle service. "{Oracle in OraHome92}" gives DBQ in both
// variants, and "{Microsoft ODBC for Oracle}" gives server.
bool ConnectionStrEditor::oracleUsesDbq(const QString& driver) const {
    const QString d = driver.trimmed();
    const bool spelled = kind_ == Kind::Lab
                             ? d.toUpper() == QLatin1String("{ORACLE IN ORAHOME92}")
                             : d.indexOf(QLatin1String("OraHome"), 0, Qt::CaseInsensitive) > 0;
    // Oracle's own drivers, whatever their version in the name, take the service as
    // DBQ; the other makers' drivers take it as the server.
    const bool oraclesOwn = d.contains(QLatin1String("Oracle"), Qt::CaseInsensitive) &&
                            !d.contains(QLatin1String("Microsoft"), Qt::CaseInsensitive);
    return spelled || oraclesOwn;
}

QString ConnectionStrEditor::buildLine(QString* problem) const {
    // Each refusal returns an empty string, and the reason is stored only if the caller passed a
    // place for it.
    auto refuse = [problem](const QString& why) {
        if (problem) *problem = why;
        return QString();
    };
    auto value = [](const QLineEdit* box) { return box->text().trimmed(); };
    const QString type = typeWord();
    const QString driver = DriverFieldOf(Combo1->currentText());
    if (driver.isEmpty()) return refuse(QStringLiteral("Please choose a driver."));
    // Collects the single values as they go into the line, so that each can be checked by itself
    // further down. A new box must be added here too, or its text skips that check.
    QStringList values{driver};
    QString head = QStringLiteral("Driver=") + driver + QLatin1Char(';');
    if (type == QLatin1String("ACCESS")) {
        if (value(txtAccessPath).isEmpty())
            return refuse(QStringLiteral("Please choose the database file first."));
        values << value(txtAccessPath);
        head += QStringLiteral("DBQ=") + value(txtAccessPath) + QLatin1Char(';');
    } else if (type == QLatin1String("ORACLE")) {
        if (value(txtServiceName).isEmpty())
            return refuse(QStringLiteral("Please enter the service name."));
        values << value(txtServiceName);
        head += (oracleUsesDbq(driver) ? QStringLiteral("DBQ=") : QStringLiteral("server=")) +
                value(txtServiceName) + QLatin1Char(';');
    } else {
        if (value(txtSQLServerName).isEmpty())
            return refuse(QStringLiteral("Please enter the server name."));
        if (value(txtSQLDatabaseName).isEmpty())
            return refuse(QStringLiteral("Please enter the database name."));
        values << value(txtSQLServerName) << value(txtSQLDatabaseName);
        head += serverPart(type, value(txtSQLServerName));
        // The type is tested as well because MySQL shares this frame and the button stays checked
        // when the type changes. The pointer is null in the lab variant.
        if (optNetBios && optNetBios->isChecked() && type == QLatin1String("SQL"))
            head += QStringLiteral("Network=DBNMPNTW;");
        head += QStringLiteral("Database=") + value(txtSQLDatabaseName) + QLatin1Char(';');
    }
    // For SQL Server with server dbhost and database lab, the part after the driver reads
    // "server=dbhost;Database=lab;||SQL||".
    QString line = head + QStringLiteral("||") + type + QStringLiteral("||");
    if (kind_ == Kind::Lab) {
        // The user becomes the third field, where ConnectFromLabConnFile() looks for it; finding
        // none, that function uses the bootstrap login. An empty box is therefore accepted.
        values << value(txtuname);
        line += value(txtuname) + QStringLiteral("||");
    } else if (type == QLatin1String("ORACLE") && !value(tOracleUser).isEmpty()) {
        // The schema user keeps its blanks.
        values << tOracleUser->text();
        line += tOracleUser->text() + QStringLiteral("||");
    }
    // The values are checked before the joined line, and the first problem found is the one
    // reported.
    for (const QString& v : values) {
        const QString why = ConnectionValueProblem(v);
        if (!why.isEmpty()) return refuse(why);
    }
    const QString why = ConnectionLineProblem(line);
    if (!why.isEmpty()) return refuse(why);
    return line;
}

bool ConnectionStrEditor::save() {
    QString line;
    QString problem;
    // Any text other than blanks in the advanced box replaces the whole line, and the other boxes
    // are then ignored. The lab variant has no such box and always builds its line.
    if (txtconnstr && !txtconnstr->text().trimmed().isEmpty()) {
        if (ui::msgBox(QStringLiteral("Are you sure you want to keep advanced setting as your "
                                      "database connection string"),
                       ui::YesNo | ui::DefaultButton2) != ui::Yes) {
            // A No does not fall back to the boxes: the user has to empty the advanced text before
            // they are used.
            ui::msgBox(QStringLiteral("Please remove advanced settings to proceed"));
            return false;
        }
        // Taken as typed: the text carries the head, the type word and the separators.
        line = txtconnstr->text();
        problem = ConnectionLineProblem(line);
    } else {
        line = buildLine(&problem);
    }
    // Both ways of getting the line meet here, so advanced text that fails its check is refused
    // like a built line.
    if (!problem.isEmpty()) {
        ui::msgBox(problem, ui::Exclamation);
        return false;
    }
    // A failed write is logged and shown, and the dialog stays open for another try. Only
    // base::Error is handled; other exceptions pass through.
    try {
        WriteConnectionFile(FILNM, line);
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    // Reached only after a successful write. It ends the opener's exec(); no connection is opened
    // or changed here.
    accept();
    return true;
}

}  // namespace shell
