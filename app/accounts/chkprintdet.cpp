#include "chkprintdet.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace accounts {

namespace {
const QString kPickerFormat = QStringLiteral("dd/MM/yyyy H:mm");
}

chkprintdet::chkprintdet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("chkprintdet"));
    // No caption: a blank one, since an empty title shows the program's name.
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(5400));

    framebillhead = ui::placeInTwips<QGroupBox>(this, "framebillhead", 120, 60, 6360, 5220);
    framebillhead->setTitle(QStringLiteral("Bill Headings"));
    fg1 = ui::placeInTwips<ui::Grid>(framebillhead, "fg1", 120, 300, 6120, 4200);
    txthead = new QLineEdit(fg1->viewport());
    txthead->setObjectName(QStringLiteral("txthead"));
    txthead->hide();
    Command1 = ui::placeInTwips<QPushButton>(framebillhead, "Command1", 120, 4620, 2100, 435);
    Command1->setText(QStringLiteral("Load Master Heading"));
    cmdsave = ui::placeInTwips<QPushButton>(framebillhead, "cmdsave", 3900, 4620, 1080, 435);
    cmdsave->setText(QStringLiteral("Save"));
    cmdcancel = ui::placeInTwips<QPushButton>(framebillhead, "cmdcancel", 5100, 4620, 1080, 435);
    cmdcancel->setText(QStringLiteral("Cancel"));

    FrameTimings = ui::placeInTwips<QGroupBox>(this, "FrameTimings", 120, 60, 6360, 2520);
    Label4 = ui::placeInTwips<QLabel>(FrameTimings, "Label4", 240, 300, 5880, 315);
    Label4->setText(QStringLiteral("Timing Detail For "));
    Label2 = ui::placeInTwips<QLabel>(FrameTimings, "Label2", 240, 840, 2160, 315);
    Label2->setText(QStringLiteral("Service Start Time "));
    dtfrom = ui::placeInTwips<QDateTimeEdit>(FrameTimings, "dtfrom", 2520, 780, 2400, 375);
    Label3 = ui::placeInTwips<QLabel>(FrameTimings, "Label3", 240, 1380, 2160, 315);
    Label3->setText(QStringLiteral("Service End Time "));
    dtto = ui::placeInTwips<QDateTimeEdit>(FrameTimings, "dtto", 2520, 1320, 2400, 375);
    for (QDateTimeEdit* d : {dtfrom, dtto}) d->setDisplayFormat(kPickerFormat);
    btnOk = ui::placeInTwips<QPushButton>(FrameTimings, "btnOk", 5040, 1860, 1080, 435);
    btnOk->setText(QStringLiteral("Ok"));
    for (QPushButton* b : {Command1, cmdsave, cmdcancel, btnOk}) b->setAutoDefault(false);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        QWidget* focus = focusWidget();
        if (key == ui::vbKey::Return && txthead->isVisible() && focus == txthead) {
            key = 0;
            fg1gotfocus(true);
        } else if (key == ui::vbKey::Escape && txthead->isVisible() && focus == txthead) {
            key = 0;
            editRow_ = -1;
            fg1->cancelEditor(txthead);
        } else if (focus == fg1 && key == ui::vbKey::F1 + 5) {
            key = 0;
            for (int c = 0; c < fg1->cols(); ++c) fg1->setTextMatrix(fg1->row(), c, QString());
        } else if (focus == fg1 && key == ui::vbKey::Return) {
            // Enter on a heading opens it with its text, as a double-click does.
            key = 0;
            editgrid(ui::vbKey::Return);
        }
    });
    fg1->installEventFilter(this);
    connect(fg1, &ui::Grid::keyAscii, this, [this](int ascii) { editgrid(ascii); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { editgrid(ui::vbKey::Return); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { fg1gotfocus(); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &chkprintdet::LoadCombo);
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, &chkprintdet::saveBillHEadings);
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, &chkprintdet::unload);
    ui::connectGuarded(btnOk, &QPushButton::clicked, this, [this] {
        // Through the minute: the seconds the picker holds are dropped.
        auto toMinute = [](const QDateTime& t) {
            return base::DateTime::fromParts(t.date().year(), t.date().month(), t.date().day(),
                                             t.time().hour(), t.time().minute());
        };
        fromdate = toMinute(dtfrom->dateTime());
        todate = toMinute(dtto->dateTime());
        hide();
    });
}

int chkprintdet::exec() {
    Form_Load();
    return QDialog::exec();
}

void chkprintdet::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    framebillhead->hide();
    FrameTimings->hide();
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setCols(2);
    fg1->setRows(2);
    fg1->setTextMatrix(0, 0, QStringLiteral("Sno"));
    fg1->setTextMatrix(0, 1, QStringLiteral("Head"));
    fg1->setColWidth(0, 600);
    fg1->setColWidth(1, ui::pixelsToTwips(fg1->width()) - 1200);
    fg1->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    if (isFromAddBillItem) {
        FrameTimings->show();
        setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(2700));
        Label4->setText(Label4->text() + QStringLiteral(" ") + ServCode);
        const QDateTime now = core::ServerNow().toQDateTime();
        dtfrom->setDateTime(now);
        dtto->setDateTime(now);
    } else if (isfromBillHEadings) {
        framebillhead->show();
        loadHeadingsinBill();
    }
}

void chkprintdet::growWhenLast(int row) {
    if (row >= fg1->rows() - 1) fg1->setRows(row + 2);
}

void chkprintdet::loadHeadingsinBill() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("Select * from QV_PATNO_BILLHEAD where patno = ? order by sno"), {patno});
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        growWhenLast(r);
        fg1->setTextMatrix(r, 0, base::numberText(core::ToDbl(rs.value(QStringLiteral("sno")))));
        fg1->setTextMatrix(r, 1, core::ToStr(rs.value(QStringLiteral("Name"))));
    }
}

void chkprintdet::LoadCombo() {
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("Select * from HEADMAST ORDER BY SRNO,CODE"));
    // The master headings over the first rows; the grid grows only as far as they
    // need, so pressing again adds no rows.
    int i = 1;
    for (; !rs.eof(); rs.moveNext(), ++i) {
        growWhenLast(i);
        fg1->setTextMatrix(i, 0, QString::number(i));
        fg1->setTextMatrix(i, 1, core::ToStr(rs.value(QStringLiteral("Name"))));
    }
}

void chkprintdet::editgrid(int KeyAscii) {
    if (fg1->row() < 1 || fg1->col() < 0) return;
    if (KeyAscii == ui::vbKey::Escape) return;
    editRow_ = fg1->row();
    editCol_ = fg1->col();
    core::BeginGridCellEdit(fg1, txthead, KeyAscii);
}

void chkprintdet::fg1gotfocus(bool moveOn) {
    if (editRow_ < 0 || !txthead->isVisible()) return;
    const int row = editRow_, col = editCol_;
    editRow_ = -1;
    txthead->hide();
    fg1->setTextMatrix(row, col, txthead->text());
    growWhenLast(row);
    fg1->setFocus();
    if (!moveOn) return;
    if (col != 0)
        fg1->setCurrent(row + 1, 0);
    else
        fg1->setCurrent(row, 1);
}

bool chkprintdet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::FocusIn) fg1gotfocus();
    return QDialog::eventFilter(watched, event);
}

void chkprintdet::saveBillHEadings() {
    fg1gotfocus();
    db::Connection& c = core::SharedConnection();
    // The patient's headings are replaced whole or not at all.
    core::InTransaction(c, [&] {
        c.execute(QStringLiteral("DELETE FROM QV_PATNO_BILLHEAD WHERE PATNO = ?"), {patno});
        for (int r = 1; r < fg1->rows(); ++r) {
            const QString name = fg1->textMatrix(r, 1);
            if (name.trimmed().isEmpty()) continue;
            core::ColumnValues cols;
            core::AddColumnValue(cols, QStringLiteral("Patno"), patno);
            core::AddColumnValue(cols, QStringLiteral("Name"), name);
            core::AddColumnValue(cols, QStringLiteral("sno"), core::ToDbl(fg1->textMatrix(r, 0)));
            core::SaveRecord(QStringLiteral("QV_PATNO_BILLHEAD"), QStringLiteral("I"), cols, {},
                             &c);
        }
    });
    unload();
}

void chkprintdet::unload() {
    done(QDialog::Rejected);
    deleteLater();
}

}  // namespace accounts
