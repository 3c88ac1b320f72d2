#pragma once
#include "ReportScreen.h"

class QRadioButton;

namespace reports {

// "Print Rate List": the test library's rates and normal ranges, grouped by test
// head, for one department and a range of heads when given.
class frmprintratelist : public ReportScreen {
    Q_OBJECT
public:
    explicit frmprintratelist(QWidget* parent = nullptr);

    void printpending(int outputKind);

    QLineEdit *tdept, *Text1, *Text2;
    QLabel* deptname;
    QRadioButton *Option1, *Option2;
    zvTextBox *tcode, *tname, *trate, *tlbound, *tubound;

protected:
    void report(int outputKind) override { printpending(outputKind); }
    void toggleWidths() override;
};

}  // namespace reports
