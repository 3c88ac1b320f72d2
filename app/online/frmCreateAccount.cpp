/*
 * Shows the terms of the online service and lets the user go on only with the agreement box
 * ticked. On Yes, accept writes the local database's name into two files if that database is
 * Access, starts the upload program if it is in the program folder, and closes the window. A
 * failure on the way is logged and shown, and the window stays open for another try.
 */
#include "app/online/frmCreateAccount.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"
#include "app/online/ScreenParts.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace online {

namespace {

// QSaveFile writes to a temporary file and puts it in the target's place on commit, so a failed
// write leaves the former file whole. Opening, writing and committing are tested together;
// whichever fails first raises error 75 with the file's own error text.
void writeWhole(const QString& name, const QByteArray& bytes) {
    QSaveFile f(base::ProgramFolder::file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit())
        throw base::Error(75, name + QStringLiteral(" could not be written: ") + f.errorString());
}

}  // namespace

frmCreateAccount::frmCreateAccount(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCreateAccount"));
    setWindowTitle(QStringLiteral("Create New Online Acoount"));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    ckAgree = new QCheckBox(QStringLiteral("Agree with our terms and conditions."), this);
    ckAgree->setObjectName(QStringLiteral("ckAgree"));
    cmdYes = NamedButton(this, "cmdYes", QStringLiteral("&Yes"));
    // Matches the agreement box, which starts unticked. The toggled connection below keeps the two
    // in step, so unticking disables Yes again.
    cmdYes->setEnabled(false);
    cmdNo = NamedButton(this, "cmdNo", QStringLiteral("&No"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ckAgree);
    buttons->addStretch();
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(txtMessage, 1);
    lay->addLayout(buttons);
    setMinimumSize(520, 380);
    connect(ckAgree, &QCheckBox::toggled, cmdYes, &QWidget::setEnabled);
    connect(cmdYes, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdNo, &QPushButton::clicked, this, &QWidget::close);
    // Esc answers No, as the box's own keys would.
    ui::FocusKeyLayer::install(this)->setEscape([this] { cmdNo->click(); });

    const QString terms = QStringLiteral("CreateNewAccount.txt");
    QFile f(base::ProgramFolder::file(terms));
    // Without a readable terms file the box stays blank and the screen still opens. The bytes are
    // decoded in the workstation's local encoding, not as UTF-8 by rule.
    if (base::ProgramFolder::exists(terms) && f.open(QIODevice::ReadOnly))
        txtMessage->setPlainText(QString::fromLocal8Bit(f.readAll()));
}

void frmCreateAccount::accept() {
    try {
        if (core::IsAccess()) {
            // For a default database named lab, both files hold lab.mdb||Access. They are written
            // before the program is started, so it finds them in place.
            const QByteArray text =
                (core::SharedConnection().defaultDatabase() + QStringLiteral(".mdb||Access"))
                    .toLocal8Bit();
            writeWhole(QStringLiteral("set.txt"), text);
            writeWhole(QStringLiteral("patset.txt"), text);
        }
        const QString program = QStringLiteral("rovudodavozadiv.exe");
        // A missing program is no error: the step is passed over and the window closes. A program
        // that is there but does not start raises error 53. Started detached, it goes on running
        // after this application ends.
        if (base::ProgramFolder::exists(program) &&
            !QProcess::startDetached(base::ProgramFolder::file(program), {},
                                     base::ProgramFolder::path()))
            throw base::Error(53, program + QStringLiteral(" could not be started."));
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Online account set-up: ") + e.description(), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
        return;
    }
    close();
}

}  // namespace online
