/*
 * Lets the user pick a database file and writes the connection line for it to labconn.txt.
 * chooseFile only puts the path in a label; ok() reads it back, checks it, writes the file and
 * hides the dialog, or leaves it open after a problem. The flag quit carries the outcome to
 * ShowConnectToServerDialog, which runs the dialog modally.
 */
#include "frmConnectoMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ConnectionFile.h"
#include "app/core/Logs.h"
#include "platform/base/Error.h"
#include "platform/ui/Prompter.h"

namespace shell {

frmConnectoMain::frmConnectoMain(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConnectoMain"));
    setWindowTitle(QStringLiteral("Connect to Corvantis Server Database"));
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Connection Settings to Corvantis Server"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    lay->addWidget(heading);

    txtHlp = new QTextEdit(this);
    txtHlp->setObjectName(QStringLiteral("txtHlp"));
    txtHlp->setReadOnly(true);
    txtHlp->setPlainText(
        QStringLiteral("Please choose the corvantis database file from your server.\n"
                       "To find where the server database runs, start the program on the server "
                       "and press the Info button of the "
                       "login screen: it shows the database path. Then select that file below.\n"
                       "Several workstations working at once are best served by a database server "
                       "(Connection String Settings)."));
    lay->addWidget(txtHlp);

    auto* row = new QHBoxLayout;
    cmdConnect = new QPushButton(QStringLiteral("Choose DataBase"), this);
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    // Push buttons in a QDialog are auto-default, so Enter would press one of them. With this off
    // for all three, Enter neither saves nor quits.
    cmdConnect->setAutoDefault(false);
    // A label takes no typing, so the user can set the path only through chooseFile.
    txtAccessPath = new QLabel(this);
    txtAccessPath->setObjectName(QStringLiteral("txtAccessPath"));
    txtAccessPath->setFrameShape(QFrame::Panel);
    txtAccessPath->setFrameShadow(QFrame::Sunken);
    row->addWidget(cmdConnect);
    row->addWidget(txtAccessPath, 1);
    lay->addLayout(row);

    auto* note = new QLabel(
        QStringLiteral("* Please make sure that in the server, the folder which contains corvantis "
                       "database should be shared with Full Control"),
        this);
    note->setWordWrap(true);
    lay->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdOK->setAutoDefault(false);
    cmdExit->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    lay->addLayout(buttons);

    connect(cmdConnect, &QPushButton::clicked, this, &frmConnectoMain::chooseFile);
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdExit, &QPushButton::clicked, this, &frmConnectoMain::reject);
}

// Exit, Escape and the window's close button all end here, so each way of leaving without a saved
// file sets quit before exec returns.
void frmConnectoMain::reject() {
    quit = true;
    QDialog::reject();
}

void frmConnectoMain::chooseFile() {
    const QString file = ui::prompter().openFile(
        QStringLiteral("Search Corvantis File"),
        QStringLiteral("Database files (*.mdb *.MDB *.sqlite *.db)|*.mdb;*.MDB;*.sqlite;*.db"),
        QString());
    // An empty answer keeps the path chosen earlier.
    if (!file.isEmpty()) txtAccessPath->setText(file);
}

// For " /srv/lab.mdb " the line ends in DBQ=/srv/lab.mdb;||ACCESS||||. The path goes in without
// quoting, which is why ok() checks it by itself before the whole line.
QString frmConnectoMain::lineFor(const QString& path) {
    return QStringLiteral("Driver=") + LocalFileDriverWord() + QStringLiteral(";DBQ=") +
           path.trimmed() + QStringLiteral(";||ACCESS||||");
}

bool frmConnectoMain::ok() {
    const QString path = txtAccessPath->text().trimmed();
    // A line without a file would only fail at the next start, far from the choice.
    QString problem = path.isEmpty()
                          ? QStringLiteral("Please choose the Corvantis database file first.")
                          : ConnectionValueProblem(path);
    if (problem.isEmpty()) problem = ConnectionLineProblem(lineFor(path));
    if (!problem.isEmpty()) {
        ui::msgBox(problem, ui::Exclamation);
        return false;
    }
    try {
        WriteConnectionFile(QStringLiteral("labconn.txt"), lineFor(path));
    } catch (const base::Error& e) {
        // The dialog stays open with its path after a failed write, so the user can try again or
        // choose another file.
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    // Hiding ends the exec loop but leaves its result at Rejected, as accept() is not called. The
    // caller therefore has to read quit, not the result of exec.
    quit = false;
    hide();
    return true;
}

bool ShowConnectToServerDialog() {
    frmConnectoMain dialog;
    dialog.exec();
    return !dialog.quit;
}

}  // namespace shell
