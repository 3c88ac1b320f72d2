#include "frmlabcounter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CounterValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace booking {

frmlabcounter::frmlabcounter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmlabcounter"));
    setWindowTitle(QStringLiteral("Reset Lab Counter"));
    auto* outer = new QVBoxLayout(this);
    auto* Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* title = new QHBoxLayout(Picture1);
    auto* heading = new QLabel(QStringLiteral("CHANGE LAB COUNTERS"), Picture1);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    title->addWidget(heading);
    outer->addWidget(Picture1);
    auto* Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* gridBox = new QVBoxLayout(Picture2);
    fg1 = new ui::Grid(Picture2);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(320, 200);
    // The columns are laid out from the grid's width before the screen is shown.
    fg1->resize(fg1->minimumSize());
    gridBox->addWidget(fg1);
    outer->addWidget(Picture2);
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto* change = new QHBoxLayout(Picture3);
    lbldcode = new QLabel(Picture3);
    lbldcode->setObjectName(QStringLiteral("lbldcode"));
    txtnewcouter = new QLineEdit(Picture3);
    txtnewcouter->setObjectName(QStringLiteral("txtnewcouter"));
    txtnewcouter->setMaxLength(kCounterWidth);
    cmdok = new QPushButton(QStringLiteral("OK"), Picture3);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("Cancel"), Picture3);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    for (QPushButton* b : {cmdok, cmdcancel}) b->setAutoDefault(false);
    change->addWidget(lbldcode);
    change->addWidget(txtnewcouter);
    change->addWidget(cmdok);
    change->addWidget(cmdcancel);
    Picture3->hide();
    outer->addWidget(Picture3);
    cmdexit = new QPushButton(QStringLiteral("Exit"), this);
    cmdexit->setObjectName(QStringLiteral("cmdexit"));
    cmdexit->setAutoDefault(false);
    outer->addWidget(cmdexit, 0, Qt::AlignRight);

    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int, int) { fg1_DblClick(); });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, &frmlabcounter::cmdok_Click);
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, &frmlabcounter::cmdcancel_Click);
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { accept(); });
    Form_Load();
}

void frmlabcounter::gridload() {
    fg1->clearCells();
    fg1->setCols(2);
    fg1->setFixedCols(0);
    fg1->setRows(2);
    fg1->setTextMatrix(0, 0, QStringLiteral("Department"));
    fg1->setTextMatrix(0, 1, QStringLiteral("Counter Value"));
    const double half = fg1->width() * 15.0 / 2 - 100;
    fg1->setColWidth(0, half);
    fg1->setColWidth(1, half);
}

void frmlabcounter::Form_Load() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select dcode, cval from Corvantis_labcounter"));
    fg1->setCols(2);
    fg1->setFixedCols(0);
    fg1->setRows(1);
    if (rs.recordCount() > 0) gridload();
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        if (fg1->rows() == r) fg1->setRows(r + 1);
        fg1->setTextMatrix(r, 0, core::ToStr(rs.value(0)));
        fg1->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
    }
}

void frmlabcounter::fg1_DblClick() {
    changing_ = fg1->row();
    Picture3->show();
    cmdexit->hide();
    lbldcode->setText(fg1->textMatrix(changing_, 0));
    core::TrySetFocus(txtnewcouter);
}

void frmlabcounter::cmdok_Click() {
    const QString value = txtnewcouter->text();
    if (value.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Some Changed Nos"), ui::OkOnly + ui::Exclamation);
        core::TrySetFocus(txtnewcouter);
        return;
    }
    if (ui::msgBox(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) == ui::No) {
        txtnewcouter->clear();
        return;
    }
    // A warning only: the laboratory may mean to number over a gap it knows of.
    if (LabNumberIssued(value.trimmed())) ui::msgBox(QStringLiteral("This No already Generated"));
    StoreDepartmentCounterValue(lbldcode->text(), value);
    fg1->setTextMatrix(changing_, 1, value.trimmed());
    Picture3->hide();
    txtnewcouter->clear();
    lbldcode->clear();
    cmdexit->show();
    core::TrySetFocus(fg1);
}

void frmlabcounter::cmdcancel_Click() {
    Picture3->hide();
    cmdexit->show();
}

}  // namespace booking
