#pragma once
#include <QDialog>
#include <QString>

#include "app/core/ColumnValues.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace labels {

// What the text item dialog and the field item dialog share: the item row they
// replace in the caller's table, the place, size, font and character boxes, the
// font box that opens the font dialog, and the checks of the caption and of the
// place against the label's size.
class LabelItemEntry : public QDialog {
    Q_OBJECT
public:
    QString mcode;          // the label's code (the row's mcode)
    QString code;           // the item's code
    QString ttable;         // the table that holds the row
    double MAINLABWID = 0;  // the label's width in twips
    double MAINLABHT = 0;   // its height in twips

    QGroupBox* Frame1;  // "Label Parameters In Inches ::"
    QLineEdit* lcaption;
    QLineEdit* ftext;  // font name, a back-quote and two blanks, the size
    zvTextBox* ltop;
    zvTextBox* lleft;
    zvTextBox* lwidth;
    zvTextBox* lheight;
    zvTextBox* tnochar;
    QPushButton* exitcomm;

    // Fills the boxes from the row and shows the dialog modally.
    int exec() override;
    // Checks the boxes; on the first refused one says why, moves there and stays.
    // Otherwise replaces the row with the boxes' values and closes the dialog
    // accepted (any other way of closing hands back nothing).
    bool exitcomm_Click();
    // The check a box makes when the focus leaves it; false when refused (said).
    bool checkBox(QWidget* box);

    // The font box as it reads for a font.
    static QString fontText(const QString& name, int size);
    // A stored place or size as the boxes take it: three decimals and no 0 before
    // the point (.542); the box then keeps two.
    static QString positionText(double inches);

protected:
    LabelItemEntry(const char* name, const char* title, const char* captionText,
                   const char* exitCaption, QWidget* parent);
    // The grid of the frame, for the rows a dialog adds under the common ones.
    QGridLayout* frameGrid() const { return grid_; }
    // Reads the row into the boxes (called only when a table is named).
    virtual void load() = 0;
    // The columns of the new row, in their order.
    virtual void rowColumns(core::ColumnValues& cols) = 0;
    // The barcode's columns, when the dialog has a barcode section shown.
    virtual void addBarcodeColumns(core::ColumnValues&) {}
    // Hands the edited values to the caller's members.
    virtual void handBack() = 0;
    virtual QString emptyCaptionMessage() const = 0;
    // The values read from the row: place, size, characters and font.
    void loadCommon(double top, double left, double width, double height, int nochar,
                    const QString& fontname, int fontsize);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The font box split into its name ("arial" when blank) and size (0 when none).
    QString fontName() const;
    int fontSize() const;

private:
    void openFontDialog();

    QGridLayout* grid_;
    bool inFontDialog_ = false;
    bool refusing_ = false;
};

}  // namespace labels
