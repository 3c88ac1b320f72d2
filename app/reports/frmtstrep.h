#pragma once
#include <vector>

#include "ReportScreen.h"

namespace ui {
class Grid;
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
    ui::Grid* MSHFlexGrid1;
    zvTextBox *zvTextBox1, *zvTextBox2, *zvTextBox3, *zvTextBox4, *zvTextBox5, *zvTextBox6,
        *zvTextBox7;

protected:
    void report(int outputKind) override;

private:
    core::HoverColours* hover_;
    struct Line {
        base::DateTime dat;
        QString test, pat, labn, rct, patn, refr;
        double amt = 0;
    };
    std::vector<Line> lines_;  // the last fill, as the grid shows it
};

}  // namespace reports
