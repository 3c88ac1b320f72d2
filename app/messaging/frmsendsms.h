#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;
class zvDate;

namespace ui {
class Grid;
}

namespace messaging {

// "SMS": the bookings of a date range with their results composed into the
// laboratory's SMS provider text; the marked rows are queued in smstab.
class frmsendsms : public QWidget {
    Q_OBJECT
public:
    explicit frmsendsms(QWidget* parent = nullptr);

    // "Show": the bookings from the From date to the To date.
    void list();
    // "Send SMS": every marked row queued, in grid order.
    void sendMarked();
    // "SMS Settings": the provider dialog, then the marked rows composed again.
    void changeProvider();
    // Marks (all) or toggles a row; a row without a mobile number never changes.
    void ischeckbox(int row, bool all);
    bool isMarked(int row) const;

    static constexpr int kMark = 0, kLabno = 1, kName = 2, kMobile = 3, kResult = 4, kSent = 5,
                         kStatus = 6, kSms = 7;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadsmstexttogrid(int row);
    void showDetails(int row);
    void paintRow(int row);
    int lastRow() const;

    zvDate* frmdte;
    zvDate* todte;
    ui::Grid* fg;
    ui::Grid* fg1;
    QLineEdit* Text1;
    QLineEdit* txtProvider;
    QPushButton* cmdok;
    QPushButton* cmdsendsms;
    QPushButton* Cmdsettings;
    QPushButton* Command1;
    QString provider_;
};

}  // namespace messaging
