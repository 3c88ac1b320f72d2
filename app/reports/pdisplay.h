#pragma once
#include <vector>

#include "ReportScreen.h"
#include "platform/db/Recordset.h"

class QTableView;

namespace ui {
class RowsModel;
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

    // The list: its texts are made as rows come into view, so a list of thousands
    // of bookings opens at once.
    QTableView* ydisplay;
    QLabel *Label1, *lblcap2;
    zvTextBox *zvdate, *zvLabno, *zvtname, *zvage, *zvsex, *zvresult;

protected:
    void report(int outputKind) override;

private:
    // The opened rows as they came (date, lab number, name, age, sex, result), and
    // the order the list shows them in. The print is built from them, never from
    // the list's display texts.
    db::Recordset list_;
    std::vector<int> order_;
    ui::RowsModel* model_;
};

}  // namespace reports
