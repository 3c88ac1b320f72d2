#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "controls/printframe/IReportHost.h"
#include "platform/db/Connection.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PrintFrame;
class zvTextBox;

namespace ui {
class Grid;
}
namespace masters {
class dbformgrid;
struct txprops;
}  // namespace masters

namespace printing {

// A master field as the designer lists it.
struct MasterReportField {
    QString csource;  // the column
    QString caption;  // shown: the caption, else the column
    int printSize = 10;
    QString kind;  // "N" numeric, "D" date, "S" anything else
};
// The print width of a defined size: 0 gives 10, 1 to 4 give 5, above 20 gives 20.
int MasterPrintSize(int lenc);
std::vector<MasterReportField> MasterReportFields(const std::vector<masters::txprops>& fields);

// What the user chose: fields by column name, the range's bounds as typed.
struct MasterReportChoice {
    QString groupField, orderField, rangeField, rangeCaption, from, to;
};
// The report's statement with its bound values, and its two titles. The group,
// order and range fields must be the master's own; the bounds are bound values of
// the range field's kind. Error 5 with the reason for a field not in the list, a
// bound without a range field, or a bound that is not a number or a date of its kind.
struct MasterReportStatement {
    QString sql;
    db::Params params;
    QString repohd, REPOHD2;
};
MasterReportStatement BuildMasterReportStatement(const QString& masterQry,
                                                 const std::vector<MasterReportField>& fields,
                                                 const MasterReportChoice& choice,
                                                 const QString& mastercaption);

// "QOR Master Report Designer": the records of a master as a tabular report.
//
// Controls: fgmain (the fields), fgmaintr (the selected fields), selectall ">>",
// removeall "<<", upkey "UP", downkey "DOWN", groupclause, orderclause, rangeclause;
// the frames fraGroup (fgGroup, txtgroup, removegroup, grouphide), fraOrder (fgorder,
// txtorder, removeorder, orderhide), fraRange (fgrange, txtrange, txtrangefrom,
// txtrangeto, removerange, rangehide); the print width editor txtPrintSize; the
// output frame PrintFrame1; lblmastercaptionname.
class frmdbformPrint : public QWidget, public IReportHost {
    Q_OBJECT
public:
    frmdbformPrint(const QString& masterQry, const std::vector<masters::txprops>& mastercoll,
                   const QString& masterdeforder, const QString& mastercaption,
                   QWidget* parent = nullptr);

    void printReport(int outputKind) override;
    void printmyreport(int outputKind);
    // The user's actions, as the screen's controls run them.
    void selectField(int row);    // double click on fgmain
    void unselectField(int row);  // double click on fgmaintr
    void selectAll();
    void removeAll();
    void moveUp();
    void moveDown();
    void chooseGroup(int row);
    void chooseOrder(int row);
    void chooseRange(int row);
    void setRangeBounds(const QString& from, const QString& to);
    void setPrintSize(int row, int size);
    bool checkavailability(const QString& column) const;
    QStringList selectedColumns() const;
    MasterReportChoice choice() const;

    ui::Grid* fgmaintr() const { return fgmaintr_; }
    ui::Grid* fgmain() const { return fgmain_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void designGrid(ui::Grid* g);
    void designTransactionGrid();
    void swapRows(int a, int b);

    QString masterQry_, mastercaption_;
    std::vector<MasterReportField> fields_;
    ui::Grid *fgmain_, *fgmaintr_, *fgGroup_, *fgorder_, *fgrange_;
    QLineEdit *txtgroup_, *txtorder_, *txtrange_;
    QString groupField_, orderField_, rangeField_;
    QLineEdit *txtrangefrom_, *txtrangeto_;
    QGroupBox *fraGroup_, *fraOrder_, *fraRange_;
    zvTextBox* txtPrintSize_;
    PrintFrame* frame_;
};

// The designer of a master screen, not modal (the master screen's "&Print").
void ShowMasterReportDesigner(const QString& masterQry, const masters::dbformgrid& screen);

}  // namespace printing
