#pragma once
#include <QStringList>
#include <QWidget>
#include <vector>

class QPushButton;
class QRadioButton;
class zvDate;

namespace ui {
class Grid;
}

namespace reports {

// What Save says: "Saved Successfully", or which listed bookings another desk
// cancelled or deleted since the list was loaded (their marks as this Save would
// have changed them), left as they were and sent no message.
QString SavedDeliveriesText(const QStringList& gone, const QStringList& cancelled,
                            const QStringList& nowMarked, const QStringList& nowUnmarked);

// "Report Ready For delivery": the bookings of a period with their booked and
// performed tests, each marked complete or not. Save stores the marks changed in
// the grid and sends the report-delivered message to every marked booking that has
// not had it yet.
class frmdeliveryrep : public QWidget {
    Q_OBJECT
public:
    explicit frmdeliveryrep(QWidget* parent = nullptr);

    zvDate *zvfromdate, *zvtodate;
    QRadioButton *optpending, *optmarkComplete, *optall;
    QPushButton *cmdShow, *cmdsave, *cmdcancel;
    ui::Grid* fg1;

    void loadBlankFg();
    void loadData();
    void cmdsave_Click();
    void fg1_DblClick();
    void fg1_KeyDown(int& key);
    // A listed booking's mark, in the grid and for Save.
    void setMark(int row, bool complete);
    bool markOf(int row) const;

    static constexpr int ColLabNo = 0, ColName = 1, ColTests = 2, ColDone = 3, ColMark = 4;

private:
    QStringList labNos_;
    std::vector<char> marks_;

    // The marks as the list was loaded (or last saved), row by row from row 1:
    // Save writes only what changed since, so a mark set meanwhile at another
    // workstation on a booking left alone here stays.
    std::vector<char> stored_;
    // Whether the booking's report-delivered message went out, as far as this
    // screen knows.
    std::vector<char> sent_;
    // Whether the booking was cancelled when the list was loaded: the list shows the
    // cancelled bookings of the period too, and one cancelled then is marked as the
    // user sees it; only one cancelled since is held back.
    std::vector<char> cancelledAtLoad_;
};

}  // namespace reports
