// The totals of a booking, its pay type and paid amount, and its concession.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QComboBox>
#include "BookingGrid.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAcceptTest.h"
#include "frmLabConcession.h"
#include "frmlabPatient.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

double number(const QString& text) {
    return core::ToDbl(base::Value(text));
}

// An amount in a numeric box: the box takes plain digits only.
QString boxAmount(double value) {
    return base::formatNumber(value, QStringLiteral("0.00"));
}

}  // namespace

// Takes rate, concession and tax from the grid rows, so a changed row counts only once this has
// run. With isfrompaid true the paid amount is left alone and the balance is worked out against
// it.
void frmAcceptTest::updateamt(bool isfrompaid) {
    const GridTotals t = SumTestGrid(*fg1);
    Testamt->setText(Amount(t.rate));
    tconcamt->setText(boxAmount(t.concession));
    taxamt->setText(Amount(t.tax));
    // A grid with nothing charged gives 0 percent instead of a division by zero; 50 off a rate of
    // 400 gives 12.5.
    const double percent = t.rate > 0 ? number(Amount(t.concession * 100 / t.rate)) : 0;
    TOTCONC->setText(Amount(t.concession));
    tconcp->setText(base::numberText(percent));
    const double extra = number(texamt->text());
    EXAMT->setText(Amount(extra));
    TOTTEST->setText(QString::number(t.tests));
    amttot->setText(Amount(t.rate - number(TOTCONC->text()) + extra + number(taxamt->text())));
    if (!isfrompaid) {
        // A new booking is put down as paid in full, over whatever the box held; an existing one
        // keeps what was paid.
        if (!existingbooking_) tamtPAID->setText(boxAmount(number(amttot->text())));
        const QString type = pmode->currentText();
        // Comes after the full payment above to override it, and holds for an existing booking
        // too.
        if (type == QLatin1String("CREDIT") || type == QLatin1String("FREE"))
            tamtPAID->setText(QStringLiteral("0"));
    }
    // A rate of 1000 less 100 concession, plus 50 extra and 20 tax, totals 970; with 500 paid here
    // and 200 by the other payment, 270 stays due.
    balamt->setText(
        Amount(number(amttot->text()) - number(tamtPAID->text()) - number(lblOtherPayVal->text())));
}

// Gives the rows a full discount on FREE and takes it off again on another type. A filled
// beforeFree_ also marks that the switch was made, so validating FREE twice does not store the 100
// percent rows over the real discounts.
void frmAcceptTest::pmode_Validate() {
    const bool free = pmode->currentText() == QLatin1String("FREE");
    if (free && beforeFree_.isEmpty()) {
        for (int r = 1; r < fg1->rows(); ++r) {
            if (fg1->textMatrix(r, colTestId).isEmpty()) continue;
            // Kept by test id, not row number, and taken before the cells below are overwritten.
            beforeFree_ << FreeSnapshot{
                fg1->textMatrix(r, colTestId), fg1->textMatrix(r, colDiscPct),
                fg1->textMatrix(r, colDiscAmt), fg1->textMatrix(r, colTaxAmt)};
            SetAmount(*fg1, r, colDiscPct, 100);
            SetAmount(*fg1, r, colDiscAmt,
                      Cell(*fg1, r, colRate) * Cell(*fg1, r, colDiscPct) / 100);
            SetAmount(*fg1, r, colTaxAmt, RowTax(*fg1, r));
        }
    } else if (!free && !beforeFree_.isEmpty()) {
        // Leaving FREE gives the rows back the discounts they had before, so a
        // paying booking is never saved at nothing.
        for (const FreeSnapshot& s : beforeFree_) {
            const int r = FindTestRow(*fg1, s.code);
            // A test since removed gives row 0 and is passed over. A percent other than 100 was
            // changed after FREE was chosen, so that newer discount stays.
            if (r == 0 || Cell(*fg1, r, colDiscPct) != 100) continue;
            fg1->setTextMatrix(r, colDiscPct, s.discPct);
            fg1->setTextMatrix(r, colDiscAmt, s.discAmt);
            fg1->setTextMatrix(r, colTaxAmt, s.taxAmt);
        }
        beforeFree_.clear();
    }
    // Needed both ways: it zeroes the paid amount for FREE, and puts a new booking that turns to a
    // paying type back to the full total.
    updateamt(false);
}

void frmAcceptTest::tconcauth_Validate() {
    try {
        PickConcessionAuthority(this, tconcauth, tconcdescr, tconcp);
    } catch (const base::Error& e) {
        reportError(QStringLiteral("tconcauth_Validate"), e);
    }
}

// F7: a booking concession, spread over the booked rows.
void frmAcceptTest::concessionCommand() {
    if (!chkPercinGrid()) {
        if (ui::msgBox(QStringLiteral("Percentage are Different\nDo you Want to mark All Equal"),
                       ui::YesNo + ui::Question) == ui::No)
            return;
    }
    concessionOn_ = settingOn(QStringLiteral("lbConc"), QStringLiteral("N"));
    if (!concessionOn_) {
        ui::msgBox(
            QStringLiteral("No Concession is allowed. If you want to allow concession, "
                           "please goto Top Menu->Settings->Tunning Settings. Select "
                           "\"Accept Test\" tab and tick Allow Concession"));
        return;
    }
    frmLabConcession dialog(this);
    dialog.consauth = tconcauth->text();
    dialog.concdescr = tconcdescr->toPlainText();
    dialog.concper = number(tconcp->text());
    dialog.concamt = number(tconcamt->text());
    dialog.Testamt = number(Testamt->text());
    dialog.exec();
    // Here quit means the dialog was accepted; after a cancel the screen keeps its concession.
    if (dialog.quit) {
        tconcauth->setText(dialog.consauth);
        tconcdescr->setPlainText(dialog.concdescr);
        tconcp->setText(ConcessionNumberText(dialog.concper));
        tconcamt->setText(ConcessionNumberText(dialog.concamt));
        TOTCONC->setText(Amount(dialog.concamt));
        // The rows must take the concession before updateamt runs, which sums them and writes the
        // concession boxes again; a figure left in the boxes alone would be lost.
        setPercinGrid(*fg1, number(tconcp->text()), number(tconcamt->text()));
    }
    updateamt(false);
}

// F12: the patient's details in the patient dialog, exchanged with the screen.
void frmAcceptTest::patientDetailsCommand() {
    getpatAge();
    frmlabPatient dialog(this);
    // The dialog works on patient_ itself, so the screen's values go into it before exec. Fields
    // with no box here, such as the address, stay as patient_ holds them.
    dialog.objLabpat = &patient_;
    patient_.agemon = number(txtmon->text());
    patient_.ageyr = number(txtage->text());
    patient_.ageday = number(txtday->text());
    patient_.code = TxtPatientID->text();
    patient_.Name = Text3->text();
    patient_.prefix = precombo->currentText();
    patient_.mobile = txtmobileno->text();
    patient_.sex = SEXCOMBO->currentText();
    patient_.nationality = txtNationality->currentText();
    patient_.NameRegion = txtregion->text();
    patient_.email = txtemail->text();
    dialog.exec();
    // Copied back however the dialog was closed, as exec's result is not looked at; the patient
    // code is not taken back.
    txtmon->setText(base::numberText(patient_.agemon));
    txtage->setText(base::numberText(patient_.ageyr));
    txtday->setText(base::numberText(patient_.ageday));
    Text3->setText(patient_.Name);
    setComboText(precombo, patient_.prefix);
    setComboText(SEXCOMBO, patient_.sex);
    setComboText(txtNationality, patient_.nationality);
    txtregion->setText(patient_.NameRegion);
    txtemail->setText(patient_.email);
    txtmobileno->setText(patient_.mobile);
}

}  // namespace booking
