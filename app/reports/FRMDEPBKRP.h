#pragma once
#include <QStringList>
#include <utility>
#include <vector>

#include "ReportScreen.h"

class QCheckBox;
class QRadioButton;

namespace reports {

// "Department  Revenue Summary": one line per booking of a period with its
// amounts, and one column per department holding the rates of the booking's items
// that fall to it; a line's columns add up to its total. With every department the
// amounts are the booking's own, as the revenue report has them; with some, the
// part of them that falls to their items. A cancelled booking's line is nought.
class FRMDEPBKRP : public ReportScreen {
    Q_OBJECT
public:
    explicit FRMDEPBKRP(QWidget* parent = nullptr);

    void CmdDept_Click();
    const QStringList& chosenDepartments() const { return chosen_; }
    // The column name of a department code (exact); "" when it has none.
    QString Getcodeforstr(const QString& code) const;

    QRadioButton *optall, *OptSel;
    QPushButton* CmdDept;
    QCheckBox* Check1;
    zvTextBox *tlabno11, *tname, *trefby11, *ttests11, *tamt, *Tbal, *tdept;

protected:
    void report(int outputKind) override;

private:
    void runReport(int outputKind);
    QString AddDepartmentColumn(const QString& code);

    QStringList chosen_;
    std::vector<std::pair<QString, QString>> map_;  // department code, column name
    QString nextColumn_;
};

}  // namespace reports
