#pragma once
#include <QWidget>

#include "app/online/PortalClient.h"
#include "platform/base/DateTime.h"

class QLabel;
class QPushButton;
class zvDate;

namespace ui {
class Grid;
}

namespace online {

// The status of one booking: the portal's copy read back and compared with the
// local row.
constexpr const char* kValueSame = "vALUE sAME";
constexpr const char* kValueNotSame = "vALUE not sAME";
constexpr const char* kNotOnPortal = "Not on portal";

// "Corvantis Online Verify": every booking of a day read back from the portal at
// the default portal address and compared with the local one.
class frmCorvantisOnlienVerify : public QWidget {
    Q_OBJECT
public:
    explicit frmCorvantisOnlienVerify(QWidget* parent = nullptr);

    void verify(const base::DateTime& day);

private:
    QString checkBooking(const QString& labno, const base::DateTime& day);

    PortalClient client_;
    QLabel* Label1;
    zvDate* dtValue;
    QPushButton* cmdVerify;
    QLabel* Label2;
    ui::Grid* grd_Show;
};

// True when the portal's row holds the local row's values: texts without regard to
// case and surrounding blanks, numbers by value, dates by day. The upload flags
// are left out: the portal's copy was sent before they were set.
bool SameAsPortal(const db::Recordset& local, const db::Recordset& portal);

}  // namespace online
