// The events of a result entry page's fields: focus colours, previous values,
// formulas, abnormal marking, conditions, the comments editor, the image preview
// and the performed mark of a sub heading.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "FieldColours.h"
#include "Formulas.h"
#include "NormalRange.h"
#include "NumericEntry.h"
#include "ResultEntryTexts.h"
#include "ResultImages.h"
#include "ResultServices.h"
#include "ValueHistory.h"
#include "app/core/Logs.h"
#include "performtest.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FieldValidator.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "zvDate.h"

namespace results {

namespace {

// One count for the whole process, shared by all pages and never reset; beeps() reads it.
int beepCount = 0;

void beep() {
    ++beepCount;
    QApplication::beep();
}

// Gives 0 for a null object and for a Tag that is missing or no number. Field numbers start at 1,
// so 0 safely means no field.
int tagOf(const QObject* w) {
    return w ? w->property("Tag").toString().trimmed().toInt() : 0;
}

bool named(const QObject* w, const char* name) {
    return w && w->objectName() == QLatin1String(name);
}

}  // namespace

int performtest::beeps() {
    return beepCount;
}

// Climbs from the focused widget to the entry control that sits directly on the page. When the
// focus is in an inner editor of a zvDate1, the result is the zvDate1 itself, which carries the
// Tag.
QWidget* performtest::entryControlOf(QWidget* w) const {
    for (; w && w != this; w = w->parentWidget())
        if (w->parentWidget() == this && tagOf(w) > 0 &&
            (named(w, "Text1") || named(w, "Text2") || named(w, "Combo1") || named(w, "zvDate1") ||
             named(w, "edt")))
            return w;
    return nullptr;
}

// Turns a change of focus into one leave and one enter for whole entry controls. Moves inside the
// same control end without either.
void performtest::settleFocus() {
    QWidget* now = QApplication::focusWidget();
    // A box of another window (a message, an editor) does not take the field's focus.
    if (now && now->window() != this) return;
    // While the validator checks a field or puts the focus back, the focus is only passing
    // through, and acting on it would run the leave steps for a field that is not left.
    if (ui::FieldValidator::checking() || ui::FieldValidator::returning()) return;
    QWidget* control = entryControlOf(now);
    if (control == focused_) return;
    // A guarded pointer: if the old control has been destroyed, it reads null and the leave step
    // is skipped.
    QPointer<QWidget> left = focused_;
    // Updated before the two handlers run, so a nested call finds the new state and does not
    // repeat them.
    focused_ = control;
    if (left) entryFocusOut(left);
    if (control) entryFocusIn(control);
}

void performtest::entryFocusIn(QWidget* control) {
    TESTCAPS* f = field(tagOf(control));
    if (!f) return;
    if (auto* box = qobject_cast<QLineEdit*>(control); box && named(box, "Text1")) {
        // A formula is worked again on entry because its operands may have changed since. Only the
        // box gets the result here; CURRVAL follows in validateText1.
        if (!f->FORMULA.trimmed().isEmpty()) {
            const FormulaOutcome computed = workFormula(*f);
            box->setText(computed.value);
            showFormulaNote(*f, computed);
        }
        showPreviousValues(*f);
    }
    // Not every field has all four labels, hence the null check on each.
    for (QLabel* l : {f->LABELCONTROL.data(), f->HIGHCONTROL.data(), f->LOWCONTROL.data(),
                      f->unitcontrol.data()})
        if (l) SetTextColour(l, kRed);
    if (named(control, "edt")) {
        SetBackColour(control, kGreen);
        for (QLabel* path : findChildren<QLabel*>(QStringLiteral("lblimagestring")))
            if (tagOf(path) == f->no) SetBackColour(path, kRed);
    } else if (!named(control, "zvDate1")) {
        // The date control keeps its own background, and entryFocusOut likewise leaves it alone.
        SetBackColour(control, kGrey);
    }
}

// Undoes the colours set by entryFocusIn; a colour added there needs its counterpart here.
void performtest::entryFocusOut(QWidget* control) {
    TESTCAPS* f = field(tagOf(control));
    if (!f) return;
    // A sub-test's name is blue at rest.
    if (f->LABELCONTROL)
        SetTextColour(f->LABELCONTROL, f->ismain == QLatin1String("N") ? kBlue : kBlack);
    for (QLabel* l : {f->HIGHCONTROL.data(), f->LOWCONTROL.data(), f->unitcontrol.data()})
        if (l) SetTextColour(l, kBlack);
    if (named(control, "edt")) {
        SetBackColour(control, kGrey);
        for (QLabel* path : findChildren<QLabel*>(QStringLiteral("lblimagestring")))
            if (tagOf(path) == f->no) SetBackColour(path, kBlack);
    } else if (auto* picker = qobject_cast<zvDate*>(control)) {
        // A date has no validate method of its own, so its value is taken when the focus leaves.
        dateLostFocus(picker);
    } else {
        SetBackColour(control, kWhite);
    }
    // A double click in the list of previous values moves the focus away first, so fg1_DblClick
    // needs this to know which box to fill.
    if (auto* box = qobject_cast<QLineEdit*>(control); box && named(box, "Text1")) lastText1_ = box;
}

// False means the value is refused. On true, the text has been taken into the field.
bool performtest::validateText1(QLineEdit* box) {
    TESTCAPS* f = field(tagOf(box));
    if (!f) return true;
    SetTextColour(box, kBlack);
    if (box->isReadOnly()) return true;
    QString text = box->text();
    // Only changed text is checked, so passing through a field does not question its old value
    // again.
    if (text != f->CURRVAL) {
        // A numeric test takes a number: a decimal comma becomes the point, a
        // mistyped number is refused and a word is asked about.
        const std::optional<QString> accepted = AcceptTypedResult(*f, text);
        // Returns before CURRVAL is touched, so the field keeps its last accepted value.
        if (!accepted) return false;
        if (*accepted != text) box->setText(*accepted);
        text = *accepted;
        dirty_ = true;
    }
    f->CURRVAL = text;
    f->ISPERF = text.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    if (!f->FORMULA.trimmed().isEmpty()) {
        const FormulaOutcome computed = workFormula(*f);
        // If the formula gives 5.0 and 5.2 stands in the box, the field is marked as typed over;
        // an empty box is not, and leaves the formula in charge.
        f->formulaTypedOver = !text.trimmed().isEmpty() && text != computed.value;
        showFormulaNote(*f, computed);
    }
    // An abnormal value is marked red and sounded but still accepted.
    if (IsAbnormal(text, f->LBND, f->UBND)) {
        SetTextColour(box, kRed);
        beep();
    }
    // A blank result is not held to the condition, so a field can be emptied whatever the other
    // tests hold.
    if (!f->condition.trimmed().isEmpty() && !text.trimmed().isEmpty())
        if (const auto refusal = ConditionRefusal(f->parsedCondition, [this](const QString& code) {
                return GetFieldValue(capscoll, code);
            })) {
            ui::msgBox(*refusal, ui::OkOnly);
            return false;
        }
    // The history takes the value once it is stored (rememberStoredValues): a value
    // typed and never saved, or whose save was refused, is offered to nobody.
    return true;
}

// Only computes and changes nothing in the field, unlike recomputeFormula.
FormulaOutcome performtest::workFormula(const TESTCAPS& f) const {
    return WorkFormula(f.parsedFormula,
                       [this](const QString& code) { return GetFieldValue(capscoll, code); });
}

void performtest::showFormulaNote(TESTCAPS& f, const FormulaOutcome& computed, QLineEdit* box) {
    if (!box) box = qobject_cast<QLineEdit*>(f.CURRENTCONTROL.data());
    // The empty box of a formula says why it is empty, once one of its tests has
    // a value: which operand is empty or not a number.
    if (box) {
        // On a page where none of the operands is filled yet, the box stays plain instead of
        // showing a complaint.
        bool anyValue = false;
        for (const QString& code : f.parsedFormula.testCodes())
            if (!GetFieldValue(capscoll, code).trimmed().isEmpty()) anyValue = true;
        // Placeholder text shows only while the box is empty, so it never covers a value.
        box->setPlaceholderText(anyValue ? FormulaNoValueNote(computed) : QString());
    }
    // Not every field has a note label. Where there is one, it shows only for a value typed over
    // the formula, and a formula without a result reads as "blank".
    if (!f.formulaNote) return;
    f.formulaNote->setText(
        f.formulaTypedOver
            ? QStringLiteral("Typed; formula gives ") +
                  (computed.value.isEmpty() ? QStringLiteral("blank") : computed.value)
            : QString());
    f.formulaNote->setVisible(f.formulaTypedOver);
}

bool performtest::validateText2(QLineEdit* box) {
    TESTCAPS* f = field(tagOf(box));
    if (!f) return true;
    SetTextColour(box, kBlack);
    // Normalised before the comparison, so another spelling of the same time does not count as a
    // change.
    box->setText(TimeResultText(box->text()));
    if (box->text() != f->CURRVAL) dirty_ = true;
    f->CURRVAL = box->text();
    f->ISPERF = f->CURRVAL.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    return true;
}

bool performtest::validateCombo1(QComboBox* box) {
    TESTCAPS* f = field(tagOf(box));
    if (!f) return true;
    if (box->currentText() != f->CURRVAL) dirty_ = true;
    f->CURRVAL = box->currentText();
    markValue(box, *f);
    f->ISPERF = f->CURRVAL.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    return true;
}

void performtest::dateLostFocus(zvDate* picker) {
    TESTCAPS* f = field(tagOf(picker));
    // A date the user never set stays blank.
    if (!f || picker->property("untouched").toBool()) return;
    const base::DateTime d = picker->value();
    // A serial below 3 is taken as no date and leaves the field as it was.
    if (d.serial() < 3) return;
    const QString text = d.format(QStringLiteral("dd/MMM/yyyy"));
    if (text != f->CURRVAL) dirty_ = true;
    f->CURRVAL = text;
    f->ISPERF = QStringLiteral("Y");
}

// Takes the value of the field that still has the focus. Commands call it first, because a key or
// shortcut can start them without the focus leaving the field. Controls without a check, and no
// control at all, give true.
bool performtest::validateFocusedField() {
    QWidget* control = entryControlOf(QApplication::focusWidget());
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        if (named(box, "Text1")) return validateText1(box);
        if (named(box, "Text2")) return validateText2(box);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return validateCombo1(combo);
    } else if (auto* picker = qobject_cast<zvDate*>(control)) {
        dateLostFocus(picker);
    }
    return true;
}

void performtest::commentsOfText(int number) {
    TESTCAPS* f = field(number);
    if (!f || refuseLocked(*f)) return;
    const QString edited =
        EditRichText(f->comments, QStringLiteral("COMMENTS"), f->detailTexts(), f->FLDNAME, this);
    if (edited != f->comments) dirty_ = true;
    f->comments = edited;
}

// A missing file, a path that IsResultImagePath rejects or a picture that cannot be read ends
// without a message and without opening the frame.
void performtest::IMGPREV_Click(int number) {
    const TESTCAPS* f = field(number);
    if (!f) return;
    QString path;
    for (QLabel* l : findChildren<QLabel*>(QStringLiteral("lblimagestring")))
        if (tagOf(l) == number) path = l->text().trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile() || !IsResultImagePath(path)) return;
    const QPixmap picture(path);
    if (picture.isNull()) return;
    // The proportions are kept: a picture of 800 by 400 in a label of 200 by 200 is drawn 200 by
    // 100.
    Pictureimage->setPixmap(
        picture.scaled(Pictureimage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    iMAGRFRAME->raise();
    iMAGRFRAME->show();
}

void performtest::tname_DblClick(int number) {
    TESTCAPS* f = field(number);
    // The lock is tested last because refuseLocked shows a message, which should appear only for a
    // sub heading.
    if (!f || f->typ != QLatin1String("S") || refuseLocked(*f)) return;
    // Only "N" counts as not performed; a blank mark is treated as performed.
    const bool notPerformed = f->ISPERF.trimmed().toUpper() == QLatin1String("N");
    const QString question = notPerformed ? QStringLiteral("Do you want to perform this test?")
                                          : QStringLiteral("Do you want to unperform this test?");
    if (ui::msgBox(question, ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes) return;
    f->ISPERF = notPerformed ? QStringLiteral("Y") : QStringLiteral("N");
    dirty_ = true;
}

void performtest::showPreviousValues(const TESTCAPS& f) {
    // Cuts the list back to its heading row. The note then becomes row 1 and the values start at
    // row 2, which fg1_DblClick relies on.
    fg1->setRows(1);
    // The first line says whose values these are: another patient's value must
    // never read as this patient's earlier result.
    fg1->addItem(PreviousValuesNote());
    QFont note = fg1->font();
    note.setItalic(true);
    fg1->setCellFont(1, 0, note);
    fg1->setCellForeColor(1, 0, QColor(96, 96, 96));
    // The note is read whole, over as many lines as the narrow list needs.
    fg1->setWordWrap(true);
    // Must follow the word wrap, since the height is measured from the wrapped text.
    fg1->resizeRowToContents(1);
    for (const QString& v : PreviousValues(f.FLDNAME)) fg1->addItem(v);
    fg1->show();
}

// Only fields of type "T" have a history. Call it after a save, with the numbers actually stored.
void performtest::rememberStoredValues(const std::vector<int>& numbers) {
    for (int n : numbers) {
        const TESTCAPS* f = field(n);
        if (!f || f->typ != QLatin1String("T")) continue;
        // Caught for each value, so one failure does not keep the remaining values out of the
        // history.
        try {
            RememberValue(f->FLDNAME, f->tval);
        } catch (const base::Error& e) {
            // The history is a help; a stored result stands without it.
            core::LogError(QStringLiteral("performtest.rememberStoredValues"), false, 1, &e);
        }
    }
}

void performtest::fg1_DblClick() {
    // The note above the values is no value.
    if (!lastText1_ || fg1->row() < 2 || lastText1_->isReadOnly()) return;
    // The copied value is not yet accepted. Giving the box the focus sends it through
    // validateText1 like typed text.
    lastText1_->setText(fg1->text());
    lastText1_->setFocus();
}

// True means refused and already explained to the user, so callers simply return.
bool performtest::refuseLocked(const TESTCAPS& f) {
    if (!f.locked) return false;
    ui::msgBox(lblreadonly->text(), ui::OkOnly + ui::Information);
    return true;
}

// Returning true ends the event here, so the box does not also react to the click. Other events go
// on to QDialog.
bool performtest::eventFilter(QObject* watched, QEvent* event) {
    const int number = tagOf(watched);
    if (number > 0 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (named(watched, "Text1")) {
            ui::guarded(this, [&] { commentsOfText(number); });
            return true;
        }
        if (named(watched, "edt")) {
            ui::guarded(this, [&] { edt_RightClick(number); });
            return true;
        }
    }
    if (number > 0 && event->type() == QEvent::MouseButtonDblClick && named(watched, "tname")) {
        ui::guarded(this, [&] { tname_DblClick(number); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// dirty_ covers changes already taken into the fields. The loop adds text still in a box that has
// not been validated, so a value just being typed is not lost without a question.
bool performtest::hasUnsavedChanges() const {
    if (dirty_) return true;
    for (int n : pageFields_) {
        const TESTCAPS* f = field(n);
        if (!f || !f->CURRENTCONTROL) continue;
        if (auto* box = qobject_cast<QLineEdit*>(f->CURRENTCONTROL.data());
            box && named(box, "Text1") && box->text() != f->CURRVAL)
            return true;
        if (auto* combo = qobject_cast<QComboBox*>(f->CURRENTCONTROL.data());
            combo && combo->currentText() != f->CURRVAL)
            return true;
    }
    return false;
}

}  // namespace results
