/*
 * Lets the user pick columns of one table into an ordered list and hands that list back through a
 * reference held from the caller. The constructor builds the screen, reads the column names into
 * fg1 and wires the keys, the double click and the buttons. Moving through fg1 runs showValues,
 * which fills fg3 with values of that column, while pickCurrent copies names into fg2. The
 * caller's list is changed only in Command3_Click, and the dialog's result code tells how the step
 * ended.
 */
#include "Labelsettingwizard2.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"

namespace labels {

namespace {

ui::Grid* fieldGrid(QWidget* parent, const char* name) {
    auto* g = new ui::Grid(parent);
    g->setObjectName(QLatin1String(name));
    g->setCols(1);
    g->setRows(0);
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setColWidth(0, 1500);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setMinimumHeight(200);
    return g;
}

// The values a field shows beside the list: enough to recognise it.
constexpr int kValuesShown = 200;

}  // namespace

// mycoll is kept as a reference, so the caller's list must outlive the dialog.
Labelsettingwizard2::Labelsettingwizard2(const QString& tabname, QStringList& mycoll,
                                         QWidget* parent)
    : QDialog(parent), tabname_(tabname), mycoll_(mycoll) {
    setObjectName(QStringLiteral("Labelsettingwizard2"));
    setWindowTitle(QStringLiteral("Label Setting Wizard"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Step 2:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Choose Fields"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Available Fields"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected Fields"), this), 1, 2);
    fg1 = fieldGrid(this, "fg1");
    fg3 = fieldGrid(this, "fg3");
    fg2 = fieldGrid(this, "fg2");
    grid->addWidget(fg1, 2, 0);
    grid->addWidget(fg3, 2, 1);
    grid->addWidget(fg2, 2, 2);
    fg3->hide();
    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("&Previous"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("&Finish"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {Command2, Command1, Command3}) {
        // Qt makes push buttons in a dialog auto-default, and Enter would then click one. Enter is
        // needed here for picking a field.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 3, 0, 1, 3);

    db::Recordset rs;
    // The condition matches no row: only the column descriptions are wanted. A table name cannot
    // be a bound value, so tabname_ goes into the SQL as text.
    core::OpenRecordset(
        rs, QStringLiteral("Select * from ") + tabname_ + QStringLiteral(" where 1 = 0"));
    fg1->setRows(rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) fg1->setTextMatrix(i, 0, rs.field(i).name);

    // Enter on an available field picks it; F6 blanks a picked one.
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this, keys](int& key, int) {
        if (keys->activeControl() == fg1 && key == ui::vbKey::Return) {
            pickCurrent();
            key = 0;
        } else if (keys->activeControl() == fg2 && key == ui::vbKey::F1 + 5 &&
                   fg2->currentRow() >= 0) {
            fg2->setTextMatrix(fg2->currentRow(), 0, QString());
            key = 0;
        }
    });
    ui::connectGuarded(fg1, &QTableWidget::currentCellChanged, this,
                       [this](int row, int, int, int) { showValues(row); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { pickCurrent(); });
    connect(Command2, &QPushButton::clicked, this, [this] { done(Previous); });
    // Cancel of this step does nothing: the wizard is left from step 1 or by Esc.
    connect(Command3, &QPushButton::clicked, this, &Labelsettingwizard2::Command3_Click);
}

void Labelsettingwizard2::showValues(int row) {
    const QString field = fg1->textMatrix(row, 0).trimmed();
    // A row without a name has no column to query; whatever fg3 showed before stays.
    if (field.isEmpty()) return;
    db::Recordset rs;
    core::OpenRecordset(rs, core::SqlFirstRows(QStringLiteral("select ") + field +
                                                   QStringLiteral(" from ") + tabname_,
                                               kValuesShown));
    // Emptied first, so that no value of the previous field is left when the new one has fewer
    // rows.
    fg3->setRows(0);
    fg3->setRows(rs.recordCount());
    for (int r = 0; !rs.eof(); rs.moveNext(), ++r) fg3->setTextMatrix(r, 0, rs.value(0).toText());
    fg3->show();
}

void Labelsettingwizard2::pickCurrent() {
    const int row = fg1->currentRow();
    // Qt gives -1 as the current row while no cell is current, for example in an empty list.
    if (row < 0) return;
    fg2->addItem(fg1->textMatrix(row, 0));
}

void Labelsettingwizard2::Command3_Click() {
    // Rebuilt from nothing, so fields from an earlier pass through this step are not doubled. A
    // row blanked with F6 goes in as an empty string and keeps its place in the order. Previous
    // and Esc do not come here and leave the list as it was.
    mycoll_.clear();
    for (int r = 0; r < fg2->rows(); ++r) mycoll_ << fg2->textMatrix(r, 0);
    done(Finished);
}

}  // namespace labels
