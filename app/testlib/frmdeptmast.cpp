/*
 * Shows the dept table one department at a time, in code order, and lets the user add, change or
 * delete one. Reads that succeed end in load_data, which fills the boxes and keeps two snapshots:
 * the department as read and the boxes as they then looked. Add and Edit open the fields. Save
 * hands both snapshots and the present boxes to SaveDepartment, then reads the department again.
 * The visibility of the Save button doubles as the editing state, so setFieldsEnabled is the one
 * place that switches it.
 */
#include "frmdeptmast.h"

#include "DepartmentRecords.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/MasterServices.h"
#include "app/masters/RichTextEditing.h"
#include "app/masters/detail/ErrorText.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/NamedButton.h"
#include "platform/base/NumberText.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// Finds a code first and then reads that department in full, so a move costs two reads. Just the
// first row counts, which makes the sort direction decisive: with codes A, B and C on file and C
// on show, "where code < ?" with "desc" gives B, while ascending order would give A.
std::optional<Department> firstDepartment(const char* where, const char* order,
                                          const QString& code) {
    // An empty where clause has no placeholder, so no parameter is bound for it; otherwise the
    // code is the single one.
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select code from dept ") + QString::fromLatin1(where) +
            QStringLiteral(" order by code ") + QString::fromLatin1(order),
        *where ? db::Params{base::Value(code)} : db::Params{});
    if (rs.eof()) return std::nullopt;
    return ReadDepartment(core::ToStr(rs.value(0)));
}

}  // namespace

frmdeptmast::frmdeptmast(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmdeptmast"));
    setWindowTitle(QStringLiteral("Department Master"));
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setMaxLength(10);
    Text2_ = new QLineEdit(this);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setMaxLength(100);
    RichTextBox1_ = new rtf::RichTextBox(this);
    RichTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox2_ = new rtf::RichTextBox(this);
    RichTextBox2_->setObjectName(QStringLiteral("RichTextBox2"));
    Text5_ = new QLineEdit(this);
    Text5_->setObjectName(QStringLiteral("Text5"));
    Text5_->setMaxLength(10);
    txtslno_ = new zvTextBox(this);
    txtslno_->setObjectName(QStringLiteral("txtslno"));
    txtslno_->setIsNumeric(true);
    txtslno_->setDecimalPlaces(2);

    auto* fields = new QGridLayout;
    int row = 0;
    for (auto [caption, w] : {std::pair<const char*, QWidget*>{"Code", Text1_},
                              {"Name", Text2_},
                              {"Signatory", RichTextBox1_},
                              {"End of Report", RichTextBox2_},
                              {"Default Dept. No.", Text5_},
                              {"Sl.No.", txtslno_}}) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        fields->addWidget(w, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    // Takes handlers that return void and have no arguments. Save_Click returns a bool and is
    // therefore connected by hand below.
    auto add = [&](const char* name, const char* caption, void (frmdeptmast::*slot)()) {
        QPushButton* b = detail::NamedButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    add("cmdadd", "Add", &frmdeptmast::Add_Click);
    add("cmdedit", "Edit", &frmdeptmast::Edit_Click);
    add("cmdback", "Back", &frmdeptmast::Back_Click);
    add("cmdnext", "Next", &frmdeptmast::Next_Click);
    add("cmdlist", "List", &frmdeptmast::List_Click);
    add("cmddelete", "Delete", &frmdeptmast::Delete_Click);
    cmdsave_ = detail::NamedButton(this, "cmdsave", "Save");
    connect(cmdsave_, &QPushButton::clicked, this, [this] { Save_Click(); });
    buttons->addWidget(cmdsave_);
    cmdcancel_ = add("cmdcancel", "Cancel", &frmdeptmast::Cancel_Click);
    // Cancel must stay reachable from a field whose content would not pass validation.
    ui::setCausesValidation(cmdcancel_, false);
    QPushButton* exit = detail::NamedButton(this, "cmdexit", "Exit");
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The two rich text boxes are watched because typing in them opens an editor instead; see
    // eventFilter.
    RichTextBox1_->installEventFilter(this);
    RichTextBox2_->installEventFilter(this);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    // Comes last since it writes to the fields and to the Save and Cancel buttons, which must all
    // exist by then.
    loadScreen();
}

// The cast gives null for an exception that is not a base::Error, so the log receives the error
// object just when there is one, while the user gets a message either way.
void frmdeptmast::report(const QString& what, const std::exception& e) {
    core::LogError(what, false, 1, dynamic_cast<const base::Error*>(&e), objectName());
    ui::msgBox(masters::detail::DescriptionOf(e), ui::Critical);
}

// Asks isHidden, not isVisible: the latter is also false while the whole window is not on screen,
// which would make an open edit look like browsing.
bool frmdeptmast::isEditing() const {
    return !cmdsave_->isHidden();
}

void frmdeptmast::setFieldsEnabled(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Text1_, Text2_, RichTextBox1_, RichTextBox2_, Text5_})
        w->setEnabled(on);
    cmdsave_->setVisible(on);
    cmdcancel_->setVisible(on);
}

// Also serves as the way out of an edit, hence the reset of adding_. The fields are locked after
// the try block so that a failed read still leaves the screen in browsing state.
void frmdeptmast::loadScreen() {
    adding_ = false;
    try {
        load_data(firstDepartment("", "", QString()), false, false);
    } catch (const std::exception& e) {
        report(QStringLiteral("Loading the departments"), e);
    }
    setFieldsEnabled(false);
}

void frmdeptmast::load_data(const std::optional<Department>& d, bool forward, bool back) {
    // With nothing to show, the boxes and both snapshots stay as they were, so after "This is the
    // Last Record" the same department is still on show and can be edited.
    if (!d) {
        ui::msgBox(back && !forward   ? QStringLiteral("This is the First Record")
                   : forward && !back ? QStringLiteral("This is the Last Record")
                                      : QStringLiteral("No Records Exists."));
        return;
    }
    Text1_->setText(d->code);
    Text2_->setText(d->name);
    Text5_->setText(d->Dno);
    RichTextBox1_->setTextRTF(d->Signatory);
    RichTextBox2_->setTextRTF(d->eor);
    txtslno_->setText(base::numberText(d->sno));
    stored_ = d;
    // Read back from the boxes and not copied from d, because a box may give a text back in
    // another form than it was given. Save compares like with like this way, and such a difference
    // does not pass for a change by the user. It must follow the filling of the boxes.
    shownBefore_ = fromScreen();
}

// Sets just the six members this screen has boxes for; the rest of the Department keeps its
// defaults and must not be taken for stored values.
Department frmdeptmast::fromScreen() const {
    Department d;
    d.code = Text1_->text();
    d.name = Text2_->text();
    d.Signatory = RichTextBox1_->Text();
    d.eor = RichTextBox2_->Text();
    d.Dno = Text5_->text();
    d.sno = core::ToDbl(base::Value(txtslno_->text()));
    return d;
}

void frmdeptmast::Back_Click() {
    try {
        // The comparison is strict, so the department on show is not found again; at the smallest
        // code the result is empty and load_data tells the user so.
        load_data(firstDepartment("where code < ?", "desc", Text1_->text()), false, true);
    } catch (const std::exception& e) {
        report(QStringLiteral("Moving back"), e);
    }
}

void frmdeptmast::Next_Click() {
    try {
        load_data(firstDepartment("where code > ?", "", Text1_->text()), true, false);
    } catch (const std::exception& e) {
        report(QStringLiteral("Moving on"), e);
    }
}

void frmdeptmast::List_Click() {
    masters::PickRequest r;
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("dept");
    r.listQuery = QStringLiteral("select * from dept");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.callingForm = this;
    try {
        const QString code = masters::LookupOrPick(r);
        // Esc keeps the department on show.
        if (code.trimmed().isEmpty()) return;
        load_data(ReadDepartment(code), false, false);
    } catch (const std::exception& e) {
        report(QStringLiteral("Listing the departments"), e);
    }
}

void frmdeptmast::Add_Click() {
    if (!masters::MasterActionAllowed(1)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Add "));
        return;
    }
    // The snapshots of the department shown before are left alone; Save_Click passes no stored
    // department while adding_ is set.
    adding_ = true;
    setFieldsEnabled(true);
    for (QLineEdit* t : {Text1_, Text2_, Text5_}) t->clear();
    RichTextBox1_->clear();
    RichTextBox2_->clear();
    Text1_->setFocus();
}

void frmdeptmast::Edit_Click() {
    if (!masters::MasterActionAllowed(2)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Modification "));
        return;
    }
    if (Text1_->text().trimmed().isEmpty()) return;
    adding_ = false;
    // This enables the code box as well, so locking that box has to come after it.
    setFieldsEnabled(true);
    // A changed code would store a second department beside the first.
    Text1_->setEnabled(false);
    Text2_->setFocus();
}

bool frmdeptmast::Save_Click() {
    const QString code = Text1_->text();
    try {
        // One read serves both cases: when adding, a department found means the code is taken;
        // when editing, none found means it was removed since it was shown.
        std::optional<Department> d = ReadDepartment(code);
        if (adding_) {
            if (code.trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("Cannot enter blank value here "), ui::Information);
                Text1_->setFocus();
                return false;
            }
            if (d) {
                ui::msgBox(
                    QStringLiteral("This value ") + code + QStringLiteral(" already exists "),
                    ui::Information);
                Text1_->setFocus();
                return false;
            }
        } else if (!d || !stored_) {
            ui::msgBox(QStringLiteral("The department ") + code +
                           QStringLiteral(" is no longer there; nothing was saved."),
                       ui::Exclamation);
            return false;
        }
        // This screen keeps only its own columns; the others keep their values, and
        // of its own an edit writes those its user changed.
        DepartmentEdit edit;
        edit.adding = adding_;
        edit.stored = adding_ ? std::nullopt : stored_;
        edit.before = shownBefore_;
        edit.after = fromScreen();
        // The code is not among the columns, as an edit cannot change it.
        edit.columns = {QStringLiteral("name"), QStringLiteral("Signatory"), QStringLiteral("eor"),
                        QStringLiteral("Dno"), QStringLiteral("sno")};
        SaveDepartment(edit);
    } catch (const base::Error& e) {
        // This handler must stand before the one for std::exception, which would catch base::Error
        // too. A refusal already shown to the user is not reported a second time. After a failure
        // the fields stay open with what was typed.
        if (!core::ShownAsMasterRefusal(e, QStringLiteral("Saving a department")))
            report(QStringLiteral("Saving a department"), e);
        return false;
    } catch (const std::exception& e) {
        report(QStringLiteral("Saving a department"), e);
        return false;
    }
    adding_ = false;
    setFieldsEnabled(false);
    // Shown again as stored now, so that the next edit starts from it.
    try {
        // Has its own try block because the department is already stored: a failed read is
        // reported, yet the result remains true.
        load_data(ReadDepartment(code), false, false);
    } catch (const std::exception& e) {
        report(QStringLiteral("Loading the departments"), e);
    }
    return true;
}

// Drops what was typed and goes to the department with the smallest code, not to the one that was
// on show.
void frmdeptmast::Cancel_Click() {
    loadScreen();
}

void frmdeptmast::Delete_Click() {
    // On false nothing was deleted and the screen stays as it is. After a deletion the department
    // on show no longer exists, so the first one is loaded.
    if (!DeleteDepartmentAsked(Text1_->text(), objectName())) return;
    ui::msgBox(QStringLiteral("Record Deleted"));
    loadScreen();
}

// The focus goes on to the next field afterwards; left in the box, the next key typed would open
// the editor again.
void frmdeptmast::editRichText(rtf::RichTextBox* box, const QString& caption, QWidget* next) {
    const QString edited = masters::OpenRichTextEditor(box->Text(), caption, this);
    box->setTextRTF(edited);
    next->setFocus();
}

bool frmdeptmast::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == RichTextBox1_ || watched == RichTextBox2_)) {
        // Keys without text, such as the arrows, pass through. Tab and Escape can carry a control
        // character as their text, so they are excluded by key code.
        auto* k = static_cast<QKeyEvent*>(event);
        // A typed character (not a move to another field) opens the editor.
        if (!k->text().isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab &&
            k->key() != Qt::Key_Escape) {
            if (watched == RichTextBox1_)
                editRichText(RichTextBox1_, QStringLiteral("Signatory"), RichTextBox2_);
            else
                editRichText(RichTextBox2_, QStringLiteral("End of Report"), Text5_);
            // Swallows the key: the character that opened the editor is not typed into the box.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace testlib
