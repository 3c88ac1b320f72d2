#pragma once
#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class zvTextBox;

namespace ui {
class Grid;
}

namespace testlib {

// The tests of one head with their serial numbers, which a manager retypes in
// the first column; Save writes every row back at once.
class frmadjustserialno : public QWidget {
    Q_OBJECT
public:
    explicit frmadjustserialno(QWidget* parent = nullptr);

    QString code;  // the head

    void fillfg();
    void Mshflexgridload();
    // Starts editing the current cell with the key typed (32 for a double click).
    void fg1edit(int key);
    // Writes a pending cell edit into the grid.
    void commitEdit();
    // "&Save" and "E&xit": asks, writes on Yes, closes either way.
    void saveAndClose();

    ui::Grid* fg2;
    zvTextBox* zvtxt;
    QLabel* Label4;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loaded_ = false;
    int editRow_ = -1;
    // Each row's number as read, as stored: only the numbers typed anew are saved.
    QHash<int, QString> shownSerials_;
};

// Opens the serial numbers of a head's tests for a manager; with no head given
// the head is picked from a list first, and nothing opens when none is picked.
void adjustslno(const QString& thead);

}  // namespace testlib
