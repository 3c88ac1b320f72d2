#pragma once
#include <vector>

#include "ReportScreen.h"

class QTableView;

namespace ui {
class RowsModel;
}

namespace core {
class HoverColours;
}

namespace reports {

// "Patient Test Report": the booked items of the test rows of a period, one line
// per lab number and item, filled into the grid by "Refresh Report" and printed as
// the grid was filled.
class frmtstrep : public ReportScreen {
    Q_OBJECT
public:
    explicit frmtstrep(QWidget* parent = nullptr);

    void cmdok_Click();
    void Defaultcolor();

    QPushButton* cmdok;
    QTableView* MSHFlexGrid1;
    zvTextBox *zvTextBox1, *zvTextBox2, *zvTextBox3, *zvTextBox4, *zvTextBox5, *zvTextBox6,
        *zvTextBox7;

protected:
    void report(int outputKind) override;

private:
    core::HoverColours* hover_;
    ui::RowsModel* model_;
    // The last fill, as the grid shows it: the bookings of its test rows, and its
    // lines, each a booked item of one of them.
    struct Booking {
        QString labNo;
        base::DateTime dat;
        QString pat, rct, patn, refr;
        bool read = false;   // found among the bookings
        int firstLine = -1;  // the last of its lines found, chained by Line::next
    };
    struct Line {
        QString code;  // the booked code, as the lines are ordered
        QString test;
        double amt = 0;
        int booking = -1;
        int next = -1;  // the booking's line found before this one
    };
    std::vector<Booking> bookings_;
    std::vector<Line> lines_;
};

}  // namespace reports
