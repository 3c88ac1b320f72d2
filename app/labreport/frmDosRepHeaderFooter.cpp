/*
 * Builds a two-tab dialog that edits Dosformat on the receipt tab and LabSlipDosformat on the lab
 * slip tab. The constructor creates the widgets, connects the buttons and then calls load, so the
 * boxes are filled before the dialog appears. Each save gathers its tab's boxes into pairs of
 * column name and value and passes them to WriteEveryRowOrInsert. Column names are a fixed stem
 * plus a number from 1 to 5, so load and the saves have to agree on the stems. Back closes the
 * dialog without writing.
 */
#include "frmDosRepHeaderFooter.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ReportLayoutRows.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace labreport {

namespace {

// Five lines in the fixed-pitch face, so a line shows as the text printer prints it.
QGroupBox* lineGroup(QWidget* parent, const QString& caption, const char* prefix,
                     std::array<QLineEdit*, 5>& boxes) {
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    QFont fixed(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint lets Qt pick another typewriter face, so the
    // columns still line up.
    fixed.setStyleHint(QFont::TypeWriter);
    for (int i = 0; i < 5; ++i) {
        boxes[size_t(i)] = new QLineEdit(group);
        // The array counts from 0 and the object names from 1: with the prefix txtRHD, boxes[0] is
        // named txtRHD1 and boxes[4] txtRHD5.
        boxes[size_t(i)]->setObjectName(
            QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1));
        boxes[size_t(i)]->setFont(fixed);
        layout->addWidget(boxes[size_t(i)]);
    }
    return group;
}

// Makes a small "?" button that shows the text in a message box when clicked. The lambda keeps its
// own copy of the text, and parent is the context object, so the connection ends when the page is
// destroyed.
QPushButton* hint(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(QStringLiteral("?"), parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setMaximumWidth(24);
    QObject::connect(b, &QPushButton::clicked, parent, [text] { ui::msgBox(text, ui::OkOnly); });
    return b;
}

// Turns a stored number into text with up to 15 significant digits and no padding zeros: 0.5 shows
// as "0.5" and 2 as "2".
QString numberText(const base::Value& v) {
    return QString::number(core::ToDbl(v), 'g', 15);
}

}  // namespace

frmDosRepHeaderFooter::frmDosRepHeaderFooter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDosRepHeaderFooter"));
    setWindowTitle(QStringLiteral("Dos Header Footer  Setting"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // The page starts without a parent; addTab below hands it to the tab widget, which then owns
    // it and the widgets created on it.
    auto* receipt = new QWidget;
    txtPageLen = testlib::NewNumberBox(receipt, "txtPageLen", 3, QString());
    txttop = testlib::NewNumberBox(receipt, "txttop", 3, QString());
    txtleft = testlib::NewNumberBox(receipt, "txtleft", 3, QString());
    auto* numbers = new QGridLayout;
    int row = 0;
    // The list copies the three box pointers, so the boxes have to be created before this loop.
    for (auto [caption, box] :
         {std::pair{"Page Length ", txtPageLen}, std::pair{"Top Margin", txttop},
          std::pair{"Left Margin", txtleft}}) {
        numbers->addWidget(new QLabel(QString::fromLatin1(caption), receipt), row, 0);
        numbers->addWidget(box, row, 1);
        numbers->addWidget(new QLabel(QStringLiteral("(inches)"), receipt), row, 2);
        ++row;
    }
    chkpageBreak = new QCheckBox(QStringLiteral("Disable Page Break after Report"), receipt);
    chkpageBreak->setObjectName(QStringLiteral("chkpageBreak"));
    chkdisablelen = new QCheckBox(QStringLiteral("Disable Page Length"), receipt);
    chkdisablelen->setObjectName(QStringLiteral("chkdisablelen"));
    auto* breakRow = new QHBoxLayout;
    breakRow->addWidget(chkpageBreak);
    breakRow->addWidget(
        hint(receipt, "Label11",
             QStringLiteral("Printers which accept continuous stationary might not "
                            "require the Page Breaks of fixed lengths, In that case "
                            "you should choose this option")));
    breakRow->addStretch();
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(chkdisablelen);
    lengthRow->addWidget(
        hint(receipt, "Label12",
             QStringLiteral("Printers which accept continuous stationary might not "
                            "require the fixed page length, In that case you "
                            "should choose this option")));
    lengthRow->addStretch();
    cmdSave1 = testlib::NewButton(receipt, "cmdSave1", QStringLiteral("Save"));
    auto* receiptLayout = new QVBoxLayout(receipt);
    receiptLayout->addLayout(numbers);
    // Besides making the group box, each lineGroup call fills the member array that load and
    // saveReceipt index later, so it has to run before load.
    receiptLayout->addWidget(lineGroup(receipt, QStringLiteral("Header"), "txtRHD", txtRHD));
    receiptLayout->addWidget(lineGroup(receipt, QStringLiteral("Footer"), "txtRFT", txtRFT));
    receiptLayout->addLayout(breakRow);
    receiptLayout->addLayout(lengthRow);
    receiptLayout->addWidget(cmdSave1, 0, Qt::AlignRight);
    SSTab1->addTab(receipt, QStringLiteral("Receipt"));

    auto* slip = new QWidget;
    cmdSave2 = testlib::NewButton(slip, "cmdSave2", QStringLiteral("Save"));
    auto* slipLayout = new QVBoxLayout(slip);
    // These two calls fill txtLHD and txtLFT in the same way, for load and saveLabSlip.
    slipLayout->addWidget(lineGroup(slip, QStringLiteral("Header"), "txtLHD", txtLHD));
    slipLayout->addWidget(lineGroup(slip, QStringLiteral("Footer"), "txtLFT", txtLFT));
    slipLayout->addStretch();
    slipLayout->addWidget(cmdSave2, 0, Qt::AlignRight);
    SSTab1->addTab(slip, QStringLiteral("Lab Slip"));

    cmdBack = testlib::NewButton(this, "cmdBack", QStringLiteral("Back"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addWidget(cmdBack, 0, Qt::AlignRight);

    ui::connectGuarded(cmdSave1, &QPushButton::clicked, this, [this] { saveReceipt(); });
    ui::connectGuarded(cmdSave2, &QPushButton::clicked, this, [this] { saveLabSlip(); });
    connect(cmdBack, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because load writes into the boxes of both tabs and sets the focus; by now all of
    // those widgets exist.
    ui::guarded(this, [this] { load(); });
}

// Reads the first row of each table into its tab. A table without a row leaves the boxes of its
// tab as they were.
void frmDosRepHeaderFooter::load() {
    db::Connection& conn = core::SharedConnection();
    db::Recordset rs = conn.query(QStringLiteral("select * from Dosformat"));
    if (!rs.eof()) {
        for (int i = 0; i < 5; ++i) {
            // i = 0 reads RctHd1 and Rctft1, i = 4 reads RctHd5 and Rctft5, matching the names
            // saveReceipt writes.
            txtRHD[size_t(i)]->setText(core::ToStr(rs.value(QStringLiteral("RctHd%1").arg(i + 1))));
            txtRFT[size_t(i)]->setText(core::ToStr(rs.value(QStringLiteral("Rctft%1").arg(i + 1))));
        }
        txtleft->setText(numberText(rs.value(QStringLiteral("lmargin"))));
        txttop->setText(numberText(rs.value(QStringLiteral("tmargin"))));
        txtPageLen->setText(numberText(rs.value(QStringLiteral("pglen"))));
        // Only a stored 1 ticks the box. Any other number loads as unticked, and the next save
        // then writes it back as 0.
        chkpageBreak->setChecked(core::ToDbl(rs.value(QStringLiteral("chkpagebrk"))) == 1);
        chkdisablelen->setChecked(core::ToDbl(rs.value(QStringLiteral("chkpagelen"))) == 1);
    }
    db::Recordset slip = conn.query(QStringLiteral("select * from LabSlipDosformat"));
    if (!slip.eof())
        for (int i = 0; i < 5; ++i) {
            txtLHD[size_t(i)]->setText(
                core::ToStr(slip.value(QStringLiteral("LSHd%1").arg(i + 1))));
            txtLFT[size_t(i)]->setText(
                core::ToStr(slip.value(QStringLiteral("LSFt%1").arg(i + 1))));
        }
    // The receipt tab is selected first, so the box that takes the focus is on the visible page.
    SSTab1->setCurrentIndex(0);
    txtRHD[0]->setFocus();
}

// Gathers all fifteen columns, changed or not, so the stored values match the tab as it stands. An
// exception from the write skips the success message.
void frmDosRepHeaderFooter::saveReceipt() {
    core::RowValues values;
    for (int i = 0; i < 5; ++i)
        values.push_back(
            {QStringLiteral("RctHd%1").arg(i + 1), base::Value(txtRHD[size_t(i)]->text())});
    for (int i = 0; i < 5; ++i)
        values.push_back(
            {QStringLiteral("Rctft%1").arg(i + 1), base::Value(txtRFT[size_t(i)]->text())});
    // The box holds text, so it goes through ToDbl and the column receives a number; numberText
    // does the reverse in load.
    values.push_back(
        {QStringLiteral("lmargin"), base::Value(core::ToDbl(base::Value(txtleft->text())))});
    values.push_back(
        {QStringLiteral("tmargin"), base::Value(core::ToDbl(base::Value(txttop->text())))});
    values.push_back(
        {QStringLiteral("pglen"), base::Value(core::ToDbl(base::Value(txtPageLen->text())))});
    // The two switches are stored as 1 or 0, and 1 is the value load tests for.
    values.push_back(
        {QStringLiteral("chkpagebrk"), base::Value(chkpageBreak->isChecked() ? 1 : 0)});
    values.push_back(
        {QStringLiteral("chkpagelen"), base::Value(chkdisablelen->isChecked() ? 1 : 0)});
    WriteEveryRowOrInsert(QStringLiteral("Dosformat"), values);
    ui::msgBox(QStringLiteral("Data Saved Successfully"), ui::Information);
}

// Does the same for the ten lab slip lines, under the stems LSHd and LSFt that load reads. Margins
// and switches belong to the receipt tab alone.
void frmDosRepHeaderFooter::saveLabSlip() {
    core::RowValues values;
    for (int i = 0; i < 5; ++i)
        values.push_back(
            {QStringLiteral("LSHd%1").arg(i + 1), base::Value(txtLHD[size_t(i)]->text())});
    for (int i = 0; i < 5; ++i)
        values.push_back(
            {QStringLiteral("LSFt%1").arg(i + 1), base::Value(txtLFT[size_t(i)]->text())});
    WriteEveryRowOrInsert(QStringLiteral("LabSlipDosformat"), values);
    ui::msgBox(QStringLiteral("Data Saved Successfully"), ui::Information);
}

// The dialog lives on the stack and exec returns only when it is closed, so each opening builds a
// new window and reads both tables again.
void OpenDosHeaderFooter(QWidget* parent) {
    frmDosRepHeaderFooter window(parent);
    window.exec();
}

}  // namespace labreport
