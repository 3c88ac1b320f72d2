#pragma once
#include <QDialog>

#include "app/testlib/clsTableFontSettings.h"

class QLabel;
class QPushButton;
class zvTextBox;

namespace results {

// "Table Printing Settings": the print font and column widths of a table-type
// test, edited in place in the record the opener hands over; Ok stores what the
// boxes hold (the size rounded half to even), Cancel leaves the record as it was.
class frmtablefontsettings : public QDialog {
    Q_OBJECT
public:
    explicit frmtablefontsettings(QWidget* parent = nullptr);

    testlib::clsTableFontSettings* objTableSettings = nullptr;

    QLabel* lblfontname;
    QLabel* lblfontsize;
    zvTextBox* zvtestcap;
    zvTextBox* zvtestcol;
    QPushButton* cmdfont;
    QPushButton* cmdok;
    QPushButton* Command1;

    void Form_Load();
    void cmdfont_Click();
    void cmdok_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

}  // namespace results
