/*
 * Turns the group totals of a report into chart items and draws them as bars or a pie. The
 * constructor builds the controls, lists each distinct column of the data and draws the first
 * chart; Refresh draws it again from the current choices. Both go through refreshdata, which has
 * GraphItems rank, cut and scale the totals, keeps the result in items_ and replaces the chart in
 * the view. The data itself is not altered, so each refresh starts again from the full totals.
 */
#include "frmQorShowGraph.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPushButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/core/Conversions.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace printing {

// With n 2, the totals 500, 300, 200 and 100 give 500, 300 and Others 300. `data` is left as it
// is: the sort and the cut work on pointers into it, and the scaling on the copied values.
std::vector<clsdpt> GraphItems(const std::vector<clsQorGraphData>& data, const QString& column,
                               int n, bool* thousands) {
    std::vector<const clsQorGraphData*> rows;
    const QString wanted = column.trimmed().toUpper();
    for (const clsQorGraphData& d : data)
        if (d.columnname.trimmed().toUpper() == wanted) rows.push_back(&d);
    // The stable sort keeps equal totals in the order of the data, so a tie at the cut is settled
    // the same way on every refresh.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const clsQorGraphData* a, const clsQorGraphData* b) { return a->colval > b->colval; });
    std::vector<clsdpt> items;
    double others = 0;
    int i = 0;
    for (const clsQorGraphData* d : rows) {
        // i is raised before the test, so the first row is number 1; with n 0 or below no row
        // passes.
        if (++i <= n)
            items.push_back({d->grpname.trimmed(), d->colval});
        else
            others += d->colval;
    }
    // Refunds and credit balances are totals too: Others shows whatever is left.
    if (others != 0) items.push_back({QStringLiteral("Others"), others});
    // Tested after Others is added, because the sum can reach the limit when no single total does:
    // 600,000 and 600,000 left over make 1,200,000. One large value scales all items, since they
    // share one axis: 2,500,000 and 4,000 become 2500 and 4.
    bool scale = false;
    for (const clsdpt& it : items) scale = scale || std::abs(it.qty) >= 1000000;
    if (scale)
        for (clsdpt& it : items) it.qty /= 1000;
    if (thousands) *thousands = scale;
    return items;
}

frmQorShowGraph::frmQorShowGraph(std::vector<clsQorGraphData> coldata, const QString& repohd,
                                 QWidget* parent)
    : QWidget(parent), coldata_(std::move(coldata)) {
    setObjectName(QStringLiteral("frmQorShowGraph"));
    // The window frees itself on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Reporting"));
    auto* grid = new QGridLayout(this);
    lblrepcaption_ = new QLabel(repohd, this);
    lblrepcaption_->setObjectName(QStringLiteral("lblrepcaption"));
    grid->addWidget(lblrepcaption_, 0, 0, 1, 8);
    grid->addWidget(new QLabel(QStringLiteral("Reporting on"), this), 1, 0);
    cmbColumns_ = new QComboBox(this);
    cmbColumns_->setObjectName(QStringLiteral("cmbColumns"));
    grid->addWidget(cmbColumns_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Show Top"), this), 1, 2);
    cmbNoofItems_ = new QComboBox(this);
    cmbNoofItems_->setObjectName(QStringLiteral("cmbNoofItems"));
    cmbNoofItems_->setEditable(true);
    cmbNoofItems_->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15")});
    grid->addWidget(cmbNoofItems_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Type"), this), 1, 4);
    cmbCharttype_ = new QComboBox(this);
    cmbCharttype_->setObjectName(QStringLiteral("cmbCharttype"));
    cmbCharttype_->addItems(
        {QStringLiteral("2D Bar"), QStringLiteral("3D Bar"), QStringLiteral("Pie Chart")});
    grid->addWidget(cmbCharttype_, 1, 5);
    cmdRefresh_ = new QPushButton(QStringLiteral("&Refresh"), this);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    grid->addWidget(cmdRefresh_, 1, 6);
    lblthousand_ = new QLabel(
        QStringLiteral("F\ni\ng\nu\nr\ne\ns\n\ni\nn\n\nT\nh\no\nu\ns\na\nn\nd\ns"), this);
    lblthousand_->setObjectName(QStringLiteral("lblthousand"));
    lblthousand_->hide();
    grid->addWidget(lblthousand_, 2, 0, Qt::AlignTop);
    ch1_ = new QChartView(this);
    ch1_->setObjectName(QStringLiteral("ch1"));
    ch1_->setRenderHint(QPainter::Antialiasing);
    grid->addWidget(ch1_, 2, 1, 1, 7);
    grid->setRowStretch(2, 1);

    // Compared trimmed and in upper case, as in GraphItems, so two spellings of a column make one
    // entry that gathers the rows of both.
    for (const clsQorGraphData& d : coldata_) {
        bool seen = false;
        for (int i = 0; i < cmbColumns_->count(); ++i)
            seen = seen ||
                   cmbColumns_->itemText(i).trimmed().toUpper() == d.columnname.trimmed().toUpper();
        if (!seen) cmbColumns_->addItem(d.columnname);
    }
    // The last column is preselected; without data the index is -1, which selects nothing.
    cmbColumns_->setCurrentIndex(cmbColumns_->count() - 1);
    ui::connectGuarded(cmdRefresh_, &QPushButton::clicked, this, [this] { refreshdata(false); });
    resize(900, 600);
    refreshdata(true);
}

void frmQorShowGraph::refreshdata(bool) {
    // The box is editable, so any text can arrive here. In the default rounding mode halves go to
    // the even number: 2.5 gives 2 and 3.5 gives 4.
    const int n = int(std::nearbyint(core::ToDbl(cmbNoofItems_->currentText())));
    bool thousands = false;
    items_ = GraphItems(coldata_, cmbColumns_->currentText(), n, &thousands);
    lblthousand_->setVisible(thousands);
    auto* chart = new QChart;
    chart->legend()->setVisible(cmbCharttype_->currentIndex() == 2);
    bool negative = false;
    for (const clsdpt& it : items_) negative = negative || it.qty < 0;
    // A local copy: falling back to bars leaves the combo box on its choice, so the message
    // returns on the next refresh if negative totals remain.
    int type = cmbCharttype_->currentIndex();
    if (type == 2 && negative) {
        // A pie cannot show a negative share.
        ui::msgBox(
            QStringLiteral("A pie chart cannot show negative totals: they are shown as bars"),
            ui::OkOnly);
        type = 0;
    }
    if (type == 2) {
        auto* pie = new QPieSeries;
        for (const clsdpt& it : items_) pie->append(it.dcode, it.qty);
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
    } else {
        auto* set = new QBarSet(cmbColumns_->currentText());
        QStringList categories;
        // Values and categories are filled in the same pass because the axis matches them by
        // position.
        for (const clsdpt& it : items_) {
            *set << it.qty;
            categories << it.dcode;
        }
        if (type == 1) {
            // Depth: each bar shaded from its face to a darker edge.
            QLinearGradient depth(0, 0, 1, 0);
            // Coordinates from 0 to 1 are relative to each bar, so the shading runs across its
            // width whatever its size.
            depth.setCoordinateMode(QGradient::ObjectBoundingMode);
            depth.setColorAt(0, QColor(90, 140, 220));
            depth.setColorAt(0.75, QColor(60, 100, 180));
            depth.setColorAt(1, QColor(25, 45, 90));
            set->setBrush(depth);
            set->setPen(QPen(QColor(25, 45, 90), 2));
        }
        auto* bars = new QBarSeries;
        bars->append(set);
        // The series and each axis must belong to the chart before attachAxis can join them.
        chart->addSeries(bars);
        auto* x = new QBarCategoryAxis;
        x->append(categories);
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        auto* y = new QValueAxis;
        chart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(y);
    }
    // setChart hands the previous chart back to the caller, so it is deleted here, after the view
    // has let go of it.
    QChart* old = ch1_->chart();
    ch1_->setChart(chart);
    if (old && old != chart) delete old;
}

}  // namespace printing
