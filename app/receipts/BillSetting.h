#pragma once
#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QGroupBox;
class QMenu;
class QPushButton;
class QRubberBand;
namespace db {
class Connection;
}
namespace ui {
class Grid;
}

namespace receipts {

// One placed piece of a bill's patient heading: a caption (l01..l12) or a value
// (r01..r12), its place and size in twips on the canvas, font and colour; a row
// of LabHead.
struct HeadItem {
    QString code;
    int left = 0, top = 0, height = 255, width = 1815;
    QString font;
    double fontSize = 9.75;  // stored in whole points (StoredFontSize)
    bool bold = false;
    QString colour = QStringLiteral("0");  // the stored decimal number, as typed
    QString caption;
};

// The rows of LabHead, as stored ("t" or "T" is bold).
std::vector<HeadItem> LoadLabHead(db::Connection* conn = nullptr);
// How a size in points goes into LabHead's whole-number column: to the nearest
// whole point, a half to the even one (9.75 gives 10, 8.5 gives 8).
int StoredFontSize(double points);
// A stored colour number: red + 256 green + 65536 blue, or, with the top bit set
// (&H800000nn), the system colour nn as this desktop's palette shows it; text
// that is not a number is black.
QColor HeadColour(const QString& stored);
QString HeadColourText(const QColor& colour);

// "BillSetting": the properties of one placed item. Apply copies the boxes into
// the item (letters in a number box give 0); Cancel and Esc leave it unchanged.
class BillPropFrm : public QDialog {
    Q_OBJECT

public:
    explicit BillPropFrm(const HeadItem& item, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLineEdit *txtcap = nullptr, *txttop = nullptr, *txtleft = nullptr, *txtheight = nullptr,
              *txtwidth = nullptr, *txtfn = nullptr, *txtfs = nullptr, *txtFb = nullptr,
              *txtcolor = nullptr;
    QPushButton *cmdApply = nullptr, *cmdCancel = nullptr;

    const HeadItem& item() const { return item_; }
    // The choosers a double-click on the font name or the colour box opens.
    void chooseFont();
    void chooseColour();
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeadItem item_;
};

// "Setting For The Print": the designer of the bill heading. The working rows are
// the screen's own, in memory, until "&Save" puts them into LabHead.
class BillSettingFrm : public QWidget {
    Q_OBJECT

public:
    explicit BillSettingFrm(QWidget* parent = nullptr);

    QFrame* Frame1 = nullptr;  // the canvas, as wide as the report page
    ui::Grid* fg1 = nullptr;   // captions
    ui::Grid* fg2 = nullptr;   // sample values
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
    QMenu* Context = nullptr;

    const std::vector<HeadItem>& items() const { return items_; }
    // The label showing an item on the canvas, or null.
    QLabel* label(const QString& code) const;
    int canvasWidthTwips() const { return canvasWidth_; }
    static constexpr int kCanvasHeight = 4215;

    // A list row placed on the canvas (a double-click); false when its code is
    // blank or already placed.
    bool place(ui::Grid* list, int row);
    void remove(const QString& code);
    void editProperties(const QString& code);
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillLists();
    QLabel* addLabel(const HeadItem& item);
    void showItem(QLabel* l, const HeadItem& item);
    HeadItem* find(const QString& code);
    void drop(QLabel* l, const QPoint& canvasPoint);

    std::vector<HeadItem> items_;
    // The items as loaded, as stored then: a save writes what differs.
    std::vector<HeadItem> loaded_;
    std::vector<QLabel*> labels_;
    int canvasWidth_ = 0;
    QPoint grab_;  // pixels inside the dragged label
    QLabel* dragged_ = nullptr;
    QRubberBand* outline_ = nullptr;
    QString menuCode_;
};

}  // namespace receipts
