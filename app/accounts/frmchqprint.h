#pragma once
#include <QDialog>
#include <QString>
#include <array>

#include "platform/db/Connection.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace accounts {

// "Cheque Setting Form": the ten printed fields of one bank's cheque, dragged
// to their places in the cheque area, with the bank's top and left margins; the
// layouts are stored per bank in BankSetting. The layout being edited lives in a
// work table of this screen's own (dropped when it closes), so two workstations,
// or two screens, editing two banks never meet.
class frmchqprint : public QDialog {
    Q_OBJECT
public:
    explicit frmchqprint(QWidget* parent = nullptr, db::Connection* conn = nullptr);
    ~frmchqprint() override;

    // The work table of this screen (for the tests).
    QString workTable() const { return work_; }

    // Choosing the bank when Text1 is left: the typed bank, or one picked from
    // the banks; its stored layout, or the screen's for a bank without one.
    void Text1_Validate();
    // The press inside field `index`, at (x, y) twips inside it: the drag offset.
    void Label1_MouseDown(int index, int x, int y);
    // The drop of the dragged field at (x, y) twips in the cheque area.
    void Frame2_DragDrop(int index, int x, int y);
    void Label1_DblClick(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QLineEdit* Text1 = nullptr;
    zvTextBox* txttop = nullptr;
    zvTextBox* txtleft = nullptr;
    QFrame* Frame2 = nullptr;
    std::array<QLabel*, 10> Label1{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // A field's place and size, kept in twips: pixels would round them.
    struct Place {
        int left, top, width, height;
    };
    void firstState();
    void placeField(int index, const Place& p);
    void writeWorkRow(int index, const QString& kind, bool insert);
    void clearWork();
    db::Connection& conn() const { return *conn_; }

    db::Connection* conn_;
    QString work_;
    std::array<Place, 10> places_{};
    int dragging_ = -1;
    int offsetX_ = 0, offsetY_ = 0;
};

}  // namespace accounts
