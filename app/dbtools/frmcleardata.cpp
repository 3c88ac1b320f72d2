#include "frmcleardata.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/InTransaction.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/SaveLock.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/StockMonths.h"
#include "app/masters/LookupOrPick.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/datepicker/zvDate.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace dbtools {

namespace {

// The text before a lab number's last digits.
QString seriesPrefix(const QString& labNo) {
    const QString t = labNo.trimmed();
    int end = int(t.size());
    while (end > 0 && t[end - 1].isDigit()) --end;
    return t.left(end);
}

struct Step {
    const char* status;
    const char* table;
    const char* labNoColumn;  // "" where the table carries no lab number
    const char* dateColumn;
};

// In the order they are cleared in the two range modes.
constexpr Step kRangeSteps[] = {
    {"Deleting  accounts table (1 of 7)", "accounts", "refno", "vdate"},
    {"Deleting  LabBilltr table (2 of 7)", "labbilltr", "labno", "bdate"},
    // Material bills are not bookings: a range of lab numbers holds none of them.
    {"Deleting  LabBill table (3 of 7)", "labbill", "", "bdate"},
    {"Deleting  Payment table (4 of 7)", "payment", "labno", "bdate"},
    {"Deleting  LabM table (5 of 7)", "labm", "labno", "tdate"},
    {"Deleting  LabTest table (6 of 7)", "labtest", "labno", "tdate"},
};

// The condition on a column for the range, with its values.
QString rangeCondition(const ClearRange& r, const QString& column, db::Params& values) {
    if (r.mode == ClearRange::Dates) {
        // Whole days: the last day's last minute is in, the next day's first is out.
        values = {base::Value(core::DayStart(r.fromDate)),
                  base::Value(core::DayStart(r.toDate).addDays(1))};
        return column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?");
    }
    // Only the from-number's series: its last number caps the range, and between two
    // numbers of one prefix every text of their length shares the prefix.
    const QString from = r.fromLabNo.trimmed();
    const QString prefix = seriesPrefix(from);
    const QString last = prefix + QString(from.size() - prefix.size(), QLatin1Char('9'));
    QString to = r.toLabNo.trimmed();
    if (to.compare(last, Qt::CaseInsensitive) > 0) to = last;
    values = {base::Value(from), base::Value(to), base::Value(double(from.size()))};
    return column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" <= ? and ") +
           core::SqlTrimLen(column) + QStringLiteral(" = ?");
}

void clearRange(const ClearRange& r, const std::function<void(const QString&)>& status) {
    db::Connection& conn = core::SharedConnection();
    // The patients of the bookings cleared, to be removed when no booking is left
    // to them.
    db::Params values;
    QString cond =
        rangeCondition(r, QLatin1String(r.mode == ClearRange::Dates ? "tdate" : "labno"), values);
    QStringList patients;
    for (db::Recordset rs =
             conn.query(QStringLiteral("select distinct pcode from labm where ") + cond, values);
         !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0));
        if (!code.trimmed().isEmpty()) patients << code;
    }
    for (const Step& s : kRangeSteps) {
        if (status) status(QLatin1String(s.status));
        const QString column =
            QLatin1String(r.mode == ClearRange::Dates ? s.dateColumn : s.labNoColumn);
        if (column.isEmpty()) continue;
        cond = rangeCondition(r, column, values);
        core::ExecuteSqlWith(QStringLiteral("delete from ") + QLatin1String(s.table) +
                                 QStringLiteral(" where ") + cond,
                             values);
    }
    if (status) status(QStringLiteral("Deleting  Patient table (7 of 7)"));
    for (const QString& code : patients)
        core::ExecuteSqlWith(QStringLiteral("delete from patient where code = ? and not exists "
                                            "(select 1 from labm where labm.pcode = ?)"),
                             {base::Value(code), base::Value(code)});
}

void clearEverything(const std::function<void(const QString&)>& status) {
    const std::pair<const char*, const char*> steps[] = {
        {"Deleting  accounts table (1 of 7)", "delete from accounts "},
        {"Deleting  LabBilltr table (2 of 7)", "delete from labbilltr "},
        {"Deleting  LabBill table (3 of 7)", "delete from labbill"},
        {"Deleting  Payment table (4 of 7)", "delete from payment"},
        {"Deleting  LabTest table (5 of 7)", "delete from labtest"},
        {"Deleting  LabM table (6 of 7)", "delete from labm "},
        {"Deleting  Patient table (7 of 7)", "delete from patient "},
    };
    for (const auto& [text, sql] : steps) {
        if (status) status(QLatin1String(text));
        core::ExecuteSql(QLatin1String(sql));
    }
    // Back to the counter's first value, so the next patient is P0000001 again.
    core::ExecuteSql(QStringLiteral("update ccounter set cvalue='P0000000' where code='PAT'"));
}

}  // namespace

bool ClearTransactions(const ClearRange& range, const std::function<void(const QString&)>& status) {
    try {
        db::Connection& conn = core::SharedConnection();
        // Under the save lock: no posting of another workstation comes between the
        // lines read for the carried stock and the carried stock written.
        core::SaveLock lock(conn);
        core::InTransaction(conn, QStringLiteral("Undoing Clear Data"), [&] {
            lock.take();
            if (range.mode == ClearRange::Everything)
                clearEverything(status);
            else
                clearRange(range, status);
            // The carried stock of the lines that are gone goes with them.
            core::RebuildStockMonths(conn);
        });
        return true;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Clear Data"), false, 1, &e);
        return false;
    }
}

frmcleardata::frmcleardata(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmcleardata"));
    setWindowTitle(QStringLiteral("Clear Data"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("&Lab No"), frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&Date"), frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 =
        new QRadioButton(QStringLiteral("&All Transactions(All data will be Deleted)"), frame);
    Option3->setObjectName(QStringLiteral("Option3"));
    auto* options = new QVBoxLayout(frame);
    for (QRadioButton* o : {Option1, Option2, Option3}) options->addWidget(o);
    Option2->setChecked(true);

    Label1 = new QLabel(QStringLiteral("From Date"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("To Date"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    zvDate1 = new zvDate(this);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate2 = new zvDate(this);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    Text1 = testlib::NewTextBox(this, "Text1");
    Text2 = testlib::NewTextBox(this, "Text2");
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    Command1 = testlib::NewButton(this, "Command1", QStringLiteral("&Clear Data"));
    Command2 = testlib::NewButton(this, "Command2", QStringLiteral("E&xit"));

    // A picker and its text box share a place: one of the two shows at a time.
    for (zvDate* d : {zvDate1, zvDate2}) d->setFixedSize(d->size());
    for (QLineEdit* t : {Text1, Text2}) t->setFixedWidth(zvDate1->width());
    auto* range = new QGridLayout;
    range->addWidget(Label1, 0, 0);
    range->addWidget(zvDate1, 0, 1);
    range->addWidget(Text1, 0, 1);
    range->addWidget(Label2, 1, 0);
    range->addWidget(zvDate2, 1, 1);
    range->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(range);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    const base::DateTime today = base::DateTime::today();
    zvDate1->setValue(today);
    zvDate2->setValue(today);
    showMode();

    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) showMode();
        });
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
            return;
        }
        core::EnterAsTab(this, key);
    });
    keys->setValidator(Text1, [this](bool) {
        pickLabNo(Text1);
        return true;
    });
    keys->setValidator(Text2, [this](bool) {
        pickLabNo(Text2);
        return true;
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmcleardata::showMode() {
    // "All Transactions" leaves the fields as they are: they are not read then.
    if (Option3->isChecked()) return;
    const bool labNos = Option1->isChecked();
    Label1->setText(labNos ? QStringLiteral("From Lab No.") : QStringLiteral("From Date"));
    Label2->setText(labNos ? QStringLiteral("To Lab No.") : QStringLiteral("To Date"));
    Text1->setVisible(labNos);
    Text2->setVisible(labNos);
    zvDate1->setVisible(!labNos);
    zvDate2->setVisible(!labNos);
}

void frmcleardata::pickLabNo(QLineEdit* box) {
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("labm");
    r.listQuery = QStringLiteral("select Labno,Tdate,Pcode,Rctno,patname,consname from labm ");
    r.orderColumn = QStringLiteral("labno");
    r.orderableColumns = QStringLiteral("Labno`Tdate`Pcode`Rctno`patname");
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = box;
    box->setText(masters::LookupOrPick(r));
}

void frmcleardata::showStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->repaint();
    emit statusShown(text);
}

void frmcleardata::Command1_Click() {
    if (ui::msgBox(QStringLiteral("Are You Sure You Want to Clear The Data For Specified Duration"),
                   ui::YesNo + ui::DefaultButton2) != ui::Yes)
        return;
    ClearRange r;
    r.mode = Option3->isChecked()   ? ClearRange::Everything
             : Option1->isChecked() ? ClearRange::LabNumbers
                                    : ClearRange::Dates;
    r.fromLabNo = Text1->text();
    r.toLabNo = Text2->text();
    r.fromDate = zvDate1->value();
    r.toDate = zvDate2->value();
    if (!ClearTransactions(r, [this](const QString& s) { showStatus(s); })) return;
    if (r.mode != ClearRange::Everything) showStatus(QStringLiteral("data Cleared"));
    ui::msgBox(QStringLiteral("DONE"));
    accept();
}

}  // namespace dbtools
