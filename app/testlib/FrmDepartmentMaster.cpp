/*
 * Shows one department at a time and lets the user add, change or delete it. The code in txtcode_
 * decides what is shown: navigation puts a code there and LoadDepartment fills the screen from it,
 * keeping the record in stored_ and the screen's own reading in shownBefore_. Add and Edit switch
 * to edit mode, and adding_ tells the two apart. Ok saves by handing over the earlier and the
 * present reading of the screen, then loads the department again. LoadDepartment always ends in
 * browse mode but leaves adding_ alone, so whoever ends an entry resets that flag first.
 */
#include "FrmDepartmentMaster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "DepartmentRecords.h"
#include "DepartmentReportPages.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/Settings.h"
#include "app/core/frmDetailError.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/MasterServices.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/NamedButton.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// A maxLength of 0 leaves the box at Qt's default limit.
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    if (maxLength > 0) t->setMaxLength(maxLength);
    return t;
}

enum Operation { View = 0, AddRight = 1, Modify = 2 };

}  // namespace

FrmDepartmentMaster::FrmDepartmentMaster(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmDepartmentMaster"));
    setWindowTitle(QStringLiteral("Department Master"));

    txtcode_ = box(this, "txtcode", 10);
    txtname_ = box(this, "txtname", 100);
    txtdno_ = box(this, "txtdno", 10);
    txtdsno_ = box(this, "txtdsno", 0);
    txtdsno_->setToolTip(QStringLiteral("Require Day wise Serial No."));
    txtsno_ = box(this, "txtsno", 0);
    txttax_ = new zvTextBox(this);
    txttax_->setObjectName(QStringLiteral("txttax"));
    txttax_->setIsNumeric(true);
    txttax_->setDecimalPlaces(2);
    txttax_->setAlignment(1);
    chkspecific_ = new QCheckBox(QStringLiteral("Specific Settings For Department"), this);
    chkspecific_->setObjectName(QStringLiteral("chkspecific"));
    chknotinuse_ = new QCheckBox(QStringLiteral("Not In Use"), this);
    chknotinuse_->setObjectName(QStringLiteral("chknotinuse"));
    fraType_ = new QFrame(this);
    fraType_->setObjectName(QStringLiteral("fraType"));
    fraType_->setFrameShape(QFrame::StyledPanel);
    // Both buttons have fraType_ as parent, which makes them exclusive: checking one clears the
    // other. The code elsewhere relies on this and only ever checks a button, never unchecks one.
    optTabular_ = new QRadioButton(QStringLiteral("Tabular"), fraType_);
    optTabular_->setObjectName(QStringLiteral("optTabular"));
    optParagraph_ = new QRadioButton(QStringLiteral("Paragraph"), fraType_);
    optParagraph_->setObjectName(QStringLiteral("optParagraph"));
    optTabular_->setChecked(true);
    auto* typeRow = new QHBoxLayout(fraType_);
    typeRow->addWidget(new QLabel(QStringLiteral("Report Type"), fraType_));
    typeRow->addWidget(optTabular_);
    typeRow->addWidget(optParagraph_);

    auto* fields = new QGridLayout;
    // The caption goes into column col and its field into the next, so a pair at column 2 also
    // fills column 3. The label is returned for a caller that must hide it together with its
    // field.
    auto addField = [&](int row, int col, const char* caption, QWidget* field) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(field);
        fields->addWidget(l, row, col);
        fields->addWidget(field, row, col + 1);
        return l;
    };
    addField(0, 0, "Code", txtcode_);
    addField(0, 2, "Dept Sno.", txtsno_);
    addField(1, 0, "Name", txtname_);
    addField(1, 2, "Tax (%)", txttax_);
    addField(2, 0, "Default Dept No", txtdno_);
    lbldsno_ = addField(2, 2, "Daily Sno.", txtdsno_);
    fields->addWidget(fraType_, 3, 0, 1, 2);
    fields->addWidget(chknotinuse_, 3, 2, 1, 2);
    fields->addWidget(chkspecific_, 4, 0, 1, 2);
    // Column 4 holds nothing but this spacer. With the stretch set below it takes the spare width,
    // which would otherwise pull the narrow boxes apart.
    fields->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 0, 4);
    // Short codes and numbers get boxes of their own size, not the window's.
    for (QWidget* w : std::initializer_list<QWidget*>{txtcode_, txtdno_, txtdsno_})
        w->setMaximumWidth(160);
    for (QWidget* w : std::initializer_list<QWidget*>{txtsno_, txttax_}) w->setMaximumWidth(110);
    txtname_->setMaximumWidth(480);
    fields->setColumnStretch(4, 1);

    pages_ = new DepartmentReportPages(this);
    // The code is read when the signal arrives, so the request concerns the department shown at
    // that moment.
    connect(pages_, &DepartmentReportPages::digitalSignRequested, this,
            [this] { pages_->setDigitalSign(txtcode_->text()); });

    // The browse buttons and the Ok and Cancel pair sit in two frames, of which
    // SetDepartmentEditMode leaves one visible.
    fraBrowse_ = new QFrame(this);
    fraBrowse_->setObjectName(QStringLiteral("fraBrowse"));
    cmdadd_ = detail::NamedButton(fraBrowse_, "cmdadd", "&Add");
    cmdedit_ = detail::NamedButton(fraBrowse_, "cmdedit", "&Edit");
    cmdback_ = detail::NamedButton(fraBrowse_, "cmdback", "&Back");
    cmdnext_ = detail::NamedButton(fraBrowse_, "cmdnext", "&Next");
    cmdlist_ = detail::NamedButton(fraBrowse_, "cmdlist", "&List");
    cmddelete_ = detail::NamedButton(fraBrowse_, "cmddelete", "&Delete");
    cmdexit_ = detail::NamedButton(fraBrowse_, "cmdexit", "E&xit");
    auto* browseRow = new QHBoxLayout(fraBrowse_);
    for (QPushButton* b : {cmdadd_, cmdedit_, cmdback_, cmdnext_, cmdlist_, cmddelete_, cmdexit_})
        browseRow->addWidget(b);
    fraEdit_ = new QFrame(this);
    fraEdit_->setObjectName(QStringLiteral("fraEdit"));
    cmdok_ = detail::NamedButton(fraEdit_, "cmdok", "Ok");
    cmdcancel_ = detail::NamedButton(fraEdit_, "cmdcancel", "Cancel");
    ui::setCausesValidation(cmdcancel_, false);
    auto* editRow = new QHBoxLayout(fraEdit_);
    editRow->addStretch();
    editRow->addWidget(cmdok_);
    editRow->addWidget(cmdcancel_);
    editRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(pages_, 1);
    layout->addWidget(fraBrowse_);
    layout->addWidget(fraEdit_);

    connect(cmdadd_, &QPushButton::clicked, this, &FrmDepartmentMaster::Add_Click);
    connect(cmdedit_, &QPushButton::clicked, this, &FrmDepartmentMaster::Edit_Click);
    connect(cmdback_, &QPushButton::clicked, this, &FrmDepartmentMaster::Back_Click);
    connect(cmdnext_, &QPushButton::clicked, this, &FrmDepartmentMaster::Next_Click);
    connect(cmdlist_, &QPushButton::clicked, this, &FrmDepartmentMaster::List_Click);
    connect(cmddelete_, &QPushButton::clicked, this, &FrmDepartmentMaster::Delete_Click);
    connect(cmdexit_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdok_, &QPushButton::clicked, this, &FrmDepartmentMaster::Ok_Click);
    connect(cmdcancel_, &QPushButton::clicked, this, &FrmDepartmentMaster::Cancel_Click);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);

    // "Daily Sno." matters only with department-wise lab numbers; its value is
    // kept all the same.
    const bool daily =
        core::ToBool(core::GetSetting(base::Value(QStringLiteral("lbdlabno")), QString()));
    txtdsno_->setVisible(daily);
    lbldsno_->setVisible(daily);
    // This must stay last: loading fills the boxes and pages, and switches the button frames, all
    // of which have to exist by then.
    ShowLastDepartment();
}

void FrmDepartmentMaster::reportFailure(const QString& intro, const base::Error& e) {
    ui::msgBox(intro + core::ShownText(e, intro), ui::Critical);
    core::ShowErrorDetails(e.description(), QString(), this);
}

// When the code cannot be read, txtcode_ keeps what it held and that department is loaded, so the
// screen still ends in browse mode.
void FrmDepartmentMaster::ShowLastDepartment() {
    try {
        txtcode_->setText(LastDepartmentCode());
    } catch (const base::Error& e) {
        reportFailure(QStringLiteral("Threre is some problem in loading data. Error Description "),
                      e);
    }
    LoadDepartment();
}

// The code, "Not In Use" and the report type are not touched here either. Add_Click resets all
// three itself, and LoadDepartment sets the last two from the record it finds.
void FrmDepartmentMaster::ClearDepartmentFields() {
    // The widths and the picture stay, so that a new department starts like the
    // one shown before.
    for (QLineEdit* t : {txtname_, txtdno_, txtsno_, txtdsno_}) t->clear();
    chkspecific_->setChecked(false);
    txttax_->setText(QStringLiteral("0"));
    pages_->clearTexts();
}

// Fills the screen from the code in txtcode_. The order matters: old values are cleared first, the
// record and picture are then shown, and only the finished screen is read into shownBefore_. A
// snapshot taken earlier would make loaded values look like changes by the user.
void FrmDepartmentMaster::LoadDepartment() {
    ClearDepartmentFields();
    // Emptied before the read, so that a missing department or a failed read cannot leave the
    // previous record behind under the new code. SaveDepartment refuses to store a change while
    // this is empty.
    stored_.reset();
    try {
        if (std::optional<Department> d = ReadDepartment(txtcode_->text())) {
            stored_ = d;
            txtname_->setText(d->name);
            txtdno_->setText(d->Dno);
            txtdsno_->setText(d->Dsno);
            txtsno_->setText(base::numberText(d->sno));
            txttax_->setText(base::numberText(d->Taxperc));
            chkspecific_->setChecked(d->hasspecifysetting);
            chknotinuse_->setChecked(d->notinuse);
            (d->isParagraph() ? optParagraph_ : optTabular_)->setChecked(true);
            pages_->showDepartment(*d);
        }
    } catch (const base::Error& e) {
        reportFailure(QStringLiteral("Threre is some problem in loading data. Error Description "),
                      e);
    }
    // The picture has its own error handling; a failure there is reported and leaves the fields
    // already filled as they are.
    fillphoto();
    // What the screen shows, as its boxes hold it: a save writes only what differs.
    shownBefore_ = fromScreen();
    SetDepartmentEditMode(false);
}

void FrmDepartmentMaster::fillphoto() {
    try {
        pages_->showSignature(ReadDepartmentSignature(txtcode_->text()));
    } catch (const base::Error& e) {
        reportFailure(QStringLiteral("There Is Problem In Loading The Picture.Error Description :"),
                      e);
    }
}

void FrmDepartmentMaster::SetDepartmentEditMode(bool editing) {
    editing_ = editing;
    // The control holding the keyboard (Ok after a save, a field) is about to be
    // hidden or disabled: it goes to the first button of the row shown instead.
    // Left to itself the keyboard would go on along the main window's focus chain
    // to a screen behind this one, which would then come to the front.
    QFrame* shown = editing ? fraEdit_ : fraBrowse_;
    // The new row is shown before the focus moves, because a button in a hidden frame cannot take
    // the keyboard. The old row is hidden last, when the focus has already left it.
    shown->setVisible(true);
    // The focus is moved only when it lies on this screen and outside the row being shown. A focus
    // elsewhere in the window is not taken away.
    if (QWidget* focus = window()->focusWidget();
        focus && isAncestorOf(focus) && !shown->isAncestorOf(focus))
        (editing ? cmdok_ : cmdadd_)->setFocus(Qt::OtherFocusReason);
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtcode_, txtname_, txtdno_, txtdsno_, txtsno_, txttax_,
                                         chkspecific_, chknotinuse_, optTabular_, optParagraph_})
        w->setEnabled(editing);
    pages_->setEditing(editing);
    (editing ? fraBrowse_ : fraEdit_)->setVisible(false);
}

void FrmDepartmentMaster::Add_Click() {
    if (!masters::MasterActionAllowed(AddRight)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Add "));
        return;
    }
    // Comes before the fields are prepared, since txtcode_ is disabled in browse mode and could
    // not take the focus at the end. It also leaves stored_ as it is, still holding the department
    // shown before, which is why SaveDepartment passes no stored record while adding.
    SetDepartmentEditMode(true);
    txtcode_->clear();
    adding_ = true;
    ClearDepartmentFields();
    // A new department is in use, and tabular, until the user says otherwise: a
    // paragraph department taken over unasked from the one shown before would
    // give its tests text editors no one chose.
    chknotinuse_->setChecked(false);
    optTabular_->setChecked(true);
    txtcode_->setFocus();
}

void FrmDepartmentMaster::Edit_Click() {
    if (!masters::MasterActionAllowed(Modify)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Modification "));
        return;
    }
    // Without a code there is no department to change, and the screen stays in browse mode.
    if (txtcode_->text().trimmed().isEmpty()) return;
    SetDepartmentEditMode(true);
    adding_ = false;
    // Has to follow the switch to edit mode, which enables every field. The code is what the
    // record is found by, so it is fixed during a change.
    txtcode_->setEnabled(false);
    txtsno_->setFocus();
}

// Back and Next differ only in the lookup function and the message they pass in. A blank code from
// the lookup means there is no neighbour: the message is shown and txtcode_ keeps its value.
void FrmDepartmentMaster::moveTo(QString (*neighbour)(const QString&, db::Connection*),
                                 const QString& atTheEnd) {
    try {
        const QString code = neighbour(txtcode_->text(), nullptr);
        if (code.trimmed().isEmpty())
            ui::msgBox(atTheEnd);
        else
            txtcode_->setText(code);
    } catch (const base::Error& e) {
        reportFailure(QStringLiteral("Threre is some problem in loading data. Error Description "),
                      e);
    }
    // Runs at the end of the list and after a failed lookup too, so the current department is then
    // read afresh.
    LoadDepartment();
}

void FrmDepartmentMaster::Back_Click() {
    moveTo(&DepartmentCodeBefore, QStringLiteral("This is First record"));
}

void FrmDepartmentMaster::Next_Click() {
    moveTo(&DepartmentCodeAfter, QStringLiteral("This is Last record"));
}

void FrmDepartmentMaster::List_Click() {
    masters::PickRequest r;
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("dept");
    r.listQuery = QStringLiteral("select code, name from dept");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("name");
    r.callingForm = this;
    try {
        const QString code = masters::LookupOrPick(r);
        // A blank result leaves the department on the screen without loading it again.
        if (code.trimmed().isEmpty()) return;
        txtcode_->setText(code);
    } catch (const base::Error& e) {
        reportFailure(QStringLiteral("Threre is some problem in loading data. Error Description "),
                      e);
        return;
    }
    LoadDepartment();
}

// Serves for both sides of the comparison, the snapshot after loading and the values at saving.
// Whatever a box does to a value therefore happens on both sides: a stored name of more than 100
// characters is cut by its box in each reading and does not count as a change.
Department FrmDepartmentMaster::fromScreen() const {
    Department d;
    d.code = txtcode_->text();
    d.name = txtname_->text();
    d.Dno = txtdno_->text();
    d.Dsno = txtdsno_->text();
    d.sno = core::ToDbl(base::Value(txtsno_->text()));
    d.Taxperc = core::ToDbl(base::Value(txttax_->text()));
    d.hasspecifysetting = chkspecific_->isChecked();
    d.notinuse = chknotinuse_->isChecked();
    // Asking one button is enough, because the two exclude each other.
    d.Dtyp = optTabular_->isChecked() ? QStringLiteral("L") : QStringLiteral("X");
    pages_->storeInto(d);
    return d;
}

// Returns true only when the write went through without an error. It neither resets adding_ nor
// reloads the screen; Ok_Click and closeEvent do both after a success.
bool FrmDepartmentMaster::SaveDepartment() {
    const QString code = txtcode_->text();
    try {
        if (adding_) {
            // A department needs a code of its own: the key would refuse a
            // taken one only after the user had filled every page.
            if (code.trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("Cannot enter blank value here "), ui::Information);
                txtcode_->setFocus();
                return false;
            }
            // This check spares the user a late refusal but does not reserve the code. Another
            // desk can still take it before the write, and that failure arrives in the catch
            // below.
            if (ReadDepartment(code)) {
                ui::msgBox(
                    QStringLiteral("This value ") + code + QStringLiteral(" already exists "),
                    ui::Information);
                txtcode_->setFocus();
                return false;
            }
        }
        DepartmentEdit edit;
        edit.adding = adding_;
        edit.stored = adding_ ? std::nullopt : stored_;
        edit.before = shownBefore_;
        edit.after = fromScreen();
        // The case when LoadDepartment found no record for the code, or could not read it: there
        // is nothing to compare a change with, so the write is not tried.
        if (!adding_ && !stored_) {
            ui::msgBox(QStringLiteral("The department ") + code +
                           QStringLiteral(" is no longer there; nothing was saved."),
                       ui::Exclamation);
            return false;
        }
        // The namespace is needed: inside this class the plain name finds the member function,
        // which takes no argument.
        testlib::SaveDepartment(edit);
    } catch (const base::Error& e) {
        // Another desk's change, a department gone or a code taken meanwhile: their
        // own words, what was typed kept on the screen.
        if (core::ShownAsMasterRefusal(e, QStringLiteral("Saving a department"))) return false;
        // Reached only when the error was not already shown as a refusal, so the user does not get
        // two messages for one failure.
        reportFailure(QStringLiteral("Threre is some problem in Saving data. Error Description "),
                      e);
        return false;
    }
    ui::msgBox(QStringLiteral("Entries is  saved"));
    return true;
}

void FrmDepartmentMaster::Ok_Click() {
    // Ignores a click that arrives in browse mode, where no entry is open.
    if (!editing_) return;
    // A failed save keeps the entry open with what the user typed.
    if (!SaveDepartment()) return;
    adding_ = false;
    // Renews stored_ and shownBefore_. Without it a second change would be compared with the
    // department as it was before the first one.
    LoadDepartment();
}

void FrmDepartmentMaster::closeEvent(QCloseEvent* event) {
    // A department being added or changed is not dropped without a word when the
    // screen is closed (its frame's close box, the program ending): the masters'
    // question first, and a save that is refused keeps the screen as it was.
    if (editing_ && ui::msgBox(QStringLiteral("Do you want to save data "), ui::YesNo) == ui::Yes) {
        if (!SaveDepartment()) {
            // Ignoring the event keeps the window open, still in edit mode with the typed values.
            event->ignore();
            return;
        }
        adding_ = false;
        // Leaves edit mode, so a further close event does not ask the question again. Any answer
        // other than yes skips this block and closes without saving.
        LoadDepartment();
    }
    QWidget::closeEvent(event);
}

// Goes to the department that ShowLastDepartment picks, which need not be the one that was being
// changed. What was typed is dropped without a question.
void FrmDepartmentMaster::Cancel_Click() {
    adding_ = false;
    SetDepartmentEditMode(false);
    ShowLastDepartment();
}

void FrmDepartmentMaster::Delete_Click() {
    // After a deletion the code on the screen has no record any more, so another department is
    // loaded. On a false result the screen stays as it is.
    if (DeleteDepartmentAsked(txtcode_->text(), objectName())) ShowLastDepartment();
}

}  // namespace testlib
