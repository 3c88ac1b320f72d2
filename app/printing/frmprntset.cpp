/*
 * Edits the names of the receipt printer and the report printer, which are stored in the table
 * printset as printer1 and printer2. OpenPrinterSettings() builds the dialog, loads the stored row
 * into the two boxes and then shows it. The boxes are the only working copy: Browse writes into
 * them, Save replaces the table's content with what they hold, and Remove empties both the boxes
 * and the table. The constructor reads nothing from the database, so load() has to run before
 * exec().
 */
#include "app/printing/frmprntset.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

// Takes the field list from the program's permanent tables, found without regard to case, so that
// the table has one definition. The two columns below are used when printset is not declared
// there.
QStringList printsetDeclarations() {
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare(QLatin1String("printset"), Qt::CaseInsensitive) == 0) return t.fields;
    return {QStringLiteral("printer2,printer2 varchar(50) null"),
            QStringLiteral("printer1,printer1 varchar(50) null")};
}

}  // namespace

frmprntset::frmprntset(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmprntset"));
    setWindowTitle(QStringLiteral("Printer Settings"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Printer Configuration Settings"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);

    auto* grid = new QGridLayout;
    // Builds one row of the grid and returns its edit box. Row 0 gets the object name Label1 and
    // row 1 Label2; the heading above already has Label3.
    const auto line = [&](int row, const char* caption, const char* box, const char* button) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(box));
        edit->setMinimumWidth(260);
        // Matches the varchar(50) of the fallback declaration, so a typed name fits the column.
        edit->setMaxLength(50);
        auto* browse = new QPushButton(QStringLiteral("Browse"), this);
        browse->setObjectName(QLatin1String(button));
        browse->setAutoDefault(false);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row, 2);
        // The box is captured by value because this local pointer is gone when the click comes.
        // The call needs this-> since the name browse means the button here.
        ui::connectGuarded(browse, &QPushButton::clicked, this,
                           [this, edit] { this->browse(edit); });
        return edit;
    };
    Text1_ = line(0, "Receipt Printing", "Text1", "Command1");
    Text2_ = line(1, "Report Printing", "Text2", "Command2");
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        // No button may become the automatic default, because Enter is set below to act as Tab.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* save = button("cmdSave", "&Save Settings");
    QPushButton* cancel = button("cmdCancel", "&Cancel");
    QPushButton* remove = button("cmdRemove", "&Remove Settings");
    layout->addLayout(buttons);
    ui::connectGuarded(save, &QPushButton::clicked, this, [this] {
        // A failed save keeps the dialog open with the typed names still in the boxes.
        if (saveSettings()) accept();
    });
    ui::connectGuarded(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Does not close the dialog, so new names can be entered and saved right after.
    ui::connectGuarded(remove, &QPushButton::clicked, this, [this] { removeSettings(); });
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
}

// The table is ensured first because the query needs it to exist. Only the first row is read, and
// an empty table leaves the boxes untouched. An error is not caught here, so it leaves
// OpenPrinterSettings() before the dialog is shown.
void frmprntset::load() {
    core::EnsureTable(printsetDeclarations(), QStringLiteral("printset"));
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("select * from printset "));
    if (!rs.eof()) {
        Text1_->setText(core::ToStr(rs.value(QStringLiteral("printer1"))));
        Text2_->setText(core::ToStr(rs.value(QStringLiteral("printer2"))));
    }
}

void frmprntset::browse(QLineEdit* box) {
    // A cancelled dialog leaves what the box holds: with no printer installed the
    // current one has no name, and what the user typed must not vanish. Choosing
    // the receipt or report printer leaves the program's printer as it is: the
    // other jobs go where they went.
    const QString typed = box->text().trimmed();
    // The dialog starts at the typed printer if it is installed, otherwise at the program's
    // current one. The comparison heeds case: "front desk" does not find "Front Desk".
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::installed().contains(typed)
                                                      ? typed
                                                      : ui::ProgramPrinter::effectiveName());
    if (!chosen.isEmpty()) box->setText(chosen);
}

// Replaces the stored settings and tells the caller whether that worked. The names are stored as
// typed, without trimming, and blank boxes are written as a row too.
bool frmprntset::saveSettings() {
    db::Connection& conn = core::SharedConnection();
    try {
        // The delete and the write belong to one transaction, so a failed write does not cost the
        // old settings. WriteRow gets the same connection for that reason; on another one it would
        // be outside the transaction.
        core::InTransaction(conn, [&] {
            conn.execute(QStringLiteral("delete from printset"));
            core::WriteRow(QStringLiteral("printset"),
                           {{QStringLiteral("printer1"), base::Value(Text1_->text())},
                            {QStringLiteral("printer2"), base::Value(Text2_->text())}},
                           {}, {}, &conn);
        });
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The printers were not configured."), e,
                            QStringLiteral("frmprntset"));
        return false;
    }
    ui::msgBox(QStringLiteral("Printers Configured"));
    return true;
}

// Takes effect at once and without a question, so Cancel afterwards does not bring the settings
// back. The message appears only after the delete has succeeded, since an error leaves the method
// before it.
void frmprntset::removeSettings() {
    Text1_->clear();
    Text2_->clear();
    core::SharedConnection().execute(QStringLiteral("delete from printset"));
    ui::msgBox(QStringLiteral("Settings Removed"));
}

void OpenPrinterSettings(QWidget* parent) {
    frmprntset dialog(parent);
    dialog.load();
    // The result is not used: by the time the dialog closes, Save and Remove have already written
    // to the database themselves.
    dialog.exec();
}

}  // namespace printing
