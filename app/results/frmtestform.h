#pragma once
#include <QWidget>

#include "platform/base/Value.h"

class QLabel;
class QPushButton;
class zvDate;
namespace ui {
class Grid;
}

namespace results {

// How a result counts against the patient's range in the statistics: empty is
// undefined; the text of a bound is normal; a test with both bounds 0 is not
// counted; otherwise the result as a number (a word counts as 0) inside the
// bounds is normal, outside abnormal.
enum class ResultClass { Normal, Abnormal, Undefined, NotCounted };
ResultClass ClassOfResult(const QString& value, const QString& lower, const QString& upper);

// The age band of the breakdown, 1 "0-5" to 5 "60 and above"; 0 for a Null or
// negative age. An age on a band's upper edge is in that band.
int AgeBandOf(const base::Value& age);

// "List of Patients": per test of a range of bookings how many results are
// normal, abnormal or undefined, one test broken down by age band, and the
// normal and abnormal results listed.
class frmtestform : public QWidget {
    Q_OBJECT
public:
    explicit frmtestform(QWidget* parent = nullptr);

    void ShowTestCounts();
    void ShowAgeBandCounts(const QString& testCode);
    // 1 the normal results, 2 the abnormal ones.
    void ListResultsInRange(int which);
    void mg_DblClick();

    QLabel* Label1;
    QLabel* Label2;
    zvDate* zvDate1;
    QLabel* Label3;
    zvDate* zvDate2;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;
    ui::Grid* mg;
    ui::Grid* mg2;

private:
    // The column of mg that holds the test code of a row.
    int codeColumn_ = 4;
};

}  // namespace results
