// The header fields of a booking and their pick lists: the sex a title implies,
// the patient name's capitals, the referring consultant, the sample collector,
// the panel, and the small panels of the screen.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "BookingGrid.h"
#include "HeaderRules.h"
#include "PanelRate.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Lookups.h"
#include "app/masters/LookupOrPick.h"
#include "frmAcceptTest.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {

// Every pick list of the header goes through here, and the calls differ only in table, list query
// and order. The callers write the result straight back into their code box, so whatever comes
// back, an empty code included, replaces what was typed.
QString pick(QWidget* screen, const QString& code, const QString& table, const QString& list,
             const QString& order, const QString& orderable) {
    masters::PickRequest r;
    r.code = code;
    r.keyColumn = QStringLiteral("code");
    r.table = table;
    r.listQuery = list;
    r.orderColumn = order;
    r.orderableColumns = orderable;
    r.callingForm = screen;
    return masters::LookupOrPick(r);
}

// These two styles change only the look of a field. Whether it takes typing is decided by
// setReadOnly, which is called separately.
const QString kLocked =
    QStringLiteral("QLineEdit { border: none; background: rgb(200, 200, 200); }");
const QString kUnlocked = QStringLiteral(
    "QLineEdit { border: 1px solid rgb(128, 128, 128); background: rgb(255, 255, 255); }");

}  // namespace

// Raises the first character of each word and leaves the rest as typed, so "de la CRUZ" becomes
// "De La CRUZ". Only white space starts a new word; a letter after a hyphen or an apostrophe stays
// as it is.
QString CapitaliseName(const QString& name) {
    QString out = name;
    bool wordStart = true;
    for (int i = 0; i < out.size(); ++i) {
        if (out.at(i).isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            out[i] = out.at(i).toUpper();
            wordStart = false;
        }
    }
    return out;
}

// Compares the whole title after trimming and raising it, so " mrs. " gives FEMALE. A title in
// neither list, such as "DR", gives an empty string, which precombo_Validate takes as "leave the
// chosen sex alone".
QString SexOfPrefix(const QString& prefix) {
    const QString p = prefix.trimmed().toUpper();
    static const QStringList male = {QStringLiteral("MR"),     QStringLiteral("MR."),
                                     QStringLiteral("MASTER"), QStringLiteral("MASTER."),
                                     QStringLiteral("MAST."),  QStringLiteral("MAST")};
    static const QStringList female = {QStringLiteral("MS"),   QStringLiteral("MS."),
                                       QStringLiteral("MRS"),  QStringLiteral("MRS."),
                                       QStringLiteral("MISS"), QStringLiteral("MISS.")};
    if (male.contains(p)) return QStringLiteral("MALE");
    if (female.contains(p)) return QStringLiteral("FEMALE");
    return {};
}

void frmAcceptTest::precombo_Validate() {
    const QString sex = SexOfPrefix(precombo->currentText());
    if (!sex.isEmpty()) setComboText(SEXCOMBO, sex);
}

void frmAcceptTest::Text3_Validate() {
    if (settingOn(QStringLiteral("lbpatregion"), QStringLiteral("N"))) return;
    const QString name = CapitaliseName(Text3->text());
    // Written back only when it differs, because setText moves the cursor to the end and drops the
    // undo history.
    if (name != Text3->text()) Text3->setText(name);
}

// With the setting on, the focus jumps to Text4, past the sex, age and birth date fields that
// stand between the two in the tab order. It runs after Text3 has been left, whichever way the
// user was going.
void frmAcceptTest::Text3_LostFocus() {
    if (settingOn(QStringLiteral("lbjmpref"), QString())) core::TrySetFocus(Text4);
}

// Shared by Text4_Validate, which calls it only with a code typed, and by imgadd_Click, which may
// call it with an empty box. Both catch base::Error around it.
void frmAcceptTest::pickConsultant() {
    Text4->setText(pick(this, Text4->text(), QStringLiteral("consmast"),
                        QStringLiteral("select * from consmast"), QStringLiteral("Name"),
                        QStringLiteral("code`name")));
    // The name is read again from the code that came back, so it can't keep a name belonging to
    // the code typed before. An empty code clears it without a lookup.
    lreff->setText(Text4->text().isEmpty()
                       ? QString()
                       : core::LookupByCode(Text4->text(), QStringLiteral("consmast"), nullptr,
                                            nullptr, QStringLiteral("Name")));
    // Locked so that the name can't drift from its code. When no code was picked, lreff_GotFocus
    // opens the field again.
    lreff->setReadOnly(true);
    lreff->setStyleSheet(kLocked);
}

void frmAcceptTest::Text4_Validate() {
    try {
        if (!Text4->text().trimmed().isEmpty()) {
            pickConsultant();
        } else {
            // A referrer who is not in the master is typed by name.
            lreff->setReadOnly(false);
            lreff->setStyleSheet(kUnlocked);
        }
    } catch (const base::Error& e) {
        reportError(QStringLiteral("Text4_Validate"), e);
    }
}

void frmAcceptTest::Text4_LostFocus() {
    // The name of a consultant from the master is skipped over.
    if (!Text4->text().trimmed().isEmpty() && lreff->isReadOnly() && lreff->hasFocus())
        ui::focusNextField(lreff);
}

// Covers the case where pickConsultant locked the name and the code ended up empty: entering the
// field makes it writable again.
void frmAcceptTest::lreff_GotFocus() {
    if (Text4->text().trimmed().isEmpty()) lreff->setReadOnly(false);
}

void frmAcceptTest::imgadd_Click() {
    try {
        pickConsultant();
    } catch (const base::Error& e) {
        reportError(QStringLiteral("imgadd_Click"), e);
    }
}

// With always false, as when the field is left, an empty code is accepted without a pick list. The
// Image1 button passes true, so the list can be asked for with nothing typed.
void frmAcceptTest::Text5_Validate(bool always) {
    if (!always && Text5->text().trimmed().isEmpty()) return;
    try {
        Text5->setText(pick(this, Text5->text(), QStringLiteral("sampleby"),
                            QStringLiteral("select * from sampleby"), QStringLiteral("code"),
                            QStringLiteral("code`name")));
        lsample->setText(Text5->text().isEmpty()
                             ? QString()
                             : core::LookupByCode(Text5->text(), QStringLiteral("sampleby"),
                                                  nullptr, nullptr, QStringLiteral("Name")));
    } catch (const base::Error& e) {
        reportError(QStringLiteral("Text5_Validate"), e);
    }
}

void frmAcceptTest::tpanel_Validate(bool always) {
    // Emptying the panel is a change too, so prices are offered again for no panel. An error on
    // this path is caught by the wrapper in validate().
    if (!always && tpanel->text().trimmed().isEmpty()) {
        repriceForPanel(lastPanel_);
        return;
    }
    try {
        tpanel->setText(pick(this, tpanel->text(), QStringLiteral("panel"),
                             QStringLiteral("Select code,name from panel"), QStringLiteral("name"),
                             QStringLiteral("code`Name")));
        repriceForPanel(lastPanel_);
    } catch (const base::Error& e) {
        reportError(QStringLiteral("tpanel_Validate"), e);
    }
}

// A booking whose panel changed after tests were priced is offered the new
// panel's rates, so that it is never saved for one panel at another's prices.
void frmAcceptTest::repriceForPanel(const QString& previousPanel) {
    const QString panel = tpanel->text().trimmed();
    if (panel.compare(previousPanel.trimmed(), Qt::CaseInsensitive) == 0) return;
    // Both calls pass lastPanel_ itself by reference as previousPanel, so the comparison above
    // must come before this assignment. Noting the panel before the question also means that a No
    // isn't asked again the next time the field is left.
    lastPanel_ = tpanel->text();
    bool anyRow = false;
    for (int r = 1; r < fg1->rows() && !anyRow; ++r) anyRow = IsTestRow(*fg1, r);
    if (!anyRow) return;
    if (ui::msgBox(QStringLiteral("The panel has changed. Do you want to take the rates of the "
                                  "new panel for the tests already selected?"),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (!IsTestRow(*fg1, r)) continue;
        const QString code = fg1->textMatrix(r, colTestId).trimmed();
        const double libraryRate = core::ToDbl(base::Value(core::LookupWhere(
            QStringLiteral("code"), code, QStringLiteral("testlib"), QStringLiteral("rate"))));
        SetAmount(*fg1, r, colRate, LookupPanelRate(panel, code, libraryRate));
        // The discount percent is kept and its amount follows the new rate: 10 percent on a new
        // rate of 500 gives 50. The rate must be written before this, and the tax comes last.
        SetAmount(*fg1, r, colDiscAmt, Cell(*fg1, r, colRate) * Cell(*fg1, r, colDiscPct) / 100);
        SetAmount(*fg1, r, colTaxAmt, RowTax(*fg1, r));
    }
    updateamt(false);
}

void frmAcceptTest::lbhours_Click() {
    const QPoint at = lbhours->mapTo(this, QPoint(0, 0));
    Picture5->move(at.x() - ui::twipsToPixels(1000), at.y() + ui::twipsToPixels(1600));
    // Only the left edge is corrected: a panel that would start at x = -20 is moved to 0 and keeps
    // its height on the screen.
    if (Picture5->x() < 0) Picture5->move(0, Picture5->y());
    Picture5->show();
    Picture5->raise();
}

// The flag outlives this call: fg1_GotFocus and fg1_Click read it to decide whether to show frmdet
// again.
void frmAcceptTest::setFastTestSearch(bool on) {
    fasttestsearch_ = on;
    frmdet->setVisible(on);
    // Once switched off the label to switch it on again stays.
    if (!on) Label40->show();
}

}  // namespace booking
