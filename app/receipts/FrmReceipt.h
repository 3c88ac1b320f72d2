#pragma once
#include <QWidget>

#include "platform/base/DateTime.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace receipts {

// "Print Receipt": reprints the receipts of a range of receipt numbers, typed or
// picked from the receipts booked in a date range, in the receipt style of the
// settings.
class FrmReceipt : public QWidget {
    Q_OBJECT

public:
    explicit FrmReceipt(QWidget* parent = nullptr);

    zvDate* zvDate1 = nullptr;
    zvDate* zvDate2 = nullptr;
    QLineEdit* tfromrect = nullptr;
    QLabel* RnoFrom = nullptr;
    QLineEdit* ttorectno = nullptr;
    QLabel* Rnoupto = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* CmdPreview = nullptr;
    QPushButton* Cmdprint = nullptr;
    QPushButton* cmdexit = nullptr;

    // Hands the range and the print mode to the receipt dispatch, previewed or
    // printed; a first number after the last is swapped with it first.
    void Printrecetno(bool preview);
    void Defaultcolor();

    // The statement of the pick list: the receipts booked in the date range, the
    // whole of its last day included.
    static QString PickQuery(const base::DateTime& from, const base::DateTime& to);
    void leaveFirst();
    void leaveLast();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString pick(QLineEdit* box);
};

}  // namespace receipts
