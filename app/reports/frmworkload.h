#pragma once
#include "ReportScreen.h"
#include "platform/db/Recordset.h"

namespace ui {
class Grid;
}

namespace core {
class HoverColours;
}

namespace reports {

// "Test Work Load Report": how often each test was booked by itself in a period,
// counted once per "Refresh Report" into a result set that the grid and every
// later print show. A double-click opens the patients behind a count.
class frmworkload : public ReportScreen {
    Q_OBJECT
public:
    explicit frmworkload(QWidget* parent = nullptr);
    ~frmworkload() override;

    void Command1_Click();
    void Mshflexgridload();
    void Defaultcolor();
    // The patient list of the grid's current row over the pickers' present dates.
    void fg1_DblClick();

    QPushButton* Command1;
    ui::Grid* fg1;
    QLabel *totaltest, *Label5;
    zvTextBox *zvcode, *zvtname, *zvcount;
    // The result set of the last refresh (headname, tcode, tname, tcount).
    const db::Recordset& resultSet() const { return rs_; }

protected:
    void report(int outputKind) override;
    void screenKey(int& key, int shift) override;

private:
    db::Recordset rs_;
    core::HoverColours* hover_;
};

}  // namespace reports
