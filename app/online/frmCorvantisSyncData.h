#pragma once
#include <QWidget>

#include "app/online/PortalClient.h"
#include "platform/base/DateTime.h"

class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace ui {
class Grid;
}

namespace online {

// Sends every booking of the day, uploaded or not; no flag is changed.
void syncBookingsOfDay(PortalClient& client, const base::DateTime& day);

// "Sync Data for Corvantis": the portal's calls one by one, at the stored address.
class frmCorvantisSyncData : public QWidget {
    Q_OBJECT
public:
    explicit frmCorvantisSyncData(QWidget* parent = nullptr);

    void compareStructure();
    void syncData();
    void getData();
    void setData();

private:
    // Runs a call; an error reaches the user as a message.
    void run(const std::function<void()>& call);

    PortalClient client_;
    QLabel* lblWebservice;
    QLineEdit* txtservice;
    QLabel* lblDate;
    zvDate* dtupload;
    QPushButton* cmdSync;
    QPushButton* cmdcomparestruct;
    QLabel* Label1;
    QLineEdit* txtqry;
    QPushButton* cmdGet;
    QLabel* Label2;
    QLineEdit* txtset;
    QPushButton* cmdSetData;
    ui::Grid* fg1;
};

}  // namespace online
