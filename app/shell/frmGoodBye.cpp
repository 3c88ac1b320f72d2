/*
 * Runs the last dialog of a session and tells the caller whether a backup was asked for.
 * AskGoodBye sets the caption and the backup offer and then runs the dialog. showEvent copies
 * those fields into the widgets, and each button sets its flag and closes the window.
 */
#include "frmGoodBye.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/SqlDialect.h"

namespace shell {

frmGoodBye::frmGoodBye(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGoodBye"));
    setWindowTitle(QStringLiteral("Good Bye..."));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(12);
    // The window keeps to the size its layout asks for, so it follows the texts that showEvent
    // puts in.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    // A wrapped label takes its height from its width: without a width of its own
    // the reminder is cut off.
    Label2->setMinimumWidth(420);
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 2);
    big.setBold(true);
    Label1->setFont(big);
    cmdBackUp = new QPushButton(QStringLiteral("B&ack Up"), this);
    cmdBackUp->setObjectName(QStringLiteral("cmdBackUp"));
    Command1 = new QPushButton(QStringLiteral("&Bye"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBackUp);
    buttons->addWidget(Command1);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addLayout(buttons);
    connect(cmdBackUp, &QPushButton::clicked, this, [this] {
        dobackup = true;
        accept();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        bye = true;
        accept();
    });
}

// The public fields reach the widgets here and not in the constructor, so a caller must set them
// before the dialog is shown.
void frmGoodBye::showEvent(QShowEvent* e) {
    dobackup = false;
    Label1->setText(showcaption);
    Label2->setText(warnmsg);
    cmdBackUp->setVisible(showbackupbutton);
    QDialog::showEvent(e);
}

bool AskGoodBye(QWidget* parent) {
    frmGoodBye dlg(parent);
    dlg.showcaption = QStringLiteral("Hope You Enjoyed Working With Corvantis");
    if (core::app().currentUserRole == QLatin1String("MANAGER") && !core::IsOracle())
        dlg.showbackupbutton = true;
    // Escape and the close box set no flag, so leaving that way counts as no backup.
    dlg.exec();
    return dlg.dobackup;
}

}  // namespace shell
