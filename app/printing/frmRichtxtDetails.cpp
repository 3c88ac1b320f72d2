// The editor's details: the list of ready-made texts copied into the edited
// one, and the update of the test's detail in the test library.
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "TestDetailRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/core/frmDetailError.h"
#include "app/masters/MasterServices.h"
#include "frmRichtxt.h"
#include "platform/base/Error.h"
#include "platform/db/Connection.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace printing {

namespace {

// The rights area of the test library and its modify operation, as the shell
// numbers them.
constexpr int kTestLibraryArea = 2;
constexpr int kModifyOperation = 2;

bool mayModifyTestLibrary() {
    const auto& allowed = masters::masterServices().isActionAllowed;
    return !allowed || allowed(kTestLibraryArea, kModifyOperation);
}

}  // namespace

void frmRichtxt::buildDetailsFrame() {
    Frame4 = ui::placeInTwips<QGroupBox>(this, "Frame4", 120, 5520, 10200, 1935);
    Frame4->setTitle(QStringLiteral("Details"));
    fg1 = ui::placeInTwips<ui::Grid>(Frame4, "fg1", 120, 240, 3135, 1575);
    // No header row and no fixed column: every row is a detail or the empty one.
    fg1->setFixedRows(0);
    fg1->setFixedCols(0);
    fg1->setCols(2);
    fg1->setRows(1);
    fg1->setColWidth(0, 2600);
    fg1->setColWidth(1, 0);
    Detailtxt = ui::placeInTwips<rtf::RichTextBox>(Frame4, "Detailtxt", 3360, 240, 6735, 1095);
    Detailtxt->setReadOnly(true);
    QFont previewFont(QStringLiteral("Arial"));
    previewFont.setPointSizeF(9.75);
    previewFont.setBold(false);
    Detailtxt->setFont(previewFont);
    // Part of the frame's design that no command uses.
    cmbdetail = ui::placeInTwips<QComboBox>(Frame4, "cmbdetail", 3360, 1440, 2415, 360);
    cmbdetail->hide();
    Cmdcopydetail = ui::placeInTwips<QPushButton>(Frame4, "Cmdcopydetail", 7560, 1440, 2415, 360);
    Cmdcopydetail->setText(QStringLiteral("Copy To Main Remark"));
    Cmdcopydetail->setAutoDefault(false);
    connect(Cmdcopydetail, &QPushButton::clicked, this, [this] { Cmdcopydetail_Click(); });
    // The preview follows the current row on a click, a cell change or a key.
    connect(fg1, &QTableWidget::cellClicked, this, [this] { ShowDetailPreview(); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { ShowDetailPreview(); });
    connect(fg1, &ui::Grid::keyAscii, this, [this] { ShowDetailPreview(); });
    Frame4->hide();
}

void frmRichtxt::FillDetailGrid() {
    std::array<QString, 10> names;
    const db::ConnectionPtr& conn = core::app().sharedConnection;
    // Without a database (a program not connected yet) the details are numbered.
    if (!TESTCODE.trimmed().isEmpty() && conn && conn->isOpen()) {
        db::Recordset rs =
            conn->query(QStringLiteral("select * from testlib where code = ?"), {TESTCODE});
        storedDetails_.fill(QString());
        if (!rs.eof())
            for (int i = 0; i < 10; ++i) {
                names[size_t(i)] = core::ToStr(rs.value(QStringLiteral("name%1").arg(i + 1)));
                // The details as stored now: an update refuses to write over another
                // desk's change of one since.
                storedDetails_[size_t(i)] =
                    core::ToStr(rs.value(QStringLiteral("INT%1").arg(i + 1)));
            }
    }
    for (int i = 1; i <= 12; ++i) {
        const QString& text = det[size_t(i - 1)];
        if (TrimSpaces(PlainTextOf(text)).isEmpty()) continue;
        fg1->setRows(fg1->rows() + 1);
        const int row = fg1->row();
        fg1->setColAlignment(0, Qt::AlignLeft | Qt::AlignTop);
        // A caption as the library holds it, blanks and all; a blank one gives
        // the detail's number.
        const QString name = i <= 10 ? names[size_t(i - 1)] : QString();
        fg1->setTextMatrix(row, 0, name.trimmed().isEmpty() ? QString::number(i) : name);
        fg1->setTextMatrix(row, 1, text);
        fg1->setRowData(row, i);
        if (i < 12) fg1->setRow(row + 1);
    }
}

void frmRichtxt::ShowDetailPreview() {
    Detailtxt->setText(QString());
    const int row = fg1->row();
    if (row >= 0 && row < fg1->rows()) Detailtxt->setSelRTF(fg1->textMatrix(row, 1));
    showUpdateButton();
}

void frmRichtxt::Cmdcopydetail_Click() {
    const int row = fg1->row();
    if (row < 0 || row >= fg1->rows() - 1) return;  // the empty row copies nothing
    rtb1->setSelRTF(fg1->textMatrix(row, 1));
    rtb1->setFocus();
}

int frmRichtxt::updateViewNumber() const {
    if (viewno >= 1 && viewno <= 10) return viewno;
    const int row = fg1->row();
    if (!Frame4->isVisibleTo(this) || row < 0 || row >= fg1->rows() - 1) return 0;
    const qint64 number = fg1->rowData(row);
    return number >= 1 && number <= 10 ? int(number) : 0;
}

void frmRichtxt::showUpdateButton() {
    Frame8->setVisible(updateFrameWanted_);
    // The button replaces a detail of the library: it shows only when there is
    // one to replace and the user may change the library.
    const bool button = updateFrameWanted_ && updateViewNumber() > 0 && mayModifyTestLibrary();
    cmdupdate->setVisible(button);
}

void frmRichtxt::cmdupdate_Click() {
    const int number = updateViewNumber();
    if (number < 1 || !mayModifyTestLibrary()) return;
    try {
        db::Connection* conn = core::app().sharedConnection.get();
        if (!conn) throw base::Error(3704, QStringLiteral("There is no open database connection."));
        db::Recordset rs =
            conn->query(QStringLiteral("select name from testlib where code = ?"), {TESTCODE});
        const QString name = rs.eof() ? TESTCODE : core::ToStr(rs.value(0));
        const QString question =
            QStringLiteral("Are you sure You want to update Test Library for ") + name +
            QStringLiteral(" and view ") + QString::number(number);
        if (ui::msgBox(question, ui::YesNo + ui::DefaultButton2) != ui::Yes) return;
        ReplaceTestDetail(TESTCODE, number, storedDetails_[size_t(number - 1)], rtb1->TextRTF(),
                          conn);
        storedDetails_[size_t(number - 1)] = rtb1->TextRTF();
    } catch (const base::Error& e) {
        if (core::ShownAsMasterRefusal(e, QStringLiteral("frmRichtxt update"))) return;
        ui::msgBox(e.description() + QString::number(e.number()));
        core::ShowErrorDetails(e.description(), QString(), this);
    }
}

}  // namespace printing
