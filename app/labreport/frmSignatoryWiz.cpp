/*
 * Shows the signatory text of one department at a time and lets the user replace it through the
 * rich-text editor. Choosing an entry in the list reads that department's row into code_, stored_
 * and the read-only box, and these three are meant to change together. A change starts from
 * stored_, goes through the editor, and is written only if the text really differs. stored_ also
 * goes along with the save as the text the database is expected to hold, so it has to follow each
 * successful read and save.
 */
#include "frmSignatoryWiz.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/frmDetailError.h"
#include "app/masters/RichTextEditing.h"
#include "app/testlib/DepartmentRecords.h"
#include "platform/db/Connection.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace labreport {

namespace {

// Shown both when the list has no department to offer and when a change is asked for with none on
// display.
const QString kSelectDepartment = QStringLiteral(" select Department ");

QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

frmSignatoryWiz::frmSignatoryWiz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSignatoryWiz"));
    setWindowTitle(QStringLiteral("Signatory Wizard"));

    lblHead = label(this, QString(), "lblHead");
    QFont heading = lblHead->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblHead->setFont(heading);
    cmbList = new QComboBox(this);
    cmbList->setObjectName(QStringLiteral("cmbList"));
    cmbList->setMinimumContentsLength(30);
    auto* hint = label(this,
                       QStringLiteral("Each Department has different Signatory  ,So select the "
                                      "signatory to View or Change  Signatory"),
                       "lblHint");
    hint->setWordWrap(true);
    lblCode = label(this, QString(), "lblCode");
    lblDepartent = label(this, QString(), "lblDepartent");
    txtRichSignatory = new rtf::RichTextBox(this);
    txtRichSignatory->setObjectName(QStringLiteral("txtRichSignatory"));
    txtRichSignatory->setReadOnly(true);
    // Mouse events of a scrolling text box arrive at its viewport, so a filter on the box itself
    // would not see the double-click.
    txtRichSignatory->viewport()->installEventFilter(this);
    Command5 = new QPushButton(QStringLiteral("Change Signatory"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed
    // elsewhere in the dialog could then open the editor or close the window.
    Command5->setAutoDefault(false);
    Command4 = new QPushButton(QStringLiteral("E&xit"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("Select Department :")), 0, 0);
    grid->addWidget(cmbList, 0, 1);
    grid->addWidget(hint, 1, 1);
    grid->addWidget(label(this, QStringLiteral("Department Code:")), 2, 0);
    grid->addWidget(lblCode, 2, 1);
    grid->addWidget(label(this, QStringLiteral("Department :")), 3, 0);
    grid->addWidget(lblDepartent, 3, 1);
    grid->addWidget(label(this, QStringLiteral("Singnatory:")), 4, 0, Qt::AlignTop);
    grid->addWidget(txtRichSignatory, 4, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command5);
    buttons->addWidget(Command4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHead);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    lblHead->setText(QStringLiteral("Signatory Wizard Setting....."));
    // The list is filled before currentIndexChanged is connected, and LoadCombo() shows the first
    // department itself.
    ui::guarded(this, [this] { LoadCombo(); });
    // Only a department chosen from the list is looked up: typing in the closed
    // list moves among its entries and reads nothing per key.
    ui::connectGuarded(cmbList, qOverload<int>(&QComboBox::currentIndexChanged), this,
                       [this](int index) { departmentChosen(index); });
    ui::connectGuarded(Command5, &QPushButton::clicked, this, &frmSignatoryWiz::changeSignatory);
    connect(Command4, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSignatoryWiz::LoadCombo() {
    // Adding the first item to an empty combo box makes it current and emits currentIndexChanged.
    // With signals blocked, a reload reads just one department, through the direct call at the
    // end.
    const QSignalBlocker quiet(cmbList);
    cmbList->clear();
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select code, Name from dept order by Name, code"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0));
        if (code.trimmed().isEmpty()) continue;  // nothing a report could print it for
        // The label carries the trimmed code but the entry's data keeps it as read: a code "H1 "
        // is listed as "Name (H1)" and still looked up as "H1 ", just as the table gave it.
        cmbList->addItem(core::ToStr(rs.value(1)).trimmed() + QStringLiteral(" (") +
                             code.trimmed() + QLatin1Char(')'),
                         code);
    }
    if (cmbList->count() == 0) {
        ui::msgBox(kSelectDepartment);
        return;
    }
    cmbList->setCurrentIndex(0);
    departmentChosen(0);
}

void frmSignatoryWiz::departmentChosen(int index) {
    // A combo box reports -1 when nothing is selected, and there is then no entry to look up.
    if (index < 0) return;
    ShowDepartmentSignatory(cmbList->itemData(index).toString());
}

// Reads the row afresh on each choice, so the signatory shown is the one in the database now and
// not one from when the list was filled.
void frmSignatoryWiz::ShowDepartmentSignatory(const QString& code) {
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select code, Name, Signatory from dept where code = ?"),
            {base::Value(code)});
        if (rs.eof()) {
            // Gone since the list was read: show nothing rather than the last one.
            code_.clear();
            stored_.clear();
            lblCode->clear();
            lblDepartent->clear();
            txtRichSignatory->clear();
            return;
        }
        code_ = core::ToStr(rs.value(0)).trimmed();
        // Kept exactly as read, without trimming, because changeSignatory() compares against it
        // and the save hands it over as the expected old text.
        stored_ = core::ToStr(rs.value(2));
        lblCode->setText(code_);
        lblDepartent->setText(core::ToStr(rs.value(1)));
        txtRichSignatory->setTextRTF(stored_);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("frmSignatoryWiz ShowDepartmentSignatory"), false, 1, &e);
        ui::msgBox(QStringLiteral("Threre is some problem in loading data. Error Description ") +
                   e.description());
        core::ShowErrorDetails(e.description(), QString(), this);
    }
}

// The edited flag separates leaving the editor from handing back an empty text: the first gives
// nullopt, the second an empty string, which changeSignatory() treats as a wish to blank the
// signatory.
std::optional<QString> frmSignatoryWiz::showrtfform(const QString& text) {
    bool edited = false;
    QString result = masters::EditRichText(
        text, QStringLiteral("Rich Text Box"),
        {QStringLiteral("[XUSER] For User"), QStringLiteral("[XRUNDATE] For Run Date")}, this,
        &edited);
    if (!edited) return std::nullopt;
    return result;
}

void frmSignatoryWiz::changeSignatory() {
    // code_ is empty until a department has been read, and again after its row was found to be
    // gone.
    if (code_.isEmpty()) {
        ui::msgBox(kSelectDepartment);
        return;
    }
    // Copied before the editor opens, so that the save names the department whose text was handed
    // to it.
    const QString code = code_;
    std::optional<QString> edited = showrtfform(stored_);
    if (!edited) return;
    // A text the editor gives back blank is stored blank.
    if (rtf::toPlainText(*edited).trimmed().isEmpty()) edited = QString();
    // The editor writes its own RTF: a text the user did not change comes back
    // as the box writes the stored one, and is not saved again.
    if (*edited == stored_ || *edited == txtRichSignatory->TextRTF()) return;
    if (!SaveDepartmentSignatory(code, *edited)) return;
    // Reached only after a successful save. Without this update the next change in the same window
    // would send the old text as the expected one and be refused as if another desk had changed
    // it.
    stored_ = *edited;
    txtRichSignatory->setTextRTF(stored_);
}

// Returns true only when the text was stored. It reads stored_ as the expected old text, so the
// caller must not update that field before the call.
bool frmSignatoryWiz::SaveDepartmentSignatory(const QString& code, const QString& text) {
    try {
        // Refused where another desk changed the signatory since it was shown here,
        // or deleted the department.
        testlib::SaveDepartmentSignatory(code, stored_, text);
    } catch (const base::Error& e) {
        // A true result means the user has already been told of the refusal, so the general error
        // message below is left out.
        if (core::ShownAsMasterRefusal(e,
                                       QStringLiteral("frmSignatoryWiz SaveDepartmentSignatory")))
            return false;
        ui::msgBox(QStringLiteral("Threre is some problem in Saving data. Error Description ") +
                   core::ShownText(e, QStringLiteral("frmSignatoryWiz SaveDepartmentSignatory")));
        core::ShowErrorDetails(e.description(), QString(), this);
        return false;
    }
    ui::msgBox(QStringLiteral("Signatory Changed Successfully"));
    return true;
}

bool frmSignatoryWiz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtRichSignatory->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Guarded because Qt does not support exceptions that travel out of an event handler.
        ui::guarded(this, [this] { changeSignatory(); });
        // The double-click ends here, so the box does not also select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The modal wizard lives on the stack and is gone when exec() returns. The other one must outlive
// this call, so it is created on the heap and deletes itself when closed; a parent that goes first
// deletes it too.
void ShowSignatoryWizard(QWidget* parent, bool modal) {
    if (modal) {
        frmSignatoryWiz wizard(parent);
        wizard.exec();
        return;
    }
    auto* wizard = new frmSignatoryWiz(parent);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->show();
}

}  // namespace labreport
