#include "frmutil.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "MDIForm1.h"
#include "MenuEntryState.h"

namespace shell {

namespace {

struct Command {
    const char* name;
    const char* caption;
    const char* control;  // the main-menu entry; "" for the exit button
    int top;              // in pixels from the panel's top
};

// Top to bottom, which is also the tab order.
constexpr Command kCommands[] = {
    {"Command2", "&Indexing", "Mnuindex", 16},
    {"Command3", "&Convert from Old Corvantis", "mnuimport", 58},
    {"Command4", "&View Error Log File", "mnulogfile", 100},
    {"Command5", "&Run Command", "mnurun", 142},
    {"Command6", "&System Tuning", "mnugen", 184},
    {"Command7", "&Labels", "mnulabel", 224},
    {"Command1", "E&xit To Main Menu", "", 352},
};

constexpr int kLeft = 24;
constexpr int kWidth = 257;
constexpr int kHeight = 33;

void paint(QPushButton* b, const QColor& c) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
}

}  // namespace

frmutil::frmutil(MDIForm1* mainWindow, QWidget* parent) : QDialog(parent), main_(mainWindow) {
    setObjectName(QStringLiteral("frmutil"));
    setWindowTitle(QStringLiteral("Utilities"));
    setFixedSize(kLeft * 2 + kWidth, 352 + kHeight + 24);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, QColor(232, 234, 240));
    setPalette(bg);
    setAutoFillBackground(true);
    setMouseTracking(true);
    QWidget* previous = nullptr;
    for (const Command& c : kCommands) {
        auto* b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        b->setGeometry(kLeft, c.top, kWidth, kHeight);
        b->setAutoFillBackground(true);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        const QString control = QLatin1String(c.control);
        if (control.isEmpty())
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(b, &QPushButton::clicked, this, [this, control] { runCommand(control); });
        if (previous) setTabOrder(previous, b);
        previous = b;
        buttons_ << b;
    }
    Defaultcolor();
    refreshButtons();
}

QColor frmutil::buttonColour(const QPushButton* b) {
    return b->palette().color(QPalette::Button);
}

void frmutil::Defaultcolor() {
    for (QPushButton* b : buttons_) paint(b, restingColour());
}

void frmutil::highlight(QPushButton* b) {
    Defaultcolor();
    paint(b, highlightColour());
}

void frmutil::refreshButtons() {
    for (int i = 0; i < buttons_.size(); ++i) {
        const QString control = QLatin1String(kCommands[i].control);
        if (control.isEmpty()) continue;
        const bool available = MenuEntryAvailable(main_, control);
        buttons_[i]->setEnabled(available);
        buttons_[i]->setToolTip(available ? QString()
                                          : QStringLiteral("Not available in this version"));
    }
}

void frmutil::runCommand(const QString& control) {
    // The entry runs while the panel is hidden, so what it opens shows over the
    // main window.
    hide();
    if (main_) main_->runMenu(control);
    done(QDialog::Accepted);
}

void frmutil::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Defaultcolor();
    for (QPushButton* b : buttons_) {
        if (!b->isEnabled()) continue;
        b->setFocus(Qt::TabFocusReason);
        highlight(b);
        break;
    }
}

bool frmutil::eventFilter(QObject* watched, QEvent* e) {
    if (auto* b = qobject_cast<QPushButton*>(watched); b && buttons_.contains(b)) {
        switch (e->type()) {
            case QEvent::FocusIn:
            case QEvent::Enter:
            case QEvent::MouseMove:
                highlight(b);
                break;
            case QEvent::FocusOut:
                Defaultcolor();
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmutil::mouseMoveEvent(QMouseEvent* e) {
    // Over the panel itself, outside every button (a button passes on the moves it
    // does not use, and those must not clear its own highlight).
    if (!qobject_cast<QPushButton*>(childAt(e->position().toPoint()))) Defaultcolor();
    QDialog::mouseMoveEvent(e);
}

}  // namespace shell
