#pragma once
#include <QWidget>

#include "ReferralCuts.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class Grid;
}

namespace reports {

// The cut percent of every department for one consultant, in its own table per
// kind: "Refer Cut" and "Perform Cut". A cut is a number, nothing, or "NA" (not
// applicable); neither of the last two is stored. Save replaces the
// consultant's rows in one go.
class DeptCutEditor : public QWidget {
    Q_OBJECT
public:
    const DeptCutKind kind;
    const QString conscode, Consname;

    void LoadFLEXGRID();
    // A key typed on the grid's code or name column.
    void searchcol(int ascii);
    // Writes the open cell editor back into its cell.
    void focusgrid();
    void cmdsearch_Click();
    void cmdsave_Click();
    void toggleReplaceFrame();

    ui::Grid* fg1;
    // Numbers of up to two decimals, or nothing: an empty cell is a department
    // without a cut, never a cut of 0.
    QLineEdit *txtflex, *txtper;
    QLabel *lblHead, *lblsearch;
    QRadioButton *optcode, *optname;
    QLineEdit* txtsearch;
    QGroupBox* framereplace;
    QCheckBox* chkNA;
    QPushButton *cmdsearch, *cmdreppercent, *cmdreplace, *cmdsave, *cmdexit;

protected:
    DeptCutEditor(DeptCutKind kind, const QString& name, const QString& caption,
                  const QString& head, const QString& consCode, const QString& consName,
                  QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridKey(int ascii);
    void fillCuts(const QString& text);

    bool byName_ = false;
    int editRow_ = -1;
    // The departments' cuts as listed (as stored then): a save writes what differs.
    std::vector<std::pair<QString, QString>> shownCuts_;
};

class CONSCUTREFER : public DeptCutEditor {
    Q_OBJECT
public:
    CONSCUTREFER(const QString& consCode, const QString& consName, QWidget* parent = nullptr);
};

class conscutperform : public DeptCutEditor {
    Q_OBJECT
public:
    conscutperform(const QString& consCode, const QString& consName, QWidget* parent = nullptr);
};

}  // namespace reports
