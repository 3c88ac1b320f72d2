// The worksheet's cell entry, its save, Cancel and closing.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

#include <QSignalBlocker>

#include "FRMFORTABLE.h"
#include "Formulas.h"
#include "NormalRange.h"
#include "NumericEntry.h"
#include "PrintedResults.h"
#include "ResultSave.h"
#include "ResultServices.h"
#include "WorksheetPrints.h"
#include "WorksheetRecords.h"
#include "app/booking/LabNumbering.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/ScreenMemory.h"
#include "app/core/TextUtilities.h"
#include "controls/datepicker/zvDate.h"
#include "frmCulturetest.h"
#include "frmgridperform.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace results {

namespace {

// Takes what the user types or picks on a grid cell into that cell's field, keeps dependent
// formulas current, and writes the changed fields to storage. A key or double click opens an
// editor over the cell; gridfocus commits it when the grid regains focus, another cell is entered
// or a save starts. Commits and dialogs set inWorksheetViewisUpdated, the flag that the save and
// the closing question both read. editRow_ and editCol_ hold the edited cell while an editor is
// open and are -1 otherwise.
constexpr const char* kUnsavedQuestion =
    "The results changed on this screen are not saved. Close it without saving them?";

}  // namespace

// Goes by the lab number in column 0 of the current row; a row with none is not looked up and
// counts as not cancelled.
bool frmgridperform::refuseCancelled() {
    QString labno = fg1->textMatrix(fg1->row(), 0);
    if (labno.trimmed().isEmpty() || !booking::IsLabCancelled(labno, QString())) return false;
    ui::msgBox(QString::fromLatin1(kWorksheetCancelledLab), ui::OkOnly);
    return true;
}

bool frmgridperform::refuseLocked(const TESTCAPS& f) {
    if (!f.locked) return false;
    // The printed text appears only for a user who could otherwise modify results. With mayModify_
    // false, even a printed field gets the message about the missing right.
    ui::msgBox(f.printed && mayModify_ ? PrintedLockedText(f.printedOn)
                                       : QString::fromLatin1(kWorksheetNoModifyRight),
               ui::OkOnly + ui::Information);
    return true;
}

void frmgridperform::fg1_KeyPress(int ascii) {
    if (txtedit->isVisible() || cmbedit->isVisible()) return;
    // Esc (27) and Tab (9) also arrive as key presses, but they must not open an editor or replace
    // the value.
    if (ascii == 27 || ascii == 9) return;
    if (!getTestCap(fg1->row(), fg1->col())) return;
    if (refuseCancelled()) return;
    TESTCAPS* f = getTestCap(fg1->row(), fg1->col());
    if (refuseLocked(*f)) return;
    // Only choice (C) and typed (T) fields are edited in place; the other types have their own
    // dialogs, opened by fg1_DblClick.
    QWidget* editor = nullptr;
    if (f->typ == QLatin1String("C")) {
        cmbedit->clear();
        for (const QString& o : f->Option)
            if (!o.trimmed().isEmpty()) cmbedit->addItem(o);
        editor = cmbedit;
    } else if (f->typ == QLatin1String("T")) {
        editor = txtedit;
    } else {
        return;
    }
    // Remembered because the grid's current cell may already have moved on by the time gridfocus
    // commits the text.
    editRow_ = fg1->row();
    editCol_ = fg1->col();
    // A value typed on a cell replaces it; F2 or a double click (no typed key)
    // opens the cell as it stands, the caret after its text.
    core::BeginGridCellEdit(fg1, editor, ascii, {}, core::TypedKey::ReplacesCell);
    if (editor == txtedit) txtedit->setCursorPosition(int(txtedit->text().size()));
    // lineEdit() is null for a combo box that is not editable, hence the test.
    if (editor == cmbedit && cmbedit->lineEdit())
        cmbedit->lineEdit()->setCursorPosition(int(cmbedit->currentText().size()));
}

// Commits the open editor into its field. It returns true at once when no editor is open, or when
// a commit is already running: a message box or a hidden editor can give focus back to the grid,
// which calls this again.
bool frmgridperform::gridfocus() {
    if (committing_ || (!txtedit->isVisible() && !cmbedit->isVisible())) return true;
    committing_ = true;
    const bool combo = cmbedit->isVisible();
    QString value = combo ? cmbedit->currentText() : txtedit->text();
    const int row = editRow_, col = editCol_;
    TESTCAPS* f = getTestCap(row, col);
    // Only changed text from the text box is checked. A choice comes from the field's own list,
    // and text left as it was must not raise the question again.
    if (f && !combo && value != f->CURRVAL) {
        // A numeric test takes a number, by result entry's rule; a value refused
        // (or not agreed to) stays in its box over its cell.
        const std::optional<QString> accepted = AcceptTypedResult(*f, value);
        if (!accepted) {
            {
                // Puts the selection back on the refused cell with the grid's signals blocked, so
                // the move is not taken for the user entering another cell.
                const QSignalBlocker quiet(fg1);
                fg1->setCurrentCell(row, col);
            }
            txtedit->show();
            txtedit->setFocus();
            committing_ = false;
            return false;
        }
        // The accepted text may differ from what was typed, so everything below uses this one.
        value = *accepted;
    }
    // Hidden while committing_ is still set, since hiding a focused editor can move the focus to
    // the grid and start a second commit.
    txtedit->hide();
    cmbedit->hide();
    editRow_ = editCol_ = -1;
    committing_ = false;
    // A cell without a field has nowhere to store a value, so the text is dropped and the caller
    // may go on.
    if (!f) return true;
    fg1->setTextMatrix(row, col, value);
    // Compares as text, before CURRVAL is overwritten. If the formula works out to "5", typing "7"
    // marks the field as typed over, while typing "5" or clearing the cell lifts the mark.
    if (!f->FORMULA.trimmed().isEmpty() && value != f->CURRVAL)
        f->formulaTypedOver = !value.trimmed().isEmpty() && value != workFormula(*f).value;
    f->CURRVAL = value;
    // Clearing a value does not take back ISPERF; a field once marked performed stays so.
    if (!value.trimmed().isEmpty()) f->ISPERF = QStringLiteral("Y");
    f->inWorksheetViewisUpdated = true;
    markSubheadasperformed(f->labno, col);
    markcolor(*f, f->CURRVAL);
    // Comes after CURRVAL is set, because the lookup reads the fields and not the grid text.
    keepFormulasInStep(f->labno);
    return true;
}

FormulaOutcome frmgridperform::workFormula(const TESTCAPS& f) const {
    return WorkFormula(f.parsedFormula, valueLookup(f.labno));
}

// Returns a lookup that reads COllTest at each call, so it sees values changed after it was made.
// Fields on the sheet win over stored operands, which lets formulas follow unsaved entries. It
// holds this window's pointer and must not outlive it.
FieldValueLookup frmgridperform::valueLookup(const QString& labno) const {
    const QString lab = core::TrimUpper(labno);
    return [this, lab](const QString& code) {
        const QString key = core::TrimUpper(code);
        for (const TestcapsPtr& g : COllTest)
            if (core::TrimUpper(g->labno) == lab && core::TrimUpper(g->FLDNAME) == key)
                return g->CURRVAL;
        return storedOperands_.value(lab).value(key);
    };
}

void frmgridperform::keepFormulasInStep(const QString& labno) {
    const QString lab = core::TrimUpper(labno);
    const FieldValueLookup valueOf = valueLookup(labno);
    // Twice, so that a formula over another formula's result follows it.
    for (int pass = 0; pass < 2; ++pass)
        for (const TestcapsPtr& g : COllTest) {
            // Locked fields keep their stored result even when an operand changes, as the user may
            // not alter them.
            if (core::TrimUpper(g->labno) != lab || g->locked) continue;
            const QString before = g->CURRVAL;
            // Only a result that really changed is redrawn and flagged, so a recalculation that
            // gives the same value adds nothing to the save.
            if (!KeepFormulaInStep(*g, valueOf) || g->CURRVAL == before) continue;
            fg1->setTextMatrix(g->inWorksheetViewRowno, g->inWorksheetViewColno, g->CURRVAL);
            g->inWorksheetViewisUpdated = true;
            markcolor(*g, g->CURRVAL);
        }
}

void frmgridperform::commitAndMove(int rowStep, int colStep) {
    // Read before the commit, which sets both to -1. Without an open editor the move starts from
    // the current cell.
    const int row = editRow_ < 0 ? fg1->row() : editRow_;
    const int col = editCol_ < 0 ? fg1->col() : editCol_;
    if (!gridfocus()) return;
    // Keeps the target off the heading rows 0 to 3 and columns 0 and 1, and inside the grid. With
    // 20 rows, moving down from row 19 gives 20, cut back to 19; moving up from row 4 stays at 4.
    const int r = std::min(std::max(row + rowStep, 4), std::max(fg1->rows() - 1, 4));
    const int c = std::min(std::max(col + colStep, 2), std::max(fg1->cols() - 1, 2));
    fg1->setCurrentCell(r, c);
    fg1->setFocus();
}

void frmgridperform::fg1_EnterCell() {
    gridfocus();
    // The current cell is read after the commit: when the value was refused, gridfocus has moved
    // the selection back, and the details shown are those of the cell still being edited.
    updtView(getTestCap(fg1->row(), fg1->col()));
}

// Flags the lab number's fields in columns left of col, so they are saved along with the one
// entered: for column 7, those in 4, 5 and 6 but not 7 itself. Rows are not compared, so where a
// lab number takes several rows, fields in all of them count.
void frmgridperform::markSubheadasperformed(const QString& labno, int col) {
    const QString k = core::TrimUpper(labno);
    for (const TestcapsPtr& f : COllTest)
        if (core::TrimUpper(f->labno) == k && f->inWorksheetViewColno < col)
            f->inWorksheetViewisUpdated = true;
}

// Sets black explicitly, so a value corrected back into range loses its red. An empty value leaves
// the colour alone.
void frmgridperform::markcolor(const TESTCAPS& f, const QString& value) {
    if (value.trimmed().isEmpty()) return;
    // Result entry's rule, the paper's too.
    fg1->setCellForeColor(f.inWorksheetViewRowno, f.inWorksheetViewColno,
                          IsAbnormal(value, f.LBND, f.UBND) ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void frmgridperform::fg1_DblClick() {
    TESTCAPS* f = getTestCap(fg1->row(), fg1->col());
    if (!f) return;
    if (refuseLocked(*f)) return;
    // A value or a choice opens as it stands, ready to be changed.
    if (f->typ == QLatin1String("T") || f->typ == QLatin1String("C")) {
        // fg1_KeyPress makes the cancelled check itself, which is why the one here comes after
        // this branch.
        fg1_KeyPress(ui::vbKey::Return);
        return;
    }
    if (refuseCancelled()) return;
    f->ISPERF = QStringLiteral("Y");
    // For the remaining types the cell shows a marker word, and that word decides which editor
    // opens.
    const QString marker = core::TrimUpper(fg1->text());
    const QString labno = f->labno;
    if (marker == QLatin1String("TABLE")) {
        QString values = f->CURRVAL;
        f->Deftable = OpenTableEntry(f->Deftable, QStringLiteral("Set The Values For Table"), true,
                                     values, false, nullptr, nullptr, this);
        f->CURRVAL = values;
    } else if (marker == QLatin1String("CULTURE")) {
        f->typ = QStringLiteral("R");
        // Parts the field does not have yet are created first: the dialog is handed the field's
        // own objects, and collspec is dereferenced below.
        if (!f->cultureResult) f->cultureResult = std::make_shared<CultClass>();
        if (!f->cultmedcoll) f->cultmedcoll = std::make_shared<MedCollection>();
        if (!f->collspec) f->collspec = std::make_shared<QStringList>();
        frmCulturetest d(this);
        d.cultureResult = f->cultureResult;
        d.cultmedcoll = f->cultmedcoll;
        d.colSpec = *f->collspec;
        d.Int = f->Int;
        d.setWindowTitle(windowTitle() + QStringLiteral(" [CULTURE TEST]"));
        // EDIT covers two kinds of document, so the Word case is tested first; what is left is
        // rich text held in CURRVAL.
        d.exec();
    } else if (marker == QLatin1String("EDIT") && f->hasWord) {
        f->wordfilename = EditWordDocument(
            f->wordfilename,
            QStringLiteral("Perfoming ") + f->caption.trimmed() + QStringLiteral(" for  ") + labno,
            labno, true, f->FLDNAME, f->file, this);
    } else if (marker == QLatin1String("EDIT")) {
        f->CURRVAL = EditRichText(
            f->CURRVAL,
            QStringLiteral("Editing ") + f->caption.trimmed() + QStringLiteral(" for  ") + labno,
            f->detailTexts(), f->FLDNAME, this);
    } else {
        return;
    }
    f->inWorksheetViewisUpdated = true;
    markSubheadasperformed(f->labno, f->inWorksheetViewColno);
}

// Edits the comments of the current cell's field, whatever its type. The cell text stays the same,
// so only the flag shows that there is something to save.
void frmgridperform::fg1_RightClick() {
    TESTCAPS* f = getTestCap(fg1->row(), fg1->col());
    if (!f) return;
    // A cancelled booking's comments are refused as its results are.
    if (refuseCancelled()) return;
    if (refuseLocked(*f)) return;
    f->ISPERF = QStringLiteral("Y");
    f->comments =
        EditRichText(f->comments, QStringLiteral("COMMENTS"), f->detailTexts(), QString(), this);
    f->inWorksheetViewisUpdated = true;
}

bool frmgridperform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::FocusIn)
        ui::guarded(this, [this] { gridfocus(); });
    if (watched == fg1->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ui::guarded(this, [this] { fg1_RightClick(); });
        // Consuming the press keeps the grid from handling it, so a right click does not move the
        // current cell.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- saving -------------------------------------------------------------------

bool frmgridperform::hasUnsavedChanges() const {
    // With the save button disabled there is nothing to lose, whatever flags the fields still
    // carry.
    if (!cmdsave->isEnabled()) return false;
    for (const TestcapsPtr& f : COllTest)
        if (f->inWorksheetViewisUpdated) return true;
    // Text in an open editor is not in any field yet, so the flags alone would miss it.
    return txtedit->isVisible() || cmbedit->isVisible();
}

// Expects the open editor to be committed already, as saveAndReset does. The steps are: formulas,
// the question about printed reports, the write, messages, then clearing the flags.
bool frmgridperform::savedata() {
    std::vector<WorksheetSkip> skipped;
    QStringList withdrawn;
    // The formulas of each lab number being saved follow its values, as result
    // entry's save keeps them.
    QStringList labs;
    for (const TestcapsPtr& f : COllTest)
        if (f->inWorksheetViewisUpdated && !labs.contains(f->labno)) labs << f->labno;
    for (const QString& l : labs) keepFormulasInStep(l);
    // A printed report's results change once the user agreed to it; the save
    // stores each field's value on screen.
    std::vector<const TESTCAPS*> changed;
    // Runs after the formulas are in step, so tval takes the recalculated results too.
    for (const TestcapsPtr& f : COllTest) {
        f->tval = f->CURRVAL;
        if (f->inWorksheetViewisUpdated && !f->locked) changed.push_back(f.get());
    }
    // (A user who may not change them is not asked: the save leaves those lab
    // numbers and says why.)
    const PrintedChange printed = PrintedResultsChanged(changed, core::SharedConnection());
    if (printed.any() && ChkEditRights(true) &&
        ui::msgBox(PrintedChangeQuestion(printed), ui::YesNo + ui::Question + ui::DefaultButton2) !=
            ui::Yes)
        return false;
    QSet<QString> agreed;
    for (const QString& l : printed.labnos) agreed.insert(core::TrimUpper(l));
    std::vector<TestcapsPtr> left;
    try {
        skipped = SaveWorksheetFields(COllTest, nullptr, &withdrawn, &left, &agreed);
    } catch (const base::Error& e) {
        // A lost commit already handled by this call gets no second message below; the save still
        // counts as failed.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("frmgridperform.savedata")))
            return false;
        ui::msgBox(QStringLiteral("The results were not saved: ") +
                       core::LoggedFailureText(QStringLiteral("frmgridperform.savedata"), e),
                   ui::OkOnly + ui::Critical);
        return false;
    }
    // Lab numbers left whole, and those of which only the cells another desk
    // changed were left.
    QSet<QString> leftLabs;
    for (const TestcapsPtr& f : left) leftLabs.insert(core::TrimUpper(f->labno));
    // Two rounds over the same list. If A1 and B2 were skipped and left holds a cell of B2, the
    // first message names A1 as not saved and the second names B2 as saved in part.
    for (const bool partly : {false, true}) {
        QString text = partly ? QStringLiteral("Of these lab numbers the other results were saved:")
                              : QStringLiteral("The results of these lab numbers were not saved:");
        bool any = false;
        for (const WorksheetSkip& s : skipped) {
            if (leftLabs.contains(core::TrimUpper(s.labno)) != partly) continue;
            text += QLatin1Char('\n') + s.labno.trimmed() + QStringLiteral(": ") + s.reason;
            any = true;
        }
        if (any) ui::msgBox(text, ui::OkOnly + ui::Exclamation);
    }
    if (!withdrawn.isEmpty())
        ui::msgBox(QStringLiteral("The results changed on these approved lab numbers withdrew "
                                  "their approval; they must be approved again:\n") +
                       withdrawn.join(QLatin1Char('\n')),
                   ui::OkOnly + ui::Information);
    // What is written now counts as unchanged; a lab number left stays changed. The
    // cells another desk changed show what it stored.
    QSet<QString> kept;
    // Only lab numbers skipped whole keep their flags; those saved in part are cleared with the
    // rest.
    for (const WorksheetSkip& s : skipped)
        if (!leftLabs.contains(core::TrimUpper(s.labno))) kept.insert(core::TrimUpper(s.labno));
    for (const TestcapsPtr& f : COllTest)
        if (!kept.contains(core::TrimUpper(f->labno))) f->inWorksheetViewisUpdated = false;
    showStoredAgain(left);
    ui::msgBox(QStringLiteral("Data Saved"), ui::OkOnly);
    // The grid stays while it shows what another desk stored, for the user to see.
    return left.empty();
}

void frmgridperform::showStoredAgain(const std::vector<TestcapsPtr>& cells) {
    if (cells.empty()) return;
    // Works on a copy narrowed to the affected lab numbers, so shownSelection still describes the
    // whole sheet for the prints.
    WorksheetSelection again = shownSelection;
    again.selectedOnly = true;
    again.labs.clear();
    for (const TestcapsPtr& f : cells)
        if (!again.labs.contains(f->labno)) again.labs << f->labno;
    const std::vector<WorksheetEntry> stored = LoadWorksheet(again);
    for (const TestcapsPtr& f : cells)
        for (const WorksheetEntry& e : stored) {
            const TESTCAPS& now = *e.field;
            if (core::TrimUpper(now.labno) != core::TrimUpper(f->labno) ||
                core::TrimUpper(now.FLDNAME) != core::TrimUpper(f->FLDNAME))
                continue;
            // The field is updated in place and keeps its own row and column, which the lines
            // below use to redraw it; the position in the reloaded entry is not taken over.
            f->tval = now.tval;
            f->CURRVAL = now.CURRVAL;
            f->comments = now.comments;
            f->ISPERF = now.ISPERF;
            f->cultureResult = now.cultureResult;
            f->cultmedcoll = now.cultmedcoll;
            f->wordfilename = now.wordfilename;
            f->file = now.file;
            f->shownStored = now.shownStored;
            f->shownTexts = now.shownTexts;
            f->inWorksheetViewisUpdated = false;
            // Shows cellText rather than CURRVAL, as fg1_DblClick relies on the marker words
            // standing in the cell.
            fg1->setTextMatrix(f->inWorksheetViewRowno, f->inWorksheetViewColno, e.cellText);
            markcolor(*f, e.cellText);
            break;
        }
}

bool frmgridperform::saveAndReset() {
    if (!gridfocus()) return false;
    // Built before resetAfterSave clears both boxes, since a print started afterwards needs it.
    // Code H1 with the name Blood gives " for Blood(H1)"; an empty code gives no heading.
    printheadtext = txthead->text().trimmed().isEmpty()
                        ? QString()
                        : QStringLiteral(" for ") + lblheadername->text().trimmed() +
                              QLatin1Char('(') + txthead->text().trimmed() + QLatin1Char(')');
    if (!savedata()) return false;
    resetAfterSave();
    return true;
}

void frmgridperform::cmdsave_Click() {
    saveAndReset();
}

void frmgridperform::clearDetails() {
    for (QLabel* l : {lbllabno, lblpatnanme, lbltestname, lblNormalRange, lblunits}) l->clear();
}

// Clears the screen for the next selection but leaves COllTest, shownSelection and printheadtext
// alone, so Cmdprint_Click can still open its print after this has run.
void frmgridperform::resetAfterSave() {
    lblheadername->clear();
    fg1->hide();
    Cmdprint->setEnabled(false);
    lockInputs(false);
    txthead->clear();
    clearDetails();
    if (optpatient->isChecked()) {
        cmbcolselect->setEnabled(true);
        core::TrySetFocus(optpatient);
    } else {
        core::TrySetFocus(opttest);
    }
}

void frmgridperform::Command1_Click() {
    // Hiding the editors first discards their text: gridfocus commits nothing once neither is
    // visible.
    txtedit->hide();
    cmbedit->hide();
    editRow_ = editCol_ = -1;
    collselectedlabs_ = std::make_shared<base::Collection>();
    lblheadername->clear();
    lockInputs(false);
    txthead->clear();
    cmbcolselect->setEnabled(true);
    Cmdprint->setEnabled(false);
    fg1->hide();
    clearDetails();
    // What Cancel threw away is not asked about again at closing.
    for (const TestcapsPtr& f : COllTest) f->inWorksheetViewisUpdated = false;
}

void frmgridperform::Cmdprint_Click() {
    // The print shows what is stored: a save that fails prints nothing.
    if (!saveAndReset()) return;
    if (optpatient->isChecked())
        OpenPatientWisePrint(*this);
    else
        OpenTestWisePrint(*this);
}

bool frmgridperform::Esc_Key() {
    if (hasUnsavedChanges() && ui::msgBox(QString::fromLatin1(kUnsavedQuestion),
                                          ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return false;
    // Set before close(), which raises closeEvent; otherwise the user would be asked a second
    // time.
    closing_ = true;
    core::SaveScreenValues(this);
    close();
    return true;
}

void frmgridperform::closeEvent(QCloseEvent* event) {
    if (closing_) return QWidget::closeEvent(event);
    bool closed = false;
    // Refused until the question is settled, so the window stays open if the user says no or the
    // check fails.
    event->ignore();
    ui::guarded(this, [this, &closed] {
        if (hasUnsavedChanges() &&
            ui::msgBox(QString::fromLatin1(kUnsavedQuestion),
                       ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
            return;
        closed = true;
    });
    if (!closed) return;
    closing_ = true;
    // Guarded apart from the question, so a failure to store the screen values does not keep the
    // window from closing.
    ui::guarded(this, [this] { core::SaveScreenValues(this); });
    event->accept();
}

}  // namespace results
