/*
 * Edits a booking's concession as a percent and an amount of the same test total, in a modal
 * dialog where an accepted entry in one box rewrites the other. The caller fills the public
 * fields, exec loads them into the boxes, and OK writes the boxes back and sets quit, which tells
 * the caller to take them. Testamt is the base of both conversions and the ceiling of the amount.
 * The box validators and OK share the same limit checks. The number format and the authority
 * picker are free functions, which the booking screen uses as well.
 */
#include "frmLabConcession.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "BookingMasters.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

#include <cmath>

namespace booking {

QString ConcessionNumberText(double value) {
    QString t = base::formatNumber(value, QStringLiteral("################.#########"));
    // The format leaves a bare point where no digit stands ("." for 0, "38." for
    // 38): the boxes show the number itself.
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    // Has to follow the chop: 0 came as a bare point and is empty by now. The two lines below turn
    // .5 into 0.5 and -.5 into -0.5.
    if (t.isEmpty() || t == QLatin1String("-")) return QStringLiteral("0");
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1String("-."))) t.insert(1, QLatin1Char('0'));
    return t;
}

// Rounds to a multiple of r when round-off is on. With r at 5, 37 leaves 2 over, less than half a
// step, and gives 35; 38 leaves 3 over and gives 40.
double RoundedConcession(double amount, bool roundOff, double r) {
    if (!roundOff) return amount;
    // A step of 0 or 1 means whole units, with halves going to the even one: 12.5 gives 12 and
    // 13.5 gives 14.
    if (r == 0 || r == 1) return base::roundHalfEven(amount);
    const double n = base::roundHalfEven(amount);
    const double k = base::roundHalfEven(r);
    // A step such as 0.4 rounds to 0, and the remainder below would then divide by zero.
    if (k == 0) return amount;
    const auto ni = static_cast<long long>(n);
    const auto ki = static_cast<long long>(k);
    const long long rest = ni % ki;
    if (rest == 0) return amount;
    long long q = ni / ki;
    if (double(rest) >= r / 2) ++q;
    return double(q) * r;
}

// Looks up the typed authority and fills in what the master holds for it. Description and percent
// are taken only where the box is blank or zero, so entries made by hand are not overwritten.
void PickConcessionAuthority(QWidget* screen, QLineEdit* authority, QPlainTextEdit* description,
                             zvTextBox* percent) {
    if (authority->text().trimmed().isEmpty()) return;
    masters::PickRequest r;
    r.code = authority->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("concauth");
    r.listQuery = QStringLiteral("select * from concauth");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.callingForm = screen;
    // A name the master does not hold, its list left without a choice, stays as
    // typed: who allowed the concession is what the booking must keep, and a
    // laboratory that never filled the master would otherwise lose every one.
    const QString picked = masters::LookupOrPick(r);
    if (!picked.trimmed().isEmpty()) authority->setText(picked);
    // Read again, because the pick may have put another code in the box.
    const QString code = authority->text();
    if (description->toPlainText().trimmed().isEmpty())
        description->setPlainText(
            code.isEmpty() ? QString()
                           : core::LookupByCode(code, QStringLiteral("Concauth"), nullptr, nullptr,
                                                QStringLiteral("Descr")));
    if (core::ToDbl(base::Value(percent->text())) == 0)
        percent->setText(base::numberText(core::ToDbl(base::Value(core::LookupWhere(
            QStringLiteral("CODE"), code, QStringLiteral("concauth"), QStringLiteral("concp"))))));
}

frmLabConcession::frmLabConcession(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLabConcession"));
    setWindowTitle(QStringLiteral("Cocession Details"));
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Concession Details"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    grid->addWidget(heading, 0, 0, 1, 4);
    auto label = [this, grid](const char* name, const char* text, int row) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 0);
    };
    label("lblAuth", "Concession By", 1);
    tconcauth = new QLineEdit(this);
    tconcauth->setObjectName(QStringLiteral("tconcauth"));
    LimitToColumns(tconcauth, {{"labm", "concauth"}});
    grid->addWidget(tconcauth, 1, 1, 1, 3);
    label("lblPercent", "Conc.(%)", 2);
    tconcp = new zvTextBox(this);
    tconcp->setObjectName(QStringLiteral("tconcp"));
    tconcp->setIsNumeric(true);
    // As many places as ConcessionNumberText writes. A percent worked back from an amount, such as
    // 100 of 300, needs them to lead back close to that amount.
    tconcp->setDecimalPlaces(9);
    tconcp->setMinimumSize(120, 24);
    grid->addWidget(tconcp, 2, 1);
    auto* amountLabel = new QLabel(QStringLiteral("Conc Amt"), this);
    amountLabel->setObjectName(QStringLiteral("lblAmount"));
    grid->addWidget(amountLabel, 2, 2);
    tconcamt = new zvTextBox(this);
    tconcamt->setObjectName(QStringLiteral("tconcamt"));
    tconcamt->setIsNumeric(true);
    tconcamt->setDecimalPlaces(9);
    tconcamt->setMinimumSize(120, 24);
    grid->addWidget(tconcamt, 2, 3);
    label("lblDescr", "Description", 3);
    tconcdescr = new QPlainTextEdit(this);
    tconcdescr->setObjectName(QStringLiteral("tconcdescr"));
    tconcdescr->setMaximumHeight(80);
    grid->addWidget(tconcdescr, 3, 1, 1, 3);
    cmdOK = new QPushButton(QStringLiteral("F5: &Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Left on, a QDialog would let Enter in a box press a button, while here Enter is to move on
    // like Tab.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Esc: &Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    grid->addWidget(cmdOK, 4, 2);
    grid->addWidget(cmdCancel, 4, 3);
    setTabOrder(tconcauth, tconcp);
    setTabOrder(tconcp, tconcamt);
    setTabOrder(tconcamt, tconcdescr);
    setTabOrder(tconcdescr, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::F1 + 4) {  // F5
            key = 0;
            // The box being typed in is left first, so its amount or percent follows.
            cmdOK->setFocus(Qt::OtherFocusReason);
            cmdOK_Click();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            cmdCancel_Click();
        }
    });
    // Returns true whatever was found, so an authority the master does not hold never keeps the
    // focus in the box.
    keys->setValidator(tconcauth, [this](bool) {
        PickConcessionAuthority(this, tconcauth, tconcdescr, tconcp);
        return true;
    });
    keys->setValidator(tconcp, [this](bool) { return tconcp_Validate(); });
    keys->setValidator(tconcamt, [this](bool) { return tconcamt_Validate(); });
    ui::setCausesValidation(cmdCancel, false);
    connect(cmdOK, &QPushButton::clicked, this, &frmLabConcession::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLabConcession::cmdCancel_Click);
}

int frmLabConcession::exec() {
    loadForm();
    return QDialog::exec();
}

// Loads once per dialog object: a second exec keeps what the boxes hold and ignores fields changed
// since.
void frmLabConcession::loadForm() {
    if (loaded_) return;
    loaded_ = true;
    tconcauth->setText(consauth);
    tconcdescr->setPlainText(concdescr);
    tconcp->setText(ConcessionNumberText(concper));
    tconcamt->setText(ConcessionNumberText(concamt));
}

namespace {

bool aboveHundred(const QString& percent) {
    return core::ToDbl(base::Value(percent)) > 100;
}

// Compares whole hundredths, so the tail of a division is no excess: against 100, 100.004 passes
// and 100.01 is refused.
bool aboveTestAmount(const QString& amount, double testAmount) {
    return std::round(core::ToDbl(base::Value(amount)) * 100) > std::round(testAmount * 100);
}

QString percentRefusal() {
    return QStringLiteral("The concession cannot be more than 100 % of the test amount.");
}

QString amountRefusal(double testAmount) {
    return QStringLiteral("The concession cannot be more than the test amount (") +
           core::FormatAmount(base::Value(testAmount)) + QStringLiteral(").");
}

}  // namespace

// Empty when both boxes can be accepted. The percent is tested first, and cmdOK_Click chooses the
// box to focus in the same order. Unlike tconcamt_Validate, this also compares the amount when
// Testamt is 0.
QString frmLabConcession::refusal() const {
    if (aboveHundred(tconcp->text())) return percentRefusal();
    if (aboveTestAmount(tconcamt->text(), Testamt)) return amountRefusal(Testamt);
    return {};
}

// Takes the amount as given and works out the percent: 50 of 400 gives 12.5. A refused amount
// leaves the percent untouched.
bool frmLabConcession::tconcamt_Validate() {
    // As the grid's discount amount, refused above the rate.
    refusedOnLeaving_ = Testamt > 0 && aboveTestAmount(tconcamt->text(), Testamt);
    if (refusedOnLeaving_) {
        ui::msgBox(amountRefusal(Testamt), ui::Exclamation);
        return false;
    }
    if (Testamt > 0) {
        tconcp->setText(
            base::numberText(core::ToDbl(base::Value(tconcamt->text())) * 100 / Testamt));
    } else {
        // With no test amount there is nothing to take a percent of, so both boxes go to 0.
        tconcp->setText(QStringLiteral("0"));
        tconcamt->setText(QStringLiteral("0"));
    }
    return true;
}

// Takes the percent as given and works out the amount: 10 percent of 370 is 37, which a round-off
// step of 5 turns into 35. When the amount box is validated after that, the percent becomes 35 of
// 370, about 9.46.
bool frmLabConcession::tconcp_Validate() {
    // As the grid's discount percent, refused above 100.
    refusedOnLeaving_ = aboveHundred(tconcp->text());
    if (refusedOnLeaving_) {
        ui::msgBox(percentRefusal(), ui::Exclamation);
        return false;
    }
    const double percent = core::ToDbl(base::Value(tconcp->text()));
    double amount = Testamt * (percent / 100);
    // Read with its declared default: a laboratory that never set it gets no round-off.
    const bool roundOff = core::ToBool(
        core::GetSetting(base::Value(QStringLiteral("lbroconctst")), QStringLiteral("N")));
    // With a step of 5, 100 percent of 98 is rounded up to 100, and the cap below brings it back
    // to 98.
    amount =
        RoundedConcession(amount, roundOff,
                          core::ToDbl(base::Value(core::GetSetting(
                              base::Value(QStringLiteral("lbroconcamt")), QStringLiteral("1")))));
    // Rounded up, a percent of 100 or less still gives no more than the test amount.
    tconcamt->setText(base::numberText(qMin(amount, qMax(Testamt, 0.0))));
    return true;
}

void frmLabConcession::cmdOK_Click() {
    // A concession that came in from the booking, or one whose box said why already
    // as the focus left it for the button.
    if (const QString why = refusal(); !why.isEmpty()) {
        if (!refusedOnLeaving_) ui::msgBox(why, ui::Exclamation);
        // The flag excuses one silent refusal; left set, it could make a later OK refuse without
        // saying why.
        refusedOnLeaving_ = false;
        zvTextBox* box = aboveHundred(tconcp->text()) ? tconcp : tconcamt;
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The public fields are written back only past the refusal check, so a cancelled dialog still
    // holds the caller's values.
    consauth = tconcauth->text();
    concdescr = tconcdescr->toPlainText();
    concper = core::ToDbl(base::Value(tconcp->text()));
    concamt = core::ToDbl(base::Value(tconcamt->text()));
    // This is what concessionCommand tests, not the result of exec.
    quit = true;
    hide();
    done(QDialog::Accepted);
}

void frmLabConcession::cmdCancel_Click() {
    quit = false;
    hide();
    done(QDialog::Rejected);
}

}  // namespace booking
