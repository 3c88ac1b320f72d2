#pragma once
#include "ReportScreen.h"

namespace ui {
class Grid;
}

namespace core {
class HoverColours;
}

namespace reports {

// "Test Delay Report": every test row of a period whose test carries a report
// time, with that time as stored and the rate; its print is the library's list of
// such tests, whatever the period.
class FRMDELAYREP : public ReportScreen {
    Q_OBJECT
public:
    explicit FRMDELAYREP(QWidget* parent = nullptr);
    ~FRMDELAYREP() override;

    QPushButton* cmdok;
    ui::Grid* MSHFlexGrid1;

    void cmdok_Click();
    void Defaultcolor();

protected:
    void report(int outputKind) override;

private:
    core::HoverColours* hover_;
};

}  // namespace reports
