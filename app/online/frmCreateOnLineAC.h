#pragma once
#include <QWidget>

#include <optional>

#include "app/online/OnlineReportDocument.h"
#include "app/online/PortalClient.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace base {
class Error;
}

namespace online {

// "Create Online Account": an account for a referring consultant on the online
// report service, recorded in QV_OnlineUserAccount; then the bookings of a range
// uploaded to it as one online report document.
class frmCreateOnLineAC : public QWidget {
    Q_OBJECT
public:
    explicit frmCreateOnLineAC(QWidget* parent = nullptr);

    QString getHTMLDataforString(const QString& text) const;

    void createAccount();
    void uploadData();
    // Leaving the consultant box: the typed code checked, or one chosen from the list.
    void checkConsultant();
    // Leaving the directory box: false with a message when the name is recorded.
    bool checkDirectory();

    // The service's address (webref, else the default setting).
    QString serviceUrl() const { return serviceUrl_; }

private:
    // The reply of one operation; nothing when it was a fault, which is shown.
    std::optional<QString> call(const QString& operation, const std::vector<SoapChild>& children);
    bool directoryRecorded(const QString& name);
    void fail(const QString& what, const base::Error& e);

    QString serviceUrl_;
    QGroupBox* fraAccount;
    QLabel* lblConsultant;
    QLineEdit* txtconscode;
    QLabel* lblDirectory;
    QLineEdit* txtdirname;
    QPushButton* cmdCreateAc;
    QGroupBox* fraUpload;
    QLabel* lblFrom;
    zvDate* txtfromDate;
    QLabel* lblTo;
    zvDate* txttoDate;
    QPushButton* cmdUploadData;
};

}  // namespace online
