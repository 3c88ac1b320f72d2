#pragma once
#include <QDialog>

#include "MasterDefinition.h"

class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace masters {

// The bulk-edit grid of a master: one row per record, one column per field;
// the rows changed are written back when the user leaves with Ok.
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
    QString Tag;

    // Fills the grid; false (with the reason shown) when the rows cannot be read.
    bool load();
    void loadgrid();
    void cmdok_Click();
    // Finds the first row from the top whose order column starts with the text;
    // "Sorry not found" when none does, and the current row stays.
    bool find(const QString& text);
    ui::Grid* grid() const { return grid_; }
    // Data rows changed since loading.
    int changedRows() const;

private:
    int markColumn() const;
    ui::Grid* grid_;
    QLineEdit* text2_;
    QPushButton* find_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool loading_ = false;
    std::vector<bool> masked_;
};

}  // namespace masters
