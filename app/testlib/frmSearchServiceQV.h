#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Grid;
}

namespace testlib {

// Finds tests by part of their name or code and shows each one's rate, head and
// department. Reads only.
class frmSearchServiceQV : public QWidget {
    Q_OBJECT
public:
    explicit frmSearchServiceQV(QWidget* parent = nullptr);

    // "F2:Search": false when there was nothing to search for.
    bool cmdsearch_Click();
    // The grid's rows in ascending order of a column (a double click on it).
    void sortByColumn(int col);

    QLabel* Label3;
    QLabel* lblsearch;
    QLineEdit* txtsearch;
    QLabel* Label2;
    QLineEdit* txtcode;
    QPushButton* cmdsearch;
    QPushButton* btncancel;
    ui::Grid* grid1;
};

}  // namespace testlib
