#include "frmMedicine.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "TestEditorWidgets.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/TextUtilities.h"
#include "app/masters/MasterRecords.h"
#include "app/masters/MasterServices.h"
#include "platform/db/DbError.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

constexpr int kMastersAdd = 1;

// The unique index that keeps two workstations from giving one code twice. A
// master that already holds a code twice cannot take it; the insert then still
// works, only without that guard, and the failure is logged.
void ensureCodeKey(db::Connection& c) {
    core::EnsureUniqueColumn(c, QStringLiteral("AntiBiotics"), QStringLiteral("code"),
                             QStringLiteral("The antibiotic codes cannot be made unique"));
}

}  // namespace

frmMedicine::frmMedicine(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMedicine"));
    setWindowTitle(QStringLiteral("Medicine"));
    txtMedicine = NewTextBox(this, "txtMedicine");
    cmdsave = NewButton(this, "cmdsave", "&Save");
    cmdClose = NewButton(this, "cmdClose", "&Close");
    auto* line = new QHBoxLayout;
    line->addWidget(NewLabel(this, "Medicine Name", "Label1"));
    line->addWidget(txtMedicine, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(buttons);
    resize(420, 110);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    connect(cmdsave, &QPushButton::clicked, this, [this] {
        if (!savedata()) return;
        quit = false;
        hide();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
}

void frmMedicine::closeEvent(QCloseEvent* e) {
    quit = true;
    QDialog::closeEvent(e);
}

QString frmMedicine::GetMax() {
    // Codes typed in the master screen in other forms are not the series this
    // dialog draws from: "M0000009" is followed by "M0000010" whatever else is there.
    static const QRegularExpression form(QStringLiteral("^M[0-9]{7}$"));
    QString largest = QStringLiteral("M0000000");
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select code from AntiBiotics where code like 'M%'"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0)).trimmed().toUpper();
        if (form.match(code).hasMatch() && code > largest) largest = code;
    }
    return largest;
}

bool frmMedicine::savedata() {
    if (!masters::MasterActionAllowed(kMastersAdd)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Add Antibiotics"));
        return false;
    }
    db::Connection& c = core::SharedConnection();
    try {
        ensureCodeKey(c);
        db::Recordset shape = c.query(QStringLiteral("select name from AntiBiotics where 1=2"));
        const auto size = shape.field(0).definedSize;
        QString name = txtMedicine->text();
        if (size > 0 && name.size() > size) name = name.left(qsizetype(size));
        // Another workstation may take the code between reading the largest and
        // storing: the save refuses the second, which then takes the next code.
        for (int attempt = 0;; ++attempt) {
            const QString code = core::NextCode(GetMax());
            masters::MasterRowEdit add;
            add.table = QStringLiteral("AntiBiotics");
            add.code = code;
            add.adding = true;
            add.row = {{QStringLiteral("code"), base::Value(code)},
                       {QStringLiteral("name"), base::Value(name)},
                       {QStringLiteral("isuploaded"), base::Value(0)}};
            try {
                masters::SaveMasterRow(add, &c);
                strcode = code;
                strname = name;
                return true;
            } catch (const base::Error& e) {
                if (e.number() != core::kRecordTaken || attempt >= 20) throw;
            }
        }
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Adding the antibiotic ") + txtMedicine->text(), false, 1, &e,
                       objectName());
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
}

}  // namespace testlib
