#pragma once
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "Formulas.h"
#include "TESTCAPS.h"
#include "WorksheetRecords.h"
#include "platform/base/Collection.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;
namespace ui {
class Grid;
}

namespace results {

// "Worksheet View": the results of many lab numbers on one grid, test-wise (a row
// per lab number, a column per test) or patient-wise (rows of n test and value
// pairs per lab number), typed cell by cell and saved together.
class frmgridperform : public QWidget {
    Q_OBJECT
public:
    explicit frmgridperform(QWidget* parent = nullptr);

    // The cell map of the grid being built.
    int getcolno(const QString& testCode, const QString& testName, const QString& headName);
    int getcolnoPatient(const QString& testCode, const QString& testName, const QString& headName,
                        int row);
    int getrowno(const QString& labno, const QString& patname);
    int getrownoPatient(const QString& labno, const QString& patname);
    TESTCAPS* getTestCap(int row, int col) const;
    void updtView(const TESTCAPS* field);

    // Cell entry. False when the value in the editor was refused (or not agreed
    // to): the editor stays open over its cell.
    bool gridfocus();
    void markSubheadasperformed(const QString& labno, int col);
    void markcolor(const TESTCAPS& field, const QString& value);

    // Writes the changed fields; false (the grid kept) when the save failed, or
    // when it left cells another desk changed, which then show what is stored.
    bool savedata();

    void cmdShow_Click();
    void cmdsave_Click();
    void Command1_Click();
    void cmdSelectLab_Click();
    void cmdSelecttests_Click();
    void Cmdprint_Click();
    // Esc and the close box: asks first when results are changed and unsaved.
    bool Esc_Key();
    // Whether any field holds a change not saved yet.
    bool hasUnsavedChanges() const;

    FieldCollection COllTest;
    base::CollectionPtr collmaintest;
    QString printheadtext;
    // The selection of the last Show, for the prints.
    WorksheetSelection shownSelection;

    QFrame* Frame1;
    QLabel* Label1;
    zvDate* zvfdate;
    QLabel* Label2;
    zvDate* zvtdate;
    QFrame* Frame3;
    QRadioButton* optAllLabs;
    QRadioButton* optLabSelected;
    QPushButton* cmdSelectLab;
    QLabel* Label3;
    QLineEdit* txthead;
    QLabel* lblheadername;
    QPushButton* cmdSelecttests;
    QFrame* Frame2;
    QRadioButton* opttest;
    QRadioButton* optpatient;
    QLabel* Label9;
    QComboBox* cmbcolselect;
    QPushButton* cmdShow;
    QPushButton* cmdsave;
    QPushButton* Command1;
    QPushButton* Cmdprint;
    QLabel* Label5;
    QLabel* lbllabno;
    QLabel* Label6;
    QLabel* lblpatnanme;
    QLabel* Label7;
    QLabel* lbltestname;
    QLabel* Label4;
    QLabel* lblunits;
    QLabel* Label8;
    QLabel* lblNormalRange;
    QLabel* lblPrintSettings;
    QGroupBox* frameAdjustwidth;
    QCheckBox* chklabdept;
    QCheckBox* chkhead;
    QCheckBox* Chkextraspace;
    ui::Grid* fg1;
    QLineEdit* txtedit;
    QComboBox* cmbedit;

    // Patient-wise: 2 x n + 4 columns.
    int patientColumnCount() const { return patientCols_; }
    QStringList selectedLabs() const;

    // The window opens at its design size.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void txthead_Leave();
    void fg1_KeyPress(int ascii);
    void fg1_DblClick();
    void fg1_RightClick();
    void fg1_EnterCell();
    bool refuseCancelled();
    // True, once said, when the cell's field is read-only to the user.
    bool refuseLocked(const TESTCAPS& f);
    // The formulas of a lab number, worked as result entry works them over the
    // values on the sheet and the stored results it does not show.
    FieldValueLookup valueLookup(const QString& labno) const;
    FormulaOutcome workFormula(const TESTCAPS& f) const;
    void keepFormulasInStep(const QString& labno);
    void resetAfterSave();
    // Save Data's click: false when the save failed and the grid stays.
    bool saveAndReset();
    // The cells read again and shown as stored.
    void showStoredAgain(const std::vector<TestcapsPtr>& cells);
    void lockInputs(bool locked);
    void clearDetails();
    void commitAndMove(int rowStep, int colStep);
    void buildGrid(const std::vector<WorksheetEntry>& entries, bool patientWise, int pairs);

    base::CollectionPtr collselectedlabs_;
    int firstPairCol_ = 4;
    int patientCols_ = 0;
    // Rows and columns the cell map has taken; the grid may hold more, made
    // ready at once so a build does not grow it a row at a time.
    int usedRows_ = 4;
    int usedCols_ = 4;
    bool loaded_ = false;
    bool closing_ = false;
    bool committing_ = false;
    int editRow_ = -1;
    int editCol_ = -1;
    // The cell map of the last build.
    QHash<QString, int> rowOfLab_;
    QHash<QString, int> colOfCode_;
    QHash<QString, QList<int>> rowsOfLab_;
    QHash<QPair<int, int>, int> fieldAt_;  // cell to index in COllTest
    StoredOperands storedOperands_;
    // The user may modify results (read at Show).
    bool mayModify_ = true;
};

}  // namespace results
