#include "systune.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/MasterSave.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/SettingsExport.h"
#include "app/core/settings/SettingRecords.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace core {
namespace {

const int codeColumn = 0, captionColumn = 1, valueColumn = 2;
const int valueWidth = 100;

void runEditor(bool showCode, const QString& condition, const db::Params& params) {
    systune editor;
    editor.loadRows(showCode, condition, params);
    editor.exec();
    LoadSettings();
}

}  // namespace

systune::systune(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("systune"));
    setWindowTitle(QStringLiteral("System Tuning..."));
    Label1 = new QLabel(QStringLiteral("System Tunning"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("This option gives you the setting for system tunning "
                                       "variables. Do use this option there are "
                                       "two buttons placed in the right bottom. Key in the value "
                                       "which you intend to set the tunning "
                                       "for and the press Find/Next button to locate for that "
                                       "value. Once found you can set the "
                                       "tunning values to the required. "),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label3 = new QLabel(
        QStringLiteral(
            "CAUTION. ONLY SET THE TUNNING VARIABLE WITH CONSULTATION WITH YOUR VENDOR."),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("code"), QStringLiteral("descr"), QStringLiteral("value")});
    DataGrid1->setModel(model_);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    fnd = new QPushButton(QStringLiteral("&Find"), this);
    fnd->setObjectName(QStringLiteral("fnd"));
    nxt = new QPushButton(QStringLiteral("&Next"), this);
    nxt->setObjectName(QStringLiteral("nxt"));
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    Command1 = new QPushButton(QStringLiteral("Export"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 5);
    grid->addWidget(Label2, 1, 0, 1, 5);
    grid->addWidget(DataGrid1, 2, 0, 1, 5);
    grid->addWidget(Label3, 3, 0, 1, 5);
    grid->addWidget(Text1, 4, 0);
    grid->addWidget(fnd, 4, 1);
    grid->addWidget(nxt, 4, 2);
    grid->addWidget(Command1, 4, 3);
    grid->addWidget(OK, 4, 4);
    connect(fnd, &QPushButton::clicked, this, &systune::findClicked);
    connect(nxt, &QPushButton::clicked, this, &systune::nextClicked);
    connect(OK, &QPushButton::clicked, this, &systune::okClicked);
    connect(Command1, &QPushButton::clicked, this, &systune::exportClicked);
}

void systune::loadRows(bool showCode, const QString& condition, const db::Params& params) {
    showCode_ = showCode;
    QString sql = QStringLiteral(
        "select code, descr, value from systun where code not in ('sysetpwd', 'sypass', "
        "'symanpass')");
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" and (") + condition + QStringLiteral(")");
    sql += QStringLiteral(" order by descr");
    db::Recordset rs = SharedConnection().query(sql, params);
    model_->removeRows(0, model_->rowCount());
    original_.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QList<QStandardItem*> items;
        for (int c = 0; c < 3; ++c) {
            auto* item = new QStandardItem(ToStr(rs.value(c)));
            if (c != valueColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            items << item;
        }
        original_ << ToStr(rs.value(valueColumn));
        model_->appendRow(items);
    }
    DataGrid1->setColumnHidden(codeColumn, !showCode);
    if (showCode) {
        // At least 1200 twips, and wide enough for the longest code ("lbADDNEWTEST").
        int widest = ui::twipsToPixels(1200);
        const QFontMetrics fm = DataGrid1->fontMetrics();
        for (int r = 0; r < model_->rowCount(); ++r)
            widest =
                std::max(widest, fm.horizontalAdvance(model_->item(r, codeColumn)->text()) + 12);
        DataGrid1->setColumnWidth(codeColumn, widest);
    }
    DataGrid1->setColumnWidth(captionColumn, ui::twipsToPixels(4000));
    DataGrid1->setColumnWidth(valueColumn, ui::twipsToPixels(3000));
    // The grid opens at its left and top, the code beside each value in sight:
    // the current cell is the first value, but the grid is not scrolled to it.
    DataGrid1->setAutoScroll(false);
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, valueColumn));
    DataGrid1->setAutoScroll(true);
    DataGrid1->scrollToTop();
    // Wide enough for its columns, where the screen has the room.
    int columns = 2 * DataGrid1->frameWidth() + DataGrid1->verticalHeader()->sizeHint().width() +
                  DataGrid1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!DataGrid1->isColumnHidden(c)) columns += DataGrid1->columnWidth(c);
    const QMargins m = layout()->contentsMargins();
    int wide = columns + m.left() + m.right();
    if (QScreen* screen = this->screen())
        wide = std::min(wide, screen->availableGeometry().width());
    resize(std::max(wide, sizeHint().width()), sizeHint().height());
}

int systune::rowCount() const {
    return model_->rowCount();
}

int systune::currentRow() const {
    return DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : -1;
}

QString systune::cellText(int row, int column) const {
    return model_->item(row, column)->text();
}

bool systune::searchFrom(int start) {
    const QString needle = Text1->text().toUpper();
    const QList<int> columns = showCode_ ? QList<int>{codeColumn, captionColumn, valueColumn}
                                         : QList<int>{captionColumn, valueColumn};
    for (int row = qMax(start, 0); row < model_->rowCount(); ++row) {
        for (int c : columns) {
            const QString hay = cellText(row, c).toUpper();
            // As InStr: an empty text is found in any text that is not empty.
            if (!hay.isEmpty() && hay.contains(needle)) {
                DataGrid1->setCurrentIndex(model_->index(row, valueColumn));
                return true;
            }
        }
    }
    return false;
}

void systune::findClicked() {
    const int remembered = currentRow();
    if (searchFrom(0)) return;
    ui::msgBox(QStringLiteral("Value not found"));
    if (remembered >= 0) DataGrid1->setCurrentIndex(model_->index(remembered, valueColumn));
}

void systune::nextClicked() {
    const int remembered = currentRow();
    if (searchFrom(remembered + 1)) return;
    ui::msgBox(QStringLiteral("Value not found"));
    if (remembered >= 0) DataGrid1->setCurrentIndex(model_->index(remembered, valueColumn));
}

bool systune::okClicked() {
    OK->setFocus();  // an editor still open in the grid hands its text over as it loses the focus
    db::Connection& conn = SharedConnection();
    try {
        for (int row = 0; row < model_->rowCount(); ++row)
            if (cellText(row, valueColumn).size() > valueWidth) {
                ui::msgBox(QStringLiteral("The value of ") +
                               cellText(row, captionColumn).trimmed() +
                               QStringLiteral(" is longer than ") + QString::number(valueWidth) +
                               QStringLiteral(" characters"),
                           ui::Exclamation);
                DataGrid1->setCurrentIndex(model_->index(row, valueColumn));
                return false;
            }
        // A value is checked by its setting's kind before anything is stored.
        for (int row = 0; row < model_->rowCount(); ++row) {
            QString value = cellText(row, valueColumn);
            if (value == original_.at(row)) continue;
            const QString problem =
                CheckSettingValue(cellText(row, codeColumn), cellText(row, captionColumn), value);
            if (!problem.isEmpty()) {
                ui::msgBox(problem, ui::Exclamation);
                DataGrid1->setCurrentIndex(model_->index(row, valueColumn));
                return false;
            }
            if (value != cellText(row, valueColumn)) model_->item(row, valueColumn)->setText(value);
        }
        // Only the values changed here are written: another workstation's change of
        // any other setting since the list was read stays, and one of these is
        // refused.
        std::vector<SettingEdit> edits;
        for (int row = 0; row < model_->rowCount(); ++row)
            edits.push_back({cellText(row, codeColumn), cellText(row, captionColumn),
                             original_.at(row), cellText(row, valueColumn)});
        SaveSettingValues(edits, &conn);
    } catch (const base::Error& e) {
        if (ShownAsMasterRefusal(e, QStringLiteral("systune"))) return false;
        LogError(QStringLiteral("systune"), false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    for (int row = 0; row < model_->rowCount(); ++row) original_[row] = cellText(row, valueColumn);
    hide();
    accept();
    return true;
}

void systune::exportClicked() {
    ExportSettingsToNamedXml(QStringLiteral("Systun"));
}

void OpenGeneralTuning() {
    if (!RequireManager(true)) return;
    runEditor(true, {}, {});
}

void OpenLabTuning() {
    if (!RequireManager(true)) return;
    runEditor(true, QStringLiteral("code like 'lb%' or code like 'LB%'"), {});
}

void ShowSettingsEditor(const QString& codePattern) {
    if (codePattern.trimmed().isEmpty())
        runEditor(false, {}, {});
    else
        runEditor(false, QStringLiteral("code like ?"), {codePattern.trimmed()});
}

void ShowSettingsEditor(const QStringList& codes) {
    if (codes.isEmpty()) {
        runEditor(false, {}, {});
        return;
    }
    QStringList marks;
    db::Params params;
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params.push_back(c);
    }
    runEditor(false, QStringLiteral("code in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
              params);
}

}  // namespace core
