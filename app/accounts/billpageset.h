#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class zvTextBox;

namespace rtf {
class RichTextBox;
}
namespace ui {
class Grid;
}

namespace accounts {

// A check box that a stored layout may show greyed (state 2), while a click only
// ever ticks or unticks it.
class FlagBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    // 0 unticked, 1 ticked, 2 greyed.
    int value() const;
    void setValue(int v);

protected:
    void nextCheckState() override;
};

// The print layout of one bill format, named by the format code the opener sets
// before showing it: the pageset row in the controls, the bill's columns in fg1
// (row 0 caption, row 1 the swap marker, row 2 the printed length), both written
// together by Save. Exit discards the changes.
class billpageset : public QDialog {
    Q_OBJECT
public:
    explicit billpageset(QWidget* parent = nullptr);

    QString FormatCode;

    void Form_Load();
    void PREVVALUES();
    void savedata();
    void loadgrid();
    void SAVEBILLPOS();
    void getGridValue(const QString& code, double width, double length, int col);
    void gridEdit(int KeyAscii);
    void dosHEADVISFALSE();
    void WINHEADVISFALSE();
    void SetDefaults();

    // The control of a pageset column or of any other name given here.
    template <class T>
    T* control(const QString& name) const {
        return qobject_cast<T*>(controls_.value(name.toLower()));
    }

    QTabWidget* SSTab1 = nullptr;
    ui::Grid* fg1 = nullptr;
    zvTextBox* zvTextBox1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    template <class T>
    T* make(QWidget* parent, const QString& name);
    void validateRange(const QString& box);
    void commitCellEdit();
    void swapColumns(int row, int col);
    void editRichText(const QString& box);
    int flag(const QString& box) const;
    bool ticked(const QString& box) const { return flag(box) == 1; }
    QRadioButton* option(const QString& name) const;

    QHash<QString, QWidget*> controls_;  // by lower-cased name
    QHash<QObject*, QString> rangeBoxes_;
    int printStyle_ = 0;
    bool loaded_ = false;
    // The swap choice: 65535 while a column is chosen.
    int swapColour_ = 0;
    int swapCol_ = -1;
    QString swapCaption_;
    double swapWidth_ = 0;
    int editCol_ = -1;
};

}  // namespace accounts
