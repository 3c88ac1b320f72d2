/*
 * Shows a number the user has to pass on and lets the command go ahead only when the matching
 * answer is typed. The number is drawn when the dialog first shows, and only if reqRandunnikNumber
 * was set before that. OK leads through ok() to chkrun(), and the outcome stays in allowrun for
 * the caller to read after the dialog closes.
 */
#include "FRMCHKRUN.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ConsoleChallenge.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace dbtools {

FRMCHKRUN::FRMCHKRUN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMCHKRUN"));
    setWindowTitle(QStringLiteral("Authenticating running command"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    Label3 = new QLabel(
        QStringLiteral("Please Tell the Number as Displayed to your System Administartor"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = new QLabel(QStringLiteral("Enter PassWord"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(Label3, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Text1, 2, 1);
    grid->addWidget(Command1, 3, 0);
    grid->addWidget(Command2, 3, 1);
    Label1->hide();
    Label3->hide();
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { ok(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        allowrun = false;
        reject();
    });
}

void FRMCHKRUN::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show keeps the first number, so an answer obtained for it still fits after the
    // dialog was hidden and shown again.
    if (drawn_ || !reqRandunnikNumber) return;
    drawn_ = true;
    allowrun = false;
    ui::guarded(this, [this] {
        Label1->setText(getUniqueNo());
        Label1->show();
        Label3->show();
    });
}

bool FRMCHKRUN::chkrun() {
    bool number = false;
    // The number is read back from the label. Without a drawn one the label is empty, toLongLong
    // fails and every answer is refused.
    const qint64 challenge = Label1->text().trimmed().toLongLong(&number);
    if (number && AnswerMatches(InstallationChallengeRule(), challenge, Text1->text())) return true;
    ui::msgBox(
        QStringLiteral("Please type the correct password. Please specify the number "
                       "displayed above to your administrator"));
    return false;
}

void FRMCHKRUN::ok() {
    // A wrong answer leaves the dialog open with the same number, so the user can try again.
    if (!chkrun()) return;
    allowrun = true;
    accept();
}

}  // namespace dbtools
