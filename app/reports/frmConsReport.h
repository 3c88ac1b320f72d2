#pragma once
#include "ReportScreen.h"

class QCheckBox;
namespace core {
class HoverColours;
}
namespace ui {
class Grid;
}

namespace reports {

// "Consultant Report": the consultants of the master, all or a range of codes,
// with their address and contact numbers; the print is what the grid shows.
class frmConsReport : public ReportScreen {
    Q_OBJECT
public:
    explicit frmConsReport(QWidget* parent = nullptr);

    void cmdok_Click();
    // The grid's rows as the report's recordset.
    void LoadRecordSet();
    void reports(int outputKind);
    void Defaultcolor();

    QCheckBox* Check1;
    QLineEdit *txtCons1, *txtCons2;
    QPushButton* cmdok;
    ui::Grid* MSHFlexGrid1;
    zvTextBox *zvTextBox1, *zvTextBox2, *zvTextBox3, *zvTextBox4;

protected:
    void report(int outputKind) override { reports(outputKind); }

private:
    void setHeadings();

    db::Recordset rs_;
    core::HoverColours* hover_ = nullptr;
};

}  // namespace reports
