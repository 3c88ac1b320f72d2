#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace online {

// "Download Progress: 50 % (512 KB  of 1 MB ) Completed."; error 11 for a total of 0.
QString DownloadProgressText(qint64 received, qint64 total);

// "Update Corvantis": the maker's copier program downloaded into the program
// folder, kept only when its signature verifies against the installation's key,
// and started with the running version once the program's windows have closed.
class frmupdatecorvantis : public QDialog {
    Q_OBJECT
public:
    explicit frmupdatecorvantis(QWidget* parent = nullptr);

    QString status;

    // The whole update of the button.
    void update();
    bool CheckNetCon();
    void dowmloadfromwebsite();
    // Downloads the address into the file; the byte counts are kept.
    void DLoad(const QString& url, const QString& file);
    void DownloadProgress(qint64 received, qint64 total);
    void renameDownloadFiletoExe();
    bool renameExistingUpdate();
    void runExeFile();

    qint64 bytesReceived() const { return received_; }
    qint64 bytesTotal() const { return total_; }

    // Ends the program once the copier has started; tests put their own.
    static std::function<void()>& programEnd();

private:
    // Why the downloaded file cannot be trusted, or "" when its signature verifies.
    QString signatureProblem(const QString& url, const QString& file);

    qint64 received_ = 0;
    qint64 total_ = 0;
    bool progressFailed_ = false;
    QPushButton* cmdupdate;
    QProgressBar* ProgressBar1;
    QLabel* lblMsg2;
};

}  // namespace online
