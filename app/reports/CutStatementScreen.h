#pragma once
#include <QStringList>

#include "CutStatements.h"
#include "ReportScreen.h"

class QCheckBox;

namespace core {
class HoverColours;
}

namespace reports {

// What the two cut statement screens share: the heading, the choice of
// consultants and departments, "Summary Only", and the buttons lit in their own
// colour.
class CutStatementScreen : public ReportScreen {
    Q_OBJECT
public:
    QPushButton *Command1, *Command2;  // "&Select Consultant", "Se&lect Department"
    QCheckBox* Check1;                 // "Summary Only"
    QLabel* lblHead;
    // The width boxes both statements have.
    zvTextBox *txtlab, *txtdate, *txtcons, *txtdcode, *txttest, *txttname;

    void Command1_Click();
    void Command2_Click();
    void Defaultcolor();
    const QStringList& chosenConsultants() const { return consultants_; }
    // The choice as the two lists would leave it.
    void chooseConsultants(const QStringList& codes) { consultants_ = codes; }
    void chooseDepartments(const QStringList& codes) { departments_ = codes; }
    const QStringList& chosenDepartments() const { return departments_; }

protected:
    CutStatementScreen(const QString& name, const QString& caption, const QString& heading,
                       const QString& keysLabel, QWidget* parent);

    // The run's statement, or nothing (after its message) when no consultant is
    // chosen.
    std::optional<CutStatement> compute(CutStatementKind kind);
    // The columns every statement ends with: "Misc." when used, then one per
    // department, captioned with its code.
    void addDepartmentColumns(printing::ReportColumns& cols, const CutStatement& st,
                              const printing::ColumnOptions& o, const zvTextBox* width) const;
    void lightButtons();
    // The width boxes both statements have, with their first widths (the test
    // names left out until a width is typed).
    void addCommonWidths();

    QStringList pick(const char* neverCode, const char* table, const char* listQuery,
                     const char* caption);

    QStringList consultants_, departments_;
    core::HoverColours* hover_ = nullptr;
};

}  // namespace reports
