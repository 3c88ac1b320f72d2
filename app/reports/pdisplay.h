#pragma once
#include <vector>

#include "ReportScreen.h"

namespace ui {
class Grid;
}

namespace reports {

// " Testwise  Patient  List": the bookings behind one count of the workload
// report, as its opener hands them over, and their print.
class pdisplay : public ReportScreen {
    Q_OBJECT
public:
    explicit pdisplay(QWidget* parent = nullptr);

    QString testcap, testcap2, formCAPTION;
    // Takes the rows of the opened list (date, lab number, name, age, sex, result)
    // and the three texts set before.
    void Form_Load(db::Recordset& rs);
    void LoadFg();

    ui::Grid* ydisplay;
    QLabel *Label1, *lblcap2;
    zvTextBox *zvdate, *zvLabno, *zvtname, *zvage, *zvsex, *zvresult;

protected:
    void report(int outputKind) override;

private:
    struct Row {
        base::DateTime bdate;
        QString labno, name, age, sex, result;
    };
    // What the grid was filled with; the print is built from it, never from the
    // grid's display texts.
    std::vector<Row> rows_;
};

}  // namespace reports
