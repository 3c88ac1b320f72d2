#pragma once
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <vector>

#include "MasterDefinition.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class zvDate;
class zvTextBox;

namespace ui {
class Grid;
}

namespace masters {

// The bulk-edit grid of a master: one row per record, one column per field;
// cells are edited in an editor laid over them, and the rows changed are
// written back, all or none, when the user leaves with Ok.
class frmMultiupdate : public QDialog {
    Q_OBJECT
public:
    explicit frmMultiupdate(QWidget* parent = nullptr);

    QString tabname;
    QString WhereClause;
    FieldDefs fldcoll;
    QString currorder;
    QString metag;
    QString RSETTYPE;
    QString formCAPTION;
    bool hideok = false;
    bool updateIsuploaded = false;
    bool addnew = false;
    QString Tag;

    // Fills the grid; false (with the reason shown) when the rows cannot be read.
    bool load();
    void loadgrid();
    // Writes the value of an open cell editor into its cell and marks the row.
    void gridfocus();
    // A key typed on the grid's current cell (13 for Enter or a double click).
    void gridEdit(int keyAscii);
    void cmdok_Click();
    // Finds the first row from the top whose order column starts with the text;
    // "Sorry not found" when none does, and the current row stays.
    bool find(const QString& text);
    // The column search: the column chosen in List1, the text of Text3; from the
    // first row, or from the row after the current one.
    bool seek(bool fromNext);

    ui::Grid* grid() const { return grid_; }
    QLineEdit* text1() const { return text1_; }
    zvTextBox* zvtxtedit() const { return zvtxtedit_; }
    zvDate* zvDate1() const { return zvDate1_; }
    QListWidget* list1() const { return list1_; }
    QLineEdit* text3() const { return text3_; }
    QWidget* openEditor() const;
    // Data rows changed since loading.
    int changedRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Puts the cursor on the first row from fromRow whose cell in col begins with
    // the text; says "Sorry not found" when none does.
    bool selectFirstFrom(int fromRow, int col, const QString& text);
    int markColumn() const;
    const FldProps* fieldOfColumn(int col) const;
    // The check of the text editor; false keeps the focus in it.
    bool validateText();
    // Leaves an open editor: its check, then its value into its cell.
    bool leaveEditor(QWidget* editor);
    ui::Grid* grid_;
    QWidget* frame_;
    QLineEdit* text1_;
    zvTextBox* zvtxtedit_;
    zvDate* zvDate1_;
    QLabel* label1_;
    QLabel* label2_;
    QLineEdit* text2_;
    QPushButton* find_;
    QListWidget* list1_;
    QLineEdit* text3_;
    QPushButton* seek_;
    QPushButton* next_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int editRow_ = -1, editCol_ = -1;
    std::vector<bool> masked_;
    std::vector<int> types_;             // the column types of the rows read
    QHash<int, QStringList> shownRows_;  // each row's cells as read
};

}  // namespace masters
