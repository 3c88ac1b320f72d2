#include "frmQryAnalyse.h"

#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace dbtools {

namespace {

constexpr double kSlowSeconds = 2;

}  // namespace

QString QueryAnalysisColumn(const QString& databaseType) {
    return core::IsSqlServer(databaseType)
               ? QStringLiteral("Rtrim(Cast (qry as varchar(8000) ))  Qry")
               : QStringLiteral("qry");
}

frmQryAnalyse::frmQryAnalyse(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmQryAnalyse"));
    setWindowTitle(QStringLiteral("Analyse Query"));
    setWindowFlag(Qt::Window);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* label3 = new QLabel(QStringLiteral("Tunning Variable Used"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    fg2 = new ui::Grid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    fg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PrintFrame1 = new PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    // Its buttons are placed by hand: the layout keeps the whole frame.
    PrintFrame1->setMinimumSize(PrintFrame1->size());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fg1, 3);
    layout->addWidget(label3);
    layout->addWidget(fg2, 2);
    layout->addWidget(PrintFrame1);

    // Over the grids, shown on demand.
    frameDetailedQuery = new QFrame(this);
    frameDetailedQuery->setObjectName(QStringLiteral("frameDetailedQuery"));
    frameDetailedQuery->setFrameShape(QFrame::Box);
    frameDetailedQuery->setAutoFillBackground(true);
    auto* detail = new QVBoxLayout(frameDetailedQuery);
    detail->addWidget(new QLabel(QStringLiteral("Query"), frameDetailedQuery));
    txtQry = new QPlainTextEdit(frameDetailedQuery);
    txtQry->setObjectName(QStringLiteral("txtQry"));
    detail->addWidget(txtQry);
    auto* cmdHide = new QPushButton(QStringLiteral("Hide"), frameDetailedQuery);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    detail->addWidget(cmdHide, 0, Qt::AlignRight);
    frameDetailedQuery->resize(ui::twipsToPixels(9000), ui::twipsToPixels(4000));
    frameDetailedQuery->hide();
    connect(cmdHide, &QPushButton::clicked, frameDetailedQuery, &QWidget::hide);

    frameWidth = new QFrame(this);
    frameWidth->setObjectName(QStringLiteral("Frame1"));
    frameWidth->setFrameShape(QFrame::Box);
    frameWidth->setAutoFillBackground(true);
    auto* widths = new QVBoxLayout(frameWidth);
    widths->addWidget(new QLabel(QStringLiteral("Set width"), frameWidth));
    widths->addWidget(new QLabel(QStringLiteral("Description"), frameWidth));
    txtdesc = new QLineEdit(QStringLiteral("100"), frameWidth);
    txtdesc->setObjectName(QStringLiteral("txtdesc"));
    txtdesc->setValidator(new QIntValidator(0, 9999, txtdesc));
    widths->addWidget(txtdesc);
    auto* ok = new QPushButton(QStringLiteral("Ok"), frameWidth);
    ok->setObjectName(QStringLiteral("Command1"));
    widths->addWidget(ok);
    frameWidth->move(ui::twipsToPixels(3000), ui::twipsToPixels(1500));
    frameWidth->adjustSize();
    frameWidth->hide();
    connect(ok, &QPushButton::clicked, frameWidth, &QWidget::hide);

    resize(ui::twipsToPixels(15000), ui::twipsToPixels(9000));
    PrintFrame1->callform = this;
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int row, int col) { showDetail(row, col); });
    // The frame's exit ends the analysis: the recorded rows go with the view.
    ui::connectGuarded(PrintFrame1, &PrintFrame::funcExit, this, [this] {
        core::ExecuteSql(QStringLiteral("delete from qorQueryAnalyse"));
        close();
    });
    ui::guarded(this, [this] { load(); });
}

void frmQryAnalyse::setWidths(ui::Grid* grid) {
    if (grid->cols() < 5) return;
    const double width = grid->width() * 15.0;
    grid->setColWidth(0, 200);
    grid->setColWidth(1, width * 0.7 - 500);
    for (int c = 2; c <= 4; ++c) grid->setColWidth(c, width * 0.1);
}

void frmQryAnalyse::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The widths are shares of the grid, so they follow the window once it has its real size.
    setWidths(fg1);
    setWidths(fg2);
}

void frmQryAnalyse::fill(ui::Grid* grid, int kind, bool checkText) {
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select ") +
                                QueryAnalysisColumn(core::app().databaseType) +
                                QStringLiteral(",qrytime,qorQueryEndTime,qorQueryTimer from "
                                               "qorQueryAnalyse  where qorcmdtype=") +
                                QString::number(kind) + QStringLiteral(" order by qryid desc"));
    grid->setCols(5);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    grid->setRows(rs.recordCount() + 1);
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        const QString statement = core::ToStr(rs.value(0));
        grid->setTextMatrix(row, 1, statement);
        if (checkText &&
            grid->textMatrix(row, 1).trimmed().toUpper() != statement.trimmed().toUpper())
            ui::msgBox(QStringLiteral("Unable to set Text"));
        grid->setTextMatrix(row, 2, core::ToStr(rs.value(1)));
        grid->setTextMatrix(row, 3, core::ToStr(rs.value(2)));
        grid->setTextMatrix(row, 4, core::ToStr(rs.value(3)));
    }
    setWidths(grid);
}

void frmQryAnalyse::load() {
    fill(fg1, 0, true);
    fg1->setTextMatrix(0, 1, QStringLiteral("Query"));
    fg1->setTextMatrix(0, 2, QStringLiteral("Time"));
    fg1->setTextMatrix(0, 3, QStringLiteral("Start Time"));
    fg1->setTextMatrix(0, 4, QStringLiteral("Timer"));
    for (int row = 1; row < fg1->rows(); ++row) {
        const double seconds = core::ToDbl(base::Value(fg1->textMatrix(row, 2)));
        fg1->setTextMatrix(row, 2, core::FormatAmount(base::Value(seconds), core::DecimalForm));
        if (seconds > kSlowSeconds)
            for (int c = 0; c <= 1; ++c) fg1->setCellForeColor(row, c, QColor(255, 0, 0));
    }
    fill(fg2, 1, false);
    fg2->setTextMatrix(0, 1, QStringLiteral("Tunning Variable"));
    fg2->setTextMatrix(0, 2, QString());
    fg2->setTextMatrix(0, 3, QStringLiteral("End Time"));
    fg2->setTextMatrix(0, 4, QStringLiteral("Timer"));
}

void frmQryAnalyse::showDetail(int row, int col) {
    frameDetailedQuery->move(ui::twipsToPixels(1000), ui::twipsToPixels(1000));
    txtQry->setPlainText(fg1->textMatrix(row, col));
    frameDetailedQuery->show();
    frameDetailedQuery->raise();
}

void frmQryAnalyse::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        frameWidth->setVisible(!frameWidth->isVisible());
        if (frameWidth->isVisible()) frameWidth->raise();
        return event->accept();
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void frmQryAnalyse::printReport(int outputKind) {
    ui::guarded(this, [&] { printDetail(outputKind); });
}

void frmQryAnalyse::printDetail(int outputKind) {
    std::vector<db::Field> fields = {
        {QStringLiteral("sno"), db::ado::Integer, 4, {}},
        {QStringLiteral("Desc"), db::ado::LongVarChar, 8000, {}},
        {QStringLiteral("Time"), db::ado::VarChar, 40, {}},
        {QStringLiteral("typofComm"), db::ado::VarChar, 20, {}},
        {QStringLiteral("EndTime"), db::ado::VarChar, 30, {}},
        {QStringLiteral("Timer"), db::ado::Double, 8, {}},
    };
    std::vector<base::Value> cells;
    auto add = [&](ui::Grid* grid, int offset, const QString& kind) {
        for (int row = 1; row < grid->rows(); ++row) {
            cells.push_back(base::Value(double(row + offset)));
            cells.push_back(base::Value(grid->textMatrix(row, 1)));
            cells.push_back(base::Value(grid->textMatrix(row, 2)));
            cells.push_back(base::Value(kind));
            cells.push_back(base::Value(grid->textMatrix(row, 3).left(30)));
            cells.push_back(base::Value(core::ToDbl(base::Value(grid->textMatrix(row, 4)))));
        }
    };
    add(fg1, 0, QStringLiteral("Query"));
    add(fg2, 1500, QStringLiteral("Tunning"));
    db::Recordset rs(fields, cells);
    rs.sort(QStringLiteral("typofComm,sno"));
    rs.moveFirst();
    printing::ReportColumns columns;
    printing::ColumnOptions options;
    options.group = QStringLiteral("typofcomm");
    options.showzero = true;
    options.showdecimal = true;
    printing::AddReportColumn(columns, QStringLiteral("SNo"), QStringLiteral("(SNO)"),
                              base::Value(5.0), options);
    printing::AddReportColumn(columns, QStringLiteral("Description"), QStringLiteral("desc"),
                              base::Value(core::ToDbl(base::Value(txtdesc->text()))), options);
    printing::AddReportColumn(columns, QStringLiteral("Time"), QStringLiteral("time"),
                              base::Value(5.0), options);
    printing::AddReportColumn(columns, QStringLiteral("End Time"), QStringLiteral("endtime"),
                              base::Value(5.0), options);
    printing::AddReportColumn(columns, QStringLiteral("Timer"), QStringLiteral("Timer"),
                              base::Value(6.0), options);
    printing::ReportJob job;
    job.rs = &rs;
    job.titles[0] = QStringLiteral("Working Detail");
    job.WRAPREPORT = true;
    job.CLOSERS = true;
    job.showgt = true;
    job.chagePrinterOrientation = -1;
    job.firstPageNo = 1;
    printing::RunTabularReport(outputKind, columns, job);
}

}  // namespace dbtools
