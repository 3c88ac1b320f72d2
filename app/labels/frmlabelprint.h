#pragma once
#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "SampleCollection.h"
#include "platform/base/Collection.h"
#include "platform/base/DateTime.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;
namespace ui {
class Grid;
}

namespace labels {

// "Sample Collection / Label Printing": the collection desk's list of bookings, the
// chosen booking's collection mark, its tests with the samples that come later, its
// pre-samples and its sample labels. Everything is written at once; there is no Save.
// frmlabelprint.cpp: the window, the list and the keys; frmlabelprintBooking.cpp: the
// selection, the mark, the test grid and the pre-samples; frmlabelprintLabels.cpp:
// the label grid and the printing.
class frmlabelprint : public QWidget {
    Q_OBJECT
public:
    explicit frmlabelprint(QWidget* parent = nullptr);

    static inline const QColor kPrinted{255, 255, 192};
    static inline const QColor kMarked{255, 255, 0};
    static inline const QColor kUnmarked{255, 255, 255};

    // Controls, by the system's names.
    QLineEdit* txtlabnolike;
    QLineEdit* txtnamelike;
    QLineEdit* txtpatnolike;
    QPushButton* cmdShowData;
    QPushButton* cmdselectAll;
    QGroupBox* frmadvance;
    QComboBox* cmbdept;
    QRadioButton* rdbnotpnt;
    QRadioButton* rdbprinted;
    QRadioButton* rdball;
    QRadioButton* alldates;
    QRadioButton* month;
    QRadioButton* week;
    QRadioButton* specificdis;
    QRadioButton* opttoday;
    zvDate* zvDate1;
    zvDate* zvDate2;
    QPushButton* cmdShow;
    QPushButton* cmdprntselected;
    ui::Grid* Display;
    QLabel* lblResetLayout;
    QGroupBox* frmPatient;
    QLineEdit* txtlabno;
    QLineEdit* txtname;
    QLineEdit* txtage;
    QLineEdit* txtsex;
    QCheckBox* CHKSAMPLE;
    QLabel* lbluser;
    ui::Grid* fgtestname;
    ui::Grid* fgtest;
    QLabel* lblnarration;
    ui::Grid* fgGroup;
    ui::Grid* fgPreSample;

    // Column numbers of the booking list.
    int colLabno = 0, colName = 1, colAge = 2, colSex = 3, colDate = 4, colCode = 5,
        colTestName = 6, colPatno = 7, colType = 8, colCash = 9, colIsSelect = 10;
    // Of the test grid, the label grid and the pre-sample grid.
    static constexpr int kTestHead = 0, kTestCode = 1, kTestName = 2, kTestMark = 3,
                         kTestNarration = 4;
    static constexpr int kGroupCode = 0, kGroupSelect = 1, kGroupName = 2, kGroupType = 3,
                         kGroupQty = 4, kGroupPrinted = 5;
    static constexpr int kPreCode = 0, kPreName = 1, kPreTick = 2, kPreLabno = 3, kPreCollected = 4;

    // The window's routines.
    void gridLayout();
    void loadData();
    void displaycolor(int row);
    void clearAll();
    void DateEnable(bool dtstate);
    void LoadCombo();
    void showLabnoList(bool show);
    BookingListFilter currentFilter() const;
    // "Show": lays the list out again and loads it.
    void search();

    // The selection and the collection mark.
    void selectBooking(int row);
    void showCollectionState(const QString& labno);
    void markWithF7();
    void chksampleClicked();

    // The test grid and the samples that come later.
    void testgridLoad();
    void testgridLayout();
    void testnamegridLayout();
    void ADDhEADnAMEINgRID(const QString& name);
    void headFilter();
    void ischeckbox(int row);
    QStringList gettestcodes() const;

    // The pre-samples.
    void preSampleLoad(const QString& labno);
    void preSampleLayout();
    void preSampleClicked(int row, int col);

    // The label grid and printing.
    void groupgridLayout();
    void groupgridLoad(const QString& pcode);
    void groupgridcolor(int row);
    void groupClicked(int row, int col);
    void cmdselectAll_Click();
    void deselectAll();
    void cmdprntselected_Click();

    // The booking chosen (members the label printing reads).
    int currentRow = 0;
    QString patientCode;
    base::DateTime bookingDate;
    QString patientType;
    QString payMode;
    bool loading = true;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildWindow();
    void handleKey(int& key, int shift);
    void displayF11();
    void noSelectionForWorkSheet();
    void markRowSelected(int row, bool on);
    void setGroupMark(int row, bool on);
    bool shownOnce_ = false;
    std::vector<base::DateTime> rowDates_;  // each list row's booking date
    QSet<QString> headsSeen_;               // head names in the head-name grid, upper-cased
};

}  // namespace labels
