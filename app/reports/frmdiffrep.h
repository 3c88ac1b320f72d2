#pragma once
#include <QWidget>
#include <vector>

#include "platform/base/DateTime.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class zvDate;

namespace ui {
class Grid;
}

namespace core {
class HoverColours;
}

namespace reports {

// "Report for Undone Tests": the booked tests of a period still not performed
// ("R"), not printed ("P") or not checked ("C"), in a grid of the screen's own,
// with their number. A double-click on a not-performed row opens result entry.
class frmdiffrep : public QWidget {
    Q_OBJECT
public:
    explicit frmdiffrep(QWidget* parent = nullptr);
    ~frmdiffrep() override;

    QString typ = QStringLiteral("R");
    zvDate *zvDate1, *zvDate2;
    QGroupBox* Frame1;
    QRadioButton *Option1, *Option2, *Option3;
    QPushButton* Command1;
    ui::Grid* fg1;
    QLabel* totaltest;

    void printpending();
    void Mshflexgridload();
    void Defaultcolor();

private:
    struct Row {
        base::DateTime day;
        QString labno, pname, tname;
    };
    void fillGrid();
    void openResultEntry();

    // This run's rows only: two windows, or two workstations, never see each other's.
    std::vector<Row> rows_;
    core::HoverColours* hover_;
};

}  // namespace reports
