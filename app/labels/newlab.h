#pragma once
#include <QFont>
#include <QLine>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>
#include <functional>
#include <vector>

#include "LabelWorkingCopy.h"
#include "platform/db/Connection.h"

class QLabel;
class QPushButton;

namespace ui {
class Grid;
}

namespace labels {

// "Labels": the designer of one label sheet at a time. The label is drawn at its
// true size as a white canvas with a ruler along its top and right edge, every item
// a caption on it; the items are placed, pressed to select them, dragged, aligned,
// sized, deleted and edited in their dialogs. Everything happens on a working copy
// (LabelWorkingCopy) that Save writes to the stored label.
class newlab : public QWidget {
    Q_OBJECT
public:
    explicit newlab(QWidget* parent = nullptr);
    ~newlab() override;

    // Template sizes of a new item, in twips.
    static constexpr int kTextWidth = 1365;
    static constexpr int kFieldWidth = 780;
    static constexpr int kItemHeight = 195;
    // The canvas's top in the window, in twips.
    static constexpr int kCanvasTop = 3361;

    int labcount = 0;  // text-item controls made
    int lcount = 0;    // ruler lines drawn
    int barcount = 0;
    int fldcount = 0;  // field-item controls made
    QString lcode;
    QString smcode;            // the current item: pressed, made or loaded last
    double lcurrentx = 0;      // insertion point, twips from the canvas's left
    int lcurrenty = 0;         // and from its top, whole twips
    QString ttable;            // the working item table
    QString ttable1;           // the working sheet table
    QString mastcode;          // the label being designed
    QString returntable;       // the wizard's table
    double mainlabwid = 5000;  // the label's width in twips
    double mainlabht = 5000;   // its height
    QString gridtable;         // the label's source table
    QStringList wizfields;
    int nextleft = 200;
    int nexttop = 100;
    QString lastfldcode = QStringLiteral("MCD00000");

    // The time an item code is made from; the clock unless a test sets it.
    std::function<QTime()> clock = [] { return QTime::currentTime(); };

    QPushButton* newcomm;
    QPushButton* opencomm;
    QPushButton* datacomm;
    QPushButton* settcomm;
    QPushButton* textcomm;
    QPushButton* fieldcomm;
    QPushButton* cmdautolabel;
    QPushButton* algleftcomm;
    QPushButton* altopcomm;
    QPushButton* msizecomm;
    QPushButton* delcomm;
    QPushButton* savecomm;
    QPushButton* prncomm;
    QPushButton* prvcomm;
    QPushButton* exitcomm;
    QPushButton* wizcomm;
    QWidget* Frame2;                // the canvas
    ui::Grid* fldgrid;              // the field list
    QLabel* talbar;                 // the barcode placeholder
    std::vector<QLabel*> minilab;   // text items, element 0 the template
    std::vector<QLabel*> fieldlab;  // field items, element 0 the template

    // The ruler's lines in twips of the window, in the order drawn.
    const std::vector<QLine>& rulerLines() const { return ruler_; }
    // The item controls on the canvas that show an item of the current label.
    QList<QLabel*> itemControls() const;
    QLabel* itemControl(const QString& code) const;
    LabelWorkingCopy& workingCopy() { return copy_; }

    void newcomm_Click();
    void opencomm_Click();
    void datacomm_Click();
    void settcomm_Click();
    void textcomm_Click();
    void fieldcomm_Click();
    void cmdautolabel_Click();
    void algleftcomm_Click();
    void altopcomm_Click();
    void msizecomm_Click();
    void delcomm_Click();
    // False when nothing was saved.
    bool savecomm_Click();
    void prncomm_Click();
    void prvcomm_Click();
    void wizcomm_Click();

    // Lists the fields of gridtable, then places one field item per chosen name.
    void showlabelsingrid(db::Connection* conn);
    // Shows the canvas at the label's size and draws the ruler.
    void scaledraw();
    // Takes the size of lcode's sheet row in the named table and draws.
    void loadmlabel(const QString& table);
    // The controls of a loaded item (inches), and of a field placed from the list
    // (twips) with its working row.
    void loadtext(double top, double left, double width, double height, const QString& code,
                  const QString& caption, const QString& tag);
    void loadimage(double top, double left, double width, double height, const QString& code);
    void loadfield(double top, double left, double width, double height, const QString& code,
                   const QString& tag);
    void loadmylabel(int left, int top, const QString& name);

    // The mouse on an item: a press toggles its selection and starts a drag; the
    // drag ends at a point of the canvas (in twips) or elsewhere.
    void pressItem(QLabel* item, QPoint inItemTwips);
    void dropItem(QLabel* item, QPoint canvasTwips);
    // Opens the item's dialog and takes its values.
    void editItem(QLabel* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QLabel* newItem(std::vector<QLabel*>& array, const QString& caption, const QString& code);
    void place(QLabel* item, double topTwips, double leftTwips, double widthTwips,
               double heightTwips);
    void setSelectedBorder(QLabel* item, bool selected);
    void clearItemControls();
    void showLabel(const QString& code);
    void alignItems(AlignKind kind);
    bool itemIsText(const QLabel* item) const;
    bool itemIsField(const QLabel* item) const;
    QString newCode();
    void layOut();

    LabelWorkingCopy copy_;
    QFont itemFont_;
    std::vector<QLine> ruler_;
    bool rulerShown_ = false;
    QLabel* dragged_ = nullptr;
    double dragx_ = 0;
    int dragy_ = 0;
    bool closing_ = false;
};

}  // namespace labels
