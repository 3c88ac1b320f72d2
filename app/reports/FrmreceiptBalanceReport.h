#pragma once
#include <QWidget>

#include "platform/base/DateTime.h"

class QPushButton;
namespace ui {
class Grid;
}

namespace reports {

// "Balance Detail": the debit postings of one lab number over a period, signed
// (the bill plus, every payment minus), and the lab number's balance below them; a
// double click on the first cell of a payment reprints its receipt.
class FrmreceiptBalanceReport : public QWidget {
    Q_OBJECT
public:
    // Lists at once; the period is two dates, whole days.
    FrmreceiptBalanceReport(const QString& labno, const base::DateTime& fdate,
                            const base::DateTime& TDATE, QWidget* parent = nullptr);

    void fg1_DblClick(int row, int col);

    ui::Grid* fg1;
    QPushButton* CmdOk;

private:
    void list();

    QString labno_;
    base::DateTime from_, to_;
};

// Opens the window modelessly, one per opening.
void ShowBalanceDetail(const QString& labNo, const base::DateTime& from, const base::DateTime& to,
                       QWidget* parent);

}  // namespace reports
