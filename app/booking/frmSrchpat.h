#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "BookingRegister.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class zvDate;
namespace ui {
class Grid;
}

namespace booking {

// The booking register ("Search "): the bookings of the criteria, each row
// painted by its progress, and from a row result entry (double click), the lab
// report (F11 preview, F12 print) and the complete report's approval (F9) and
// its withdrawal (F8). One shared window: a second opening brings it forward.
class frmSrchpat : public QWidget {
    Q_OBJECT
public:
    // The shared window, made and searched on its first opening, shown, raised.
    static frmSrchpat* openShared();
    // The shared window while it is open, or none.
    static frmSrchpat* instance();

    explicit frmSrchpat(QWidget* parent = nullptr);
    ~frmSrchpat() override;

    // The two buttons grey again.
    void Defaultcolor();
    // The search with the criteria on the screen ("Refresh"); an error keeps the
    // grid as it was and is shown.
    void Command1_Click();
    // The criteria on the screen.
    RegisterCriteria criteria() const;
    // The grid's key actions on its current row.
    void Display_DblClick();
    void Display_KeyDown(int key);
    // The timer's tick: a search while "Require Auto Refresh" is ticked.
    void Timer1_Timer();
    // F3 in the test box: the list of test names.
    void pickTestName();
    // The columns, headings and widths (loading and F5: true).
    void SetupGridColumns(bool defaultWidths);
    void PaintStatusRow(int row, const QString& state);

    QTimer* timer() const { return Timer1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void fill(const std::vector<RegisterRow>& rows);
    void togglePanel(int panel);
    void approveKey();
    void withdrawKey();
    QString currentLabNo() const;

    QLineEdit* pname;
    QComboBox* page;
    QComboBox* psex;
    QLineEdit* rname;
    QLineEdit* testname;
    QLineEdit* txtmobileno;
    QRadioButton* alldates;
    QRadioButton* month;
    QRadioButton* OptWithinA;
    QRadioButton* OptSpecifyDate;
    QRadioButton* OptToday;
    zvDate* zvDate1;
    zvDate* zvDate2;
    QRadioButton* OptUnPerforPartial;
    QRadioButton* OptApproved;
    QRadioButton* OptUnApproved;
    QRadioButton* OptAll;
    QRadioButton* OptUnPerformed;
    QComboBox* sortcombo;
    QComboBox* sorttype;
    QCheckBox* chkautorefresh;
    QPushButton* Command1;
    QPushButton* backbut;
    QLabel* result;
    ui::Grid* Display;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QWidget* Frame4;
    QLabel* lblF5For;
    std::array<QGroupBox*, 3> panels_{};
    std::array<int, 3> panelCounters_{1, 1, 1};
    QTimer* Timer1;
    bool approvalColumn_ = false;
};

}  // namespace booking
