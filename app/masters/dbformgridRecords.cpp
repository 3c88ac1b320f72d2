#include "dbformgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "MasterDetailGrid.h"
#include "MasterRecordHooks.h"
#include "MasterServices.h"
#include "RecordsetModel.h"
#include "RichTextEditing.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/MasterScreenLayout.h"
#include "frmMultiupdate.h"
#include "lISTfORM.h"
#include "platform/base/ProgramFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters {

using detail::comparableKey;
using detail::fromVbColour;
using detail::numberText;
using detail::sameKey;

namespace {
const QString kSorry = QStringLiteral("Sorry there is some error, Pls try later");
}  // namespace

void dbformgrid::OPENRECORDSETFORM() {
    if (!core::SharedConnection().isOpen()) {
        ui::msgBox(QStringLiteral("Connection not established properly."));
        return;
    }
    auto rs = std::make_shared<db::Recordset>();
    core::OpenRecordset(*rs, listQuery_, core::KeysetCursor,
                        RSETTYPE == QLatin1String("U") ? core::OptimisticLock : core::ReadOnlyLock);
    RS1 = rs;
    if (RS1->recordCount() > 0) RS1->moveFirst();
    recordCount_ = RS1->recordCount();
    bindList();
}

void dbformgrid::bindList() {
    const bool show = RS1 && recordCount_ <= MAXREC;
    model_->setRecordset(show ? RS1 : std::make_shared<db::Recordset>());
    dataGrid_->setVisible(show);
    if (show && RS1->absolutePosition() > 0) {
        const QSignalBlocker block(dataGrid_->selectionModel());
        dataGrid_->setCurrentIndex(model_->index(RS1->absolutePosition() - 1, 0));
    }
}

void dbformgrid::requeryList(const QString& keepKey) {
    const int oldPos = RS1 ? RS1->absolutePosition() : 0;
    const bool userWidths = listWidths() != fittedWidths_;
    OPENRECORDSETFORM();
    if (!RS1) return;
    if (!keepKey.isEmpty() && moveToCode(keepKey)) {
    } else if (RS1->recordCount() > 0) {
        RS1->setAbsolutePosition(std::clamp(oldPos, 1, RS1->recordCount()));
    }
    bindList();
    // Widths the user left stay; fitted ones are fitted again to the rows.
    if (!userWidths) fitListPane();
}

bool dbformgrid::moveToCode(const QString& code) {
    if (!RS1 || !RS1->isOpen()) return false;
    const int col = RS1->fieldIndex(QStringLiteral("code"));
    if (col < 0) return false;
    for (int r = 0; r < RS1->recordCount(); ++r) {
        if (sameKey(core::ToStr(RS1->cell(r, col)), code)) {
            RS1->setAbsolutePosition(r + 1);
            return true;
        }
    }
    return false;
}

int dbformgrid::keyField() const {
    for (size_t i = 0; i < contcol.size(); ++i)
        if (contcol[i].kind == EditorKind::TextBox &&
            contcol[i].csource.trimmed().toUpper() == QLatin1String("CODE"))
            return int(i);
    return -1;
}

QString dbformgrid::currentKey() const {
    if (!RS1 || RS1->eof() || RS1->bof()) return {};
    const int col = RS1->fieldIndex(QStringLiteral("code"));
    return col < 0 ? QString() : core::ToStr(RS1->value(col));
}

void dbformgrid::setStatus(const QString& text) {
    status_->setText(text);
}

QString dbformgrid::statusText() const {
    return status_->text();
}

bool dbformgrid::inEntry() const {
    return !frame2_->isHidden();
}

void dbformgrid::setNavigationEnabled(bool on) {
    for (QPushButton* b : {delete_, back_, next_, edit_, list_}) b->setEnabled(on);
}

void dbformgrid::showBrowseState() {
    frame2_->hide();
    frame1_->show();
    frame3_->setVisible(!hidesidegrid);
    bindList();
    keepFocusInScreen();
}

void dbformgrid::keepFocusInScreen() {
    // The bar or the editor that held the focus is hidden or disabled: the focus
    // stays in the screen, on its first button, so that its keys (Esc, F1) still
    // reach it.
    const QWidget* f = QApplication::focusWidget();
    if (!isVisible() || (f && isAncestorOf(f) && f->isVisible() && f->isEnabled())) return;
    for (QPushButton* b : {new_, edit_, exit_}) {
        if (b->isVisible() && b->isEnabled()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void dbformgrid::showEntryState() {
    frame3_->hide();
    dataGrid_->hide();
    frame1_->hide();
    frame2_->show();
}

QString dbformgrid::recordSql() const {
    return recordQuery_ +
           (WhereClause.trimmed().isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) +
           QStringLiteral(" code = ?");
}

void dbformgrid::ShowRecord(const QString& code) {
    setNavigationEnabled(true);
    image1_->hide();
    if (!RS1) return;
    db::Recordset fresh;
    const db::Recordset* source = RS1.get();
    if (RSETTYPE == QLatin1String("S") && !RS1->eof()) {
        QString key = code.trimmed().isEmpty() ? currentKey() : code;
        fresh = core::SharedConnection().query(recordSql(), {base::Value(comparableKey(key))});
        source = &fresh;
    }
    recordShown_ = !(source->eof() || source->bof());
    if (!recordShown_) {
        setNavigationEnabled(false);
    } else {
        passwords_.clear();
        shownCode_ = source->fieldIndex(QStringLiteral("code")) >= 0
                         ? core::ToStr(source->value(QStringLiteral("code")))
                         : QString();
        shownRecord_ = core::ShownRecord(QStringLiteral("The record ") + shownCode_.trimmed());
        for (size_t i = 0; i < contcol.size(); ++i) {
            nullShown_[i].reset();
            const base::Value v = source->value(contcol[i].csource);
            shownRecord_.show(contcol[i].csource, core::ToStr(v),
                              QLatin1Char('"') + contcol[i].caption.trimmed() + QLatin1Char('"'));
            showValue(contcol[i], v);
        }
        if (hasGrid) {
            MasterDisplayHook(*this);
            refrgrid();
        }
        shownEditors_ = editorTexts();
        shownDetails_ = detailCodes();
    }
    DisableEditors();
    rccount_->setText(QStringLiteral("Total Entries: ") + QString::number(RS1->recordCount()));
}

void dbformgrid::showValue(txprops& f, const base::Value& v) {
    const size_t i = size_t(&f - contcol.data());
    switch (f.kind) {
        case EditorKind::CheckBox:
            checks_[size_t(f.sno - 1)]->setChecked(core::ToDbl(v) > 0);
            break;
        case EditorKind::ColorBox: {
            QLabel* c = colours_[size_t(f.sno - 1)];
            const auto n = std::int64_t(core::ToDbl(v));
            c->setProperty("colour", qlonglong(n));
            QPalette pal = c->palette();
            pal.setColor(QPalette::Window, fromVbColour(n));
            c->setPalette(pal);
            break;
        }
        case EditorKind::NumberBox:
            numbers_[size_t(f.sno - 1)]->setText(numberText(core::ToDbl(v)));
            break;
        case EditorKind::DatePicker: {
            // The picker cannot show "no date": it shows the zero date, and an
            // unchanged one is saved as Null again rather than as a real date.
            const base::DateTime d = core::ToDate(v, base::DateTime::zero());
            dates_[size_t(f.sno - 1)]->setValue(d);
            if (v.isNullOrEmpty()) nullShown_[i] = base::Value(d);
            break;
        }
        case EditorKind::ComboBox:
            combos_[size_t(f.sno - 1)]->setCurrentText(core::ToStr(v));
            break;
        case EditorKind::RichText: {
            // A stored text without an RTF header is shown as plain text; what was
            // stored is kept, so that a box left alone saves it unchanged.
            rtf::RichTextBox* r = rich_[size_t(f.sno - 1)];
            const QString stored = core::ToStr(v);
            r->setTextRTF(stored);
            r->setProperty("storedText", stored);
            r->document()->setModified(false);
            break;
        }
        case EditorKind::TextBox: {
            QString text = core::ToStr(v);
            if (f.masked) {
                // A password this workstation cannot open shows as an empty box, which a
                // save leaves as stored; why goes to the error log, not a box per row.
                QString refusal;
                const core::StoredSecret at{
                    tabname,
                    f.csource,
                    shownCode_.isEmpty() ? QString() : QStringLiteral("code = ?"),
                    {base::Value(shownCode_)},
                    QStringLiteral("the password of ") + tabname + QLatin1Char(' ') +
                        shownCode_.trimmed()};
                text = passwords_[i].load(text, at, &refusal);
                if (!refusal.isEmpty()) core::LogError(refusal, false);
            }
            text_[size_t(f.sno - 1)]->setText(text);
            if (!f.mtable.isEmpty()) {
                f.CURRVAL = text;
                try {
                    f.refreshDecrip();
                } catch (const base::Error& e) {
                    core::LogError(QStringLiteral("Description of ") + f.csource, false, 1, &e);
                }
            }
            if (f.csource.toUpper() == QLatin1String("PICPATH") && !text.trimmed().isEmpty())
                showPicture(text);
            break;
        }
    }
}

void dbformgrid::showPicture(const QString& path) {
    // A path read from the data is followed only inside the program folder.
    const QFileInfo fi(QDir(base::ProgramFolder::path()).absoluteFilePath(path));
    const QString root = QFileInfo(base::ProgramFolder::path()).canonicalFilePath();
    const QString file = fi.canonicalFilePath();
    if (file.isEmpty() || root.isEmpty() || !file.startsWith(root + QLatin1Char('/')) ||
        !fi.isFile())
        return;
    QImageReader reader(file);
    const QImage img = reader.read();
    if (img.isNull()) return;
    image1_->setPixmap(QPixmap::fromImage(img));
    image1_->adjustSize();
    image1_->show();
}

base::Value dbformgrid::editorValue(const txprops& f) const {
    const size_t i = size_t(&f - contcol.data());
    switch (f.kind) {
        case EditorKind::CheckBox:
            return base::Value(checks_[size_t(f.sno - 1)]->isChecked() ? 1 : 0);
        case EditorKind::ColorBox:
            return base::Value(
                qlonglong(colours_[size_t(f.sno - 1)]->property("colour").toLongLong()));
        case EditorKind::NumberBox:
            return base::Value(core::ToDbl(numbers_[size_t(f.sno - 1)]->text()));
        case EditorKind::DatePicker: {
            const base::DateTime d = dates_[size_t(f.sno - 1)]->value();
            if (nullShown_[i] && nullShown_[i]->isDate() && nullShown_[i]->asDate() == d)
                return base::Value::null();
            return base::Value(d);
        }
        case EditorKind::ComboBox:
            return base::Value(combos_[size_t(f.sno - 1)]->currentText());
        case EditorKind::RichText: {
            rtf::RichTextBox* r = rich_[size_t(f.sno - 1)];
            const QVariant stored = r->property("storedText");
            if (!r->document()->isModified() && stored.isValid())
                return base::Value(stored.toString());
            return base::Value(FixRtfUnderline(r->TextRTF()));
        }
        case EditorKind::TextBox:
            return base::Value(text_[size_t(f.sno - 1)]->text());
    }
    return {};
}

core::RecordTexts dbformgrid::editorTexts() const {
    core::RecordTexts texts;
    for (const txprops& f : contcol) texts.set(f.csource, core::ToStr(editorValue(f)));
    return texts;
}

void dbformgrid::EnableEditors() {
    for (auto* w : text_) w->setEnabled(true);
    for (auto* w : numbers_) w->setEnabled(true);
    for (auto* w : dates_) w->setEnabled(true);
    for (auto* w : combos_) w->setEnabled(true);
    for (auto* w : checks_) w->setEnabled(true);
    for (auto* w : colours_) w->setEnabled(true);
    for (auto* w : rich_) w->setEnabled(true);
    if (hasGrid) details_->grid()->setEnabled(true);
}

void dbformgrid::DisableEditors() {
    indisblget = true;
    for (auto* w : text_) w->setEnabled(false);
    for (auto* w : numbers_) w->setEnabled(false);
    for (auto* w : dates_) w->setEnabled(false);
    for (auto* w : combos_) w->setEnabled(false);
    for (auto* w : checks_) w->setEnabled(false);
    for (auto* w : colours_) w->setEnabled(false);
    for (auto* w : rich_) w->setEnabled(false);
    if (hasGrid && details_->grid()->isVisible()) details_->grid()->setEnabled(false);
    details_->hideEditors();
    indisblget = false;
    if (!inEntry()) keepFocusInScreen();
}

void dbformgrid::clearEditors() {
    passwords_.clear();
    for (size_t i = 0; i < contcol.size(); ++i) {
        const txprops& f = contcol[i];
        nullShown_[i].reset();
        switch (f.kind) {
            case EditorKind::CheckBox:
                checks_[size_t(f.sno - 1)]->setChecked(false);
                break;
            case EditorKind::ColorBox:
                showValue(contcol[i], base::Value(0));
                break;
            case EditorKind::NumberBox:
                numbers_[size_t(f.sno - 1)]->setText(QStringLiteral("0"));
                break;
            case EditorKind::DatePicker:
                dates_[size_t(f.sno - 1)]->setValue(base::DateTime::today());
                break;
            case EditorKind::ComboBox:
                combos_[size_t(f.sno - 1)]->setCurrentText(QString());
                break;
            case EditorKind::RichText:
                rich_[size_t(f.sno - 1)]->clear();
                rich_[size_t(f.sno - 1)]->setProperty("storedText", QString());
                rich_[size_t(f.sno - 1)]->document()->setModified(false);
                break;
            case EditorKind::TextBox:
                text_[size_t(f.sno - 1)]->clear();
                if (f.descrpcont) f.descrpcont->clear();
                break;
        }
    }
}

QLineEdit* dbformgrid::textBox(int sno) const {
    return sno >= 1 && sno <= int(text_.size()) ? text_[size_t(sno - 1)] : nullptr;
}

zvTextBox* dbformgrid::numberBox(int sno) const {
    return sno >= 1 && sno <= int(numbers_.size()) ? numbers_[size_t(sno - 1)] : nullptr;
}

zvDate* dbformgrid::datePicker(int sno) const {
    return sno >= 1 && sno <= int(dates_.size()) ? dates_[size_t(sno - 1)] : nullptr;
}

QComboBox* dbformgrid::comboBox(int sno) const {
    return sno >= 1 && sno <= int(combos_.size()) ? combos_[size_t(sno - 1)] : nullptr;
}

QCheckBox* dbformgrid::checkBox(int sno) const {
    return sno >= 1 && sno <= int(checks_.size()) ? checks_[size_t(sno - 1)] : nullptr;
}

QLabel* dbformgrid::colorBox(int sno) const {
    return sno >= 1 && sno <= int(colours_.size()) ? colours_[size_t(sno - 1)] : nullptr;
}

rtf::RichTextBox* dbformgrid::richTextBox(int sno) const {
    return sno >= 1 && sno <= int(rich_.size()) ? rich_[size_t(sno - 1)] : nullptr;
}

void dbformgrid::refrgrid() {
    details_->refill();
}

void dbformgrid::mshflexgrideditcall(int k) {
    details_->editCall(k);
}

void dbformgrid::MSHFlexGridEdit(QWidget* editor, int k) {
    details_->edit(editor, k);
}

QWidget* dbformgrid::openCellEditor() const {
    return details_->openEditor();
}

ui::Grid* dbformgrid::detailGrid() const {
    return details_->grid();
}
QLineEdit* dbformgrid::txtedit() const {
    return details_->txtedit();
}
zvTextBox* dbformgrid::gridzvtext() const {
    return details_->gridzvtext();
}
zvDate* dbformgrid::gridzvdate() const {
    return details_->gridzvdate();
}
QComboBox* dbformgrid::gridcombo() const {
    return details_->gridcombo();
}

void dbformgrid::hookFailed() {
    ui::msgBox(kSorry);
    addnew = false;
    showBrowseState();
    ShowRecord(QString());
}

void dbformgrid::New_Click() {
    addnew = true;
    showEntryState();
    setStatus(QStringLiteral("Enter new record  details ...... "));
    if (removepreventry) {
        clearEditors();
        if (hasGrid) {
            if (rsGrid) rsGrid->close();
            refrgrid();
        }
    }
    const QString r = MasterRecordHook(*this, QStringLiteral("ADD"));
    if (r == QLatin1String("E")) {
        hookFailed();
        return;
    }
    EnableEditors();
    for (const txprops& f : contcol) {
        if (f.cont && f.cont->isEnabled()) {
            f.cont->setFocus();
            break;
        }
    }
}

void dbformgrid::doNewEntry() {
    newentry = true;
    EnableEditors();
    New_Click();
    Form_Activate();
}

void dbformgrid::Edit_Click() {
    if (!RS1 || RS1->eof() || RS1->bof()) return;
    setStatus(QStringLiteral("Modifying existing record data .. "));
    ShowRecord(QString());
    editKey_ = currentKey();
    addnew = false;
    showEntryState();
    EnableEditors();
    const QString r = MasterRecordHook(*this, QStringLiteral("EDIT"));
    if (r == QLatin1String("E")) {
        hookFailed();
        return;
    }
    for (const txprops& f : contcol)
        if (f.Key && f.cont) f.cont->setEnabled(false);
    for (const txprops& f : contcol) {
        if (!f.Key && f.cont && f.cont->isEnabled() && f.cont->isVisible()) {
            f.cont->setFocus();
            break;
        }
    }
}

void dbformgrid::showMovedRecord(int previousPosition) {
    bindList();
    try {
        ShowRecord(QString());
    } catch (...) {
        // The record could not be read: the list stays on the record on show.
        if (RS1 && previousPosition > 0) RS1->setAbsolutePosition(previousPosition);
        bindList();
        throw;
    }
}

void dbformgrid::Back_Click() {
    if (!RS1) return;
    const int previous = RS1->absolutePosition();
    if (RS1->bof()) {
        ui::msgBox(QStringLiteral("This is First record"));
        setStatus(QStringLiteral("This is first record. Cannot move previous"));
    } else {
        RS1->movePrevious();
        setStatus(QStringLiteral("Moved to previous record"));
        if (RS1->bof()) {
            setStatus(QStringLiteral("This is first record. Cannot move previous"));
            ui::msgBox(QStringLiteral("This is First record"));
            if (RS1->recordCount() > 0) RS1->moveFirst();
        }
    }
    showMovedRecord(previous);
}

void dbformgrid::Next_Click() {
    if (!RS1) return;
    const int previous = RS1->absolutePosition();
    setStatus(QStringLiteral(" Moving to next record "));
    if (RS1->eof()) {
        ui::msgBox(QStringLiteral("This is last record"));
        setStatus(QStringLiteral(" Cannot move further . This is last record "));
    } else {
        RS1->moveNext();
        setStatus(QStringLiteral(" Moved to next record "));
        if (RS1->eof()) {
            ui::msgBox(QStringLiteral("This is last record"));
            if (RS1->recordCount() > 0) RS1->moveLast();
            setStatus(QStringLiteral(" Cannot move further . This is last record "));
        }
    }
    showMovedRecord(previous);
}

void dbformgrid::List_Click() {
    setStatus(QStringLiteral("List displayed . Press ENTER to view current record"));
    try {
        lISTfORM lf(this);
        lf.RS1 = RS1;
        lf.ordstr = Orders;
        lf.RSETTYPE = RSETTYPE;
        lf.sqlquery = squery;
        lf.corder = currentOrder_;
        lf.FROMMASTERFORM = true;
        lf.exec();
        currentOrder_ = lf.corder;
        if (lf.RS1) RS1 = lf.RS1;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("List of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    bindList();
    ShowRecord(QString());
    setStatus(QStringLiteral("Record displayed"));
}

void dbformgrid::cancel_Click() {
    // An open cell editor is dropped with the entry, unchecked.
    details_->hideEditors();
    showBrowseState();
    addnew = false;
    ShowRecord(QString());
    // With no record to go back to, what was cancelled must not stay on screen as if
    // it were stored.
    if (!recordShown_) clearEditors();
    if (newentry) {
        // The caller's control keeps what it held: nothing was chosen.
        QPointer<QWidget> target = newret;
        close();
        if (target) target->setFocus();
    }
}

void dbformgrid::Exit_Click() {
    MasterRecordHook(*this, QStringLiteral("EXIT"));
    close();
}

void dbformgrid::Cmdprint_Click() {
    const QString r = MasterRecordHook(*this, QStringLiteral("Print"));
    if (r == QLatin1String("E")) {
        ui::msgBox(kSorry);
        addnew = false;
        showBrowseState();
    } else if (r == QLatin1String("C")) {
        if (masterServices().showReportDesigner)
            masterServices().showReportDesigner(recordQuery_, *this);
        else
            ui::msgBox(QStringLiteral("Not available in this version"));
    }
}

void dbformgrid::cmdmulti_Click() {
    model_->setRecordset(std::make_shared<db::Recordset>());
    if (RS1) RS1->close();
    try {
        frmMultiupdate mu(this);
        mu.RSETTYPE = RSETTYPE;
        mu.tabname = tabname;
        mu.WhereClause = WhereClause;
        mu.fldcoll = fldcoll;
        mu.formCAPTION = formCAPTION.isEmpty() ? windowTitle() : formCAPTION;
        mu.currorder = currentOrder_;
        mu.metag = Tag;
        mu.updateIsuploaded = updateIsuploaded;
        if (mu.load()) mu.exec();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Grid view of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    try {
        OPENRECORDSETFORM();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("List of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
    }
    ShowRecord(QString());
}

}  // namespace masters
