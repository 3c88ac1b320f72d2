#pragma once
#include <QWidget>
#include <functional>

#include "app/online/PortalClient.h"
#include "platform/base/DateTime.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace rtf {
class RichTextBox;
}
namespace ui {
class Grid;
}

namespace online {

// "Upload Corvantis Onlline": one day's not-uploaded bookings, then the master
// tables, sent to the portal one call per booking or row; Advance aligns the
// portal's tables with the local ones.
class frmCorvantisOnlienUpdload : public QWidget {
    Q_OBJECT
public:
    explicit frmCorvantisOnlienUpdload(QWidget* parent = nullptr);

    // The whole run for the day; an error stops it with "Error :" and its text.
    void SyncdataforDateforcibleThisForm(const base::DateTime& day);
    void TestLib(const QString& table, const base::DateTime& day);
    // Replaces the stored address with the box's, in one transaction.
    void saveSettings();
    // Upload with the box's address.
    void upload();
    // The structure of the ten tables aligned, with the box's address.
    void advance();
    void toggleSettings();
    void toggleErrorDetail();

    // Opens "Sync Data for Corvantis" (F10); set by the shell.
    static std::function<void(QWidget*)>& syncScreenOpener();

signals:
    // Each progress and phase text as it is shown.
    void progressShown(const QString& text);

private:
    void addResult(const QString& key, bool ok, const QString& detail);
    void showProgress(const QString& text);
    void showPhase(const QString& text);

    PortalClient client_;
    QLabel* Label1;
    zvDate* dtValue;
    QPushButton* cmdUpload;
    QPushButton* cmdAdvance;
    QLabel* lblRecordAffect;
    QLabel* lblMessage;
    QLabel* lblhlp;
    ui::Grid* grd_Show;
    QGroupBox* frameSettings;
    QLabel* lblurl;
    QLineEdit* txtservice;
    QPushButton* cmdSave;
    QGroupBox* ErrorDetail;
    rtf::RichTextBox* rtxtErrorDetail;
    QPushButton* cmdClose;
};

}  // namespace online
