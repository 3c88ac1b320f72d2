#pragma once
#include <QWidget>
#include <vector>

#include "GridReport.h"

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;

namespace printing {

// One chart item: its label and value.
struct clsdpt {
    QString dcode;
    double qty = 0;
};

// The items of a column: the n largest group totals in descending order, the rest
// summed into "Others" (added when not 0); with n 0 every total goes to Others.
// `thousands` tells whether the values were divided by 1000 (one of them reached
// 1,000,000 in absolute value).
std::vector<clsdpt> GraphItems(const std::vector<clsQorGraphData>& data, const QString& column,
                               int n, bool* thousands);

// "Reporting": a column of a grouped report as 2D bars, bars drawn with depth (the
// "3D Bar" type: Qt Charts has no 3D bars, so a 2D bar chart with a shaded edge
// stands for it), or a pie.
//
// Controls: lblrepcaption, cmbColumns, cmbNoofItems, cmbCharttype, cmdRefresh, ch1,
// lblthousand.
class frmQorShowGraph : public QWidget {
    Q_OBJECT
public:
    frmQorShowGraph(std::vector<clsQorGraphData> coldata, const QString& repohd,
                    QWidget* parent = nullptr);

    void refreshdata(bool loading);
    const std::vector<clsdpt>& items() const { return items_; }
    QChartView* chart() const { return ch1_; }

private:
    std::vector<clsQorGraphData> coldata_;
    std::vector<clsdpt> items_;
    QLabel *lblrepcaption_, *lblthousand_;
    QComboBox *cmbColumns_, *cmbNoofItems_, *cmbCharttype_;
    QPushButton* cmdRefresh_;
    QChartView* ch1_;
};

}  // namespace printing
