#pragma once
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class zvTextBox;

namespace printing {

// "customize your report": one of five styles, or a custom one composed on a live
// sample, stored as the one row of testfrm that every later preview reads.
//
// Controls: Combo1 (the styles), Combo2 (fonts), chkvline, chkhline, Chkhglight,
// Chkdiff, the border buttons Command4 (left), Command3 (top), Command6 (right),
// Command5 (bottom), the margins Text1 to Text4 (left, right, top, bottom),
// Cmdrestore, cmdok, cmdcancel; the sample's Label1 to Label30, Line1 to Line24
// and Shape1 to Shape5 inside fraSample.
class frmcustrep : public QDialog {
    Q_OBJECT
public:
    explicit frmcustrep(QWidget* parent = nullptr);

    void setstandard();
    void settabular();
    void setprofessional();
    void setcustom();
    void setdiffren();
    void changefont(const QString& name);
    void dispsetting(bool enabled);
    void applyStyle(int index);
    void restoreDefault();
    // Stores the style shown and closes.
    void save();

    bool borderShown(int line) const;  // 12 left, 13 top, 14 right, 24 bottom
    QLabel* sampleLabel(int n) const { return labels_[size_t(n - 1)]; }
    QFrame* sampleLine(int n) const { return lines_[size_t(n - 1)]; }
    QFrame* sampleShape(int n) const { return shapes_[size_t(n - 1)]; }

private:
    void showElements(const std::vector<int>& lines, const std::vector<int>& shapes, bool on);
    void setCheck(QCheckBox* box, bool on);
    void selectFont(const QString& name, bool exact);
    void loadMargins();

    QComboBox *Combo1, *Combo2;
    QCheckBox *chkvline, *chkhline, *Chkhglight, *Chkdiff;
    QPushButton *Command4, *Command3, *Command6, *Command5, *Cmdrestore, *cmdok, *cmdcancel;
    zvTextBox *Text1, *Text2, *Text3, *Text4;
    std::vector<QWidget*> custom_;
    std::vector<QLabel*> labels_;
    std::vector<QFrame*> lines_;
    std::vector<QFrame*> shapes_;
};

}  // namespace printing
