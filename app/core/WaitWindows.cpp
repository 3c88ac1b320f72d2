/*
 * Builds two small windows shown during long work, and the functions that make and close the first
 * of them. The wait window pairs its own showing and hiding with the application's override
 * cursor, and a timer turns its sign through the event loop, so the sign moves only while events
 * are handled. The progress window takes its texts from public fields once, at its first load.
 * Both delete themselves on closing, so they must be created with new.
 */
#include "WaitWindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

frmwaitcap::frmwaitcap(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmwaitcap"));
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Please Wait while Reporting in Progress......."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("/"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmwaitcap::turnSign);
    Timer1->start();
}

// By the time the base class destructor runs, this class's hideEvent can no longer be called, so a
// window deleted while showing has to give the cursor back here.
frmwaitcap::~frmwaitcap() {
    restoreCursor();
}

void frmwaitcap::turnSign() {
    static const QString signs = QStringLiteral("/-\\_");
    const QString t = Label2->text();
    // The length is tested first because indexOf finds an empty text, or a longer one such as
    // "/-", at 0 as well. The remainder brings "_" at 3 back to 0, the "/".
    const int i = t.size() == 1 ? signs.indexOf(t) : -1;
    if (i >= 0) Label2->setText(QString(signs[(i + 1) % signs.size()]));
}

void frmwaitcap::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmwaitcap::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt keeps override cursors on a stack, and a window can get more than one show event. The
    // flag keeps it to one push, which restoreCursor takes off once.
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
}

void frmwaitcap::hideEvent(QHideEvent* e) {
    restoreCursor();
    QDialog::hideEvent(e);
}

void frmwaitcap::restoreCursor() {
    if (!waitCursor_) return;
    // Cleared at once, so that hideEvent followed by the destructor does not also remove a cursor
    // set by other code.
    waitCursor_ = false;
    QApplication::restoreOverrideCursor();
}

msgform::msgform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("msgform"));
    setWindowTitle(QStringLiteral("Working...."));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblftrcap = new QLabel(this);
    lblftrcap->setObjectName(QStringLiteral("lblftrcap"));
    lblftrcap->setWordWrap(true);
    lay->addWidget(Label1);
    lay->addWidget(lblftrcap);
}

void msgform::load() {
    // The texts are fixed by the first call, whether it comes from the caller or from showEvent;
    // later changes to tname or ftrcaption do not appear.
    if (loaded_) return;
    loaded_ = true;
    Label1->setText(QStringLiteral("Importing Table ") + tname.toUpper() + QStringLiteral("..."));
    lblftrcap->setText(ftrcaption);
    lblftrcap->setVisible(!ftrcaption.trimmed().isEmpty());
}

void msgform::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void msgform::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Passed on to QDialog, Esc would reject the dialog and close it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

frmwaitcap* CreateWaitForm() {
    try {
        return new frmwaitcap;
    } catch (...) {
        return nullptr;
    }
}

void SetWaitCaption(const QString&, frmwaitcap*) {}

void CloseWaitForm(frmwaitcap*& form) {
    // Since the pointer is cleared below, a second call with the same variable ends here.
    if (!form) return;
    form->close();
    form = nullptr;
}

}  // namespace core
