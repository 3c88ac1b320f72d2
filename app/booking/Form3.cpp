/*
 * Asks the user for a replacement number in a modal dialog and hands it back only once it has
 * passed the checks. The static entry fills three public strings, which the show event copies into
 * the labels. OK and Enter both lead to the same check, which reads the database, and either
 * closes the dialog or leaves it open for another try. The message string doubles as the result:
 * acceptance overwrites it with the typed number.
 */
#include "Form3.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

// True when at least one row matches; the value is bound as a parameter, so quotes in typed text
// stay data.
bool held(const QString& sql, const QString& value) {
    return !core::SharedConnection().query(sql, {value}).eof();
}

}  // namespace

QString Form3::seriesRuleText() {
    return QStringLiteral(
               "This Seires is not valid. Please Enter Valid Series. AtLeast One Letter In New "
               "Series Should Be Greater Than Old Series. eg.") +
           QString(4, QLatin1Char(' ')) + QStringLiteral("Old Series is LAB.Then New Is LAC") +
           QString(2, QLatin1Char(' ')) + QStringLiteral("Or MAB Or") +
           QString(81, QLatin1Char(' ')) +
           QStringLiteral("Old Series is RCT.Then New is RCU Or SCT");
}

Form3::Form3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    auto* g = new QGridLayout(this);
    lbldprcno = new QLabel(this);
    lbldprcno->setObjectName(QStringLiteral("lbldprcno"));
    lbldprcno->setWordWrap(true);
    g->addWidget(lbldprcno, 0, 0, 1, 3);
    lblno = new QLabel(this);
    lblno->setObjectName(QStringLiteral("lblno"));
    g->addWidget(lblno, 1, 0);
    txtrctno = new QLineEdit(this);
    txtrctno->setObjectName(QStringLiteral("txtrctno"));
    g->addWidget(txtrctno, 1, 1);
    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    // Enter in the field already clicks this button through returnPressed; as an auto-default
    // button it could be clicked a second time by the dialog's own Enter handling.
    cmdok->setAutoDefault(false);
    g->addWidget(cmdok, 1, 2);
    lbloldno = new QLabel(this);
    lbloldno->setObjectName(QStringLiteral("lbloldno"));
    g->addWidget(lbloldno, 2, 0, 1, 3);

    frmseries = new QFrame(this);
    frmseries->setObjectName(QStringLiteral("frmseries"));
    frmseries->setFrameShape(QFrame::Box);
    auto* s = new QVBoxLayout(frmseries);
    lblseries = new QLabel(seriesRuleText(), frmseries);
    lblseries->setObjectName(QStringLiteral("lblseries"));
    lblseries->setWordWrap(true);
    s->addWidget(lblseries);
    cmdseriesok = new QPushButton(QStringLiteral("Ok"), frmseries);
    cmdseriesok->setObjectName(QStringLiteral("cmdseriesok"));
    cmdseriesok->setAutoDefault(false);
    s->addWidget(cmdseriesok);
    frmseries->hide();
    g->addWidget(frmseries, 3, 0, 1, 3);
    // The wrapped texts get their width first, so the dialog takes their height
    // and grows when the series panel shows.
    lbldprcno->setMinimumWidth(460);
    lblseries->setMinimumWidth(440);
    g->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusKeyLayer::install(this);
    connect(txtrctno, &QLineEdit::returnPressed, cmdok, &QPushButton::click);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        if (takeNumber()) accept();
    });
    connect(cmdseriesok, &QPushButton::clicked, this, [this] {
        frmseries->hide();
        txtrctno->setFocus();
    });
}

// The texts are set here because the caller fills the strings after construction, when the
// constructor has already run.
void Form3::showEvent(QShowEvent* event) {
    setWindowTitle(QStringLiteral("Genrate") + lbllbl);
    lbldprcno->setText(lblmain);
    lblno->setText(lbllbl);
    lbloldno->setText(QStringLiteral("Old ") + lbllbl + QLatin1Char('=') + lblold);
    txtrctno->setFocus();
    QDialog::showEvent(event);
}

bool Form3::takeNumber() {
    const QString typed = txtrctno->text();
    if (typed.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter ") + lbllbl);
        return false;
    }
    // The label's exact text picks the table to search; any other label skips both lookups and
    // meets only the order check below.
    if (lbllbl == QLatin1String("Lab No") &&
        held(QStringLiteral("select labno from labm where labno = ?"), typed)) {
        ui::msgBox(QStringLiteral("This Lab No already exist"));
        return false;
    }
    if (lbllbl == QLatin1String("Reciept No") &&
        held(QStringLiteral("select rectno from payment where rectno = ?"), typed)) {
        ui::msgBox(QStringLiteral("This Reciept No already exist"));
        return false;
    }
    // Compared character by character without regard to case: after old LAB, LAC and mab pass,
    // while KAB opens the series panel. An equal number passes here, so only the lookups above can
    // refuse it.
    if (QString::compare(lblold, typed, Qt::CaseInsensitive) > 0) {
        frmseries->show();
        return false;
    }
    lblmain = typed;
    accepted_ = true;
    return true;
}

std::optional<QString> Form3::ask(const QString& message, const QString& label,
                                  const QString& oldNumber, QWidget* parent) {
    Form3 dialog(parent);
    dialog.lblmain = message;
    dialog.lbllbl = label;
    dialog.lblold = oldNumber;
    dialog.exec();
    // The flag, not exec()'s result, decides: it is set only at the end of takeNumber(), so
    // closing the dialog or pressing Escape returns nothing.
    if (!dialog.accepted()) return std::nullopt;
    return dialog.lblmain;
}

}  // namespace booking
