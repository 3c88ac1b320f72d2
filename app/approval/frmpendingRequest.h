#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

#include "app/core/ResultPage.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class zvDate;
namespace ui {
class Grid;
}

namespace approval {

// "Pending Request": the head-wise requests of every lab number that has a
// pending one (or, with "All Request", one approved within the days). The
// logged-in user ticks and unticks his own requests; Save writes what he changed.
class frmpendingRequest : public QDialog {
    Q_OBJECT
public:
    explicit frmpendingRequest(QWidget* parent = nullptr);

    enum Column : int {
        Labno = 0,
        PatientName,
        LabDate,
        TestCode,
        TestName,
        ApprovalUser,
        ApprovalDate,
        Approvals,
        PreviousStatus,
        Detail,
        ApprovalRequired,
    };
    static inline const QString kTicked = QString(QChar(0x2611));
    static inline const QString kEmpty = QString(QChar(0x2610));

    void LoadPendingRequests();
    void fg1_Click();
    void cmdsave_Click();
    // The lab numbers of the last load, trimmed and upper-cased, in order met.
    const QStringList& loadedLabs() const { return labs_; }

    QFrame* Picture2;
    QRadioButton* optpending;
    QRadioButton* optall;
    QFrame* dateRange;
    QLabel* Label1;
    QLabel* Label2;
    zvDate* fromdate;
    zvDate* todate;
    QPushButton* cmdrefresh;
    QPushButton* cmdsave;
    QFrame* Picture1;
    ui::Grid* fg1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutRequestGrid();
    void ShowDateRange();
    void toggle(int row);
    QStringList labs_;
    // The pages of the lab numbers listed, as the list read them: what the heads
    // ticked are approved as.
    std::vector<core::ResultPage> seen_;
};

}  // namespace approval
