#include "app/online/frmupdatecorvantis.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/online/PortalClient.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/Signature.h"
#include "platform/net/Http.h"
#include "platform/ui/Prompter.h"

namespace online {

namespace {

const QString kPartFile = QStringLiteral("copyCorvantisExe.ex");
const QString kCopier = QStringLiteral("copyCorvantisExe.exe");
const QString kOldCopier = QStringLiteral("copyCorvantisExe_old.exe");
const QString kDownloaded =
    QStringLiteral(" Update Downloaded Successfully, restarting copyCorvantisExe ..");

QString sizeText(qint64 bytes) {
    const double kb = std::nearbyint(double(bytes) / 1024.0);
    if (kb > 1023)
        return base::numberText(base::roundHalfEven(kb / 1024.0, 3)) + QStringLiteral(" MB ");
    return base::numberText(kb) + QStringLiteral(" KB ");
}

QString folderFile(const QString& name) {
    return base::ProgramFolder::path() + QLatin1Char('/') + name;
}

// Moves a file over another in one step, so the target is never missing.
void replaceFile(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw base::Error(75, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

QString DownloadProgressText(qint64 received, qint64 total) {
    if (total <= 0) throw base::Error(11, QStringLiteral("Division by zero"));
    const double percent = std::nearbyint(double(received) / double(total) * 100.0);
    return QStringLiteral("Download Progress: ") + base::numberText(percent) +
           QStringLiteral(" % (") + sizeText(received) + QStringLiteral(" of ") + sizeText(total) +
           QStringLiteral(") Completed.");
}

std::function<void()>& frmupdatecorvantis::programEnd() {
    static std::function<void()> end = [] { QCoreApplication::quit(); };
    return end;
}

frmupdatecorvantis::frmupdatecorvantis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmupdatecorvantis"));
    setWindowTitle(QStringLiteral("Update Corvantis"));
    cmdupdate = new QPushButton(QStringLiteral("Update"), this);
    cmdupdate->setObjectName(QStringLiteral("cmdupdate"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    lblMsg2 = new QLabel(this);
    lblMsg2->setObjectName(QStringLiteral("lblMsg2"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cmdupdate, 0, Qt::AlignLeft);
    lay->addWidget(ProgressBar1);
    lay->addWidget(lblMsg2);
    lay->addStretch();
    resize(460, 160);
    connect(cmdupdate, &QPushButton::clicked, this, [this] { update(); });
}

void frmupdatecorvantis::update() {
    // One attempt at a time.
    cmdupdate->setEnabled(false);
    try {
        if (!CheckNetCon())
            ui::msgBox(QStringLiteral(
                "Your internet is not working. Please check for internet connection."));
        else
            dowmloadfromwebsite();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Update download: ") + e.description(), false, 1, &e);
        ui::msgBox(e.description());
    }
    cmdupdate->setEnabled(true);
}

bool frmupdatecorvantis::CheckNetCon() {
    return messaging::CheckNetCon(RequiredOnlineSetting(kUpdateRootUrlSetting));
}

void frmupdatecorvantis::dowmloadfromwebsite() {
    const QString url = RequiredOnlineSetting(kUpdateUrlSetting);
    ProgressBar1->show();
    lblMsg2->show();
    const QString part = folderFile(kPartFile);
    if (QFile::exists(part)) QFile::remove(part);
    DLoad(url, part);
    if (received_ != total_ || received_ <= 0) {
        ui::msgBox(QStringLiteral("File isn't downloaded properly."));
        ProgressBar1->hide();
        lblMsg2->hide();
        return;
    }
    // Downloaded code runs only when the maker signed it.
    if (const QString problem = signatureProblem(url, part); !problem.isEmpty()) {
        QFile::remove(part);
        ProgressBar1->hide();
        lblMsg2->hide();
        ui::msgBox(problem, ui::OkOnly + ui::Exclamation);
        return;
    }
    lblMsg2->setText(QStringLiteral("Downloading Complete"));
    try {
        renameDownloadFiletoExe();
    } catch (const base::Error& e) {
        ProgressBar1->hide();
        ui::msgBox(QStringLiteral("Unable to restore downloaded version to main \r\n") +
                   e.description());
        return;
    }
    if (ui::msgBox(status, ui::YesNo) == ui::Yes)
        runExeFile();
    else
        ui::msgBox(
            QStringLiteral("You can update your copyCorvantisExe anytime by visiting this "
                           "page with the downloaded file."));
    ProgressBar1->hide();
}

void frmupdatecorvantis::DLoad(const QString& url, const QString& file) {
    received_ = 0;
    total_ = 0;
    progressFailed_ = false;
    if (url.isEmpty()) {
        status = QStringLiteral("URL not provided");
        return;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw base::Error(75, file + QStringLiteral(" could not be written: ") + out.errorString());
    net::HttpRequest request = messaging::WebRequest(url);
    // The whole file, from its first byte.
    request.headers = {{"Range", "bytes=" + QByteArray::number(received_) + "-"}};
    int httpStatus = 0;
    request.headerSink = [&](const QByteArray& name, const QByteArray& value) {
        if (name == "content-length") {
            bool numeric = false;
            const qint64 length = value.toLongLong(&numeric);
            total_ = numeric ? length : 0;
        }
    };
    request.bodySink = [&](const QByteArray& piece) {
        if (out.write(piece) != piece.size()) return false;
        received_ += piece.size();
        DownloadProgress(received_, total_);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    try {
        httpStatus = net::httpRequest(request).status;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Update download: ") + e.description(), false, 1, &e);
    }
    // Only the file itself counts, not an error page.
    if (httpStatus != 200 && httpStatus != 206) received_ = 0;
    out.close();
    if (received_ > 0) status = kDownloaded;
}

void frmupdatecorvantis::DownloadProgress(qint64 received, qint64 total) {
    try {
        const QString text = DownloadProgressText(received, total);
        ProgressBar1->setValue(int(std::nearbyint(double(received) / double(total) * 100.0)));
        lblMsg2->setText(text);
    } catch (const base::Error& e) {
        // Once an attempt, not once a piece.
        if (progressFailed_) return;
        progressFailed_ = true;
        ui::msgBox(QStringLiteral("Error in Giving download progress. ") + e.description());
    }
}

void frmupdatecorvantis::renameDownloadFiletoExe() {
    replaceFile(folderFile(kPartFile), folderFile(kCopier));
}

bool frmupdatecorvantis::renameExistingUpdate() {
    if (QFile::exists(folderFile(kOldCopier))) QFile::remove(folderFile(kOldCopier));
    QFile::rename(folderFile(kCopier), folderFile(kOldCopier));
    return false;
}

QString frmupdatecorvantis::signatureProblem(const QString& url, const QString& file) {
    const QByteArray key = QByteArray::fromBase64(OnlineSetting(kUpdateKeySetting).toLatin1());
    if (key.isEmpty())
        return QStringLiteral(
                   "The update was not kept: the setting %1 holds no key to check "
                   "its signature with.")
            .arg(QLatin1String(kUpdateKeySetting));
    net::HttpResponse signature;
    try {
        signature = net::httpRequest(messaging::WebRequest(url + QStringLiteral(".sig")));
    } catch (const base::Error& e) {
        return QStringLiteral("The update was not kept: its signature could not be fetched (") +
               e.description() + QLatin1Char(')');
    }
    if (signature.status != 200)
        return QStringLiteral("The update was not kept: the site has no signature for it.");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("The update was not kept: ") + f.errorString();
    if (!crypto::verifyDetached(f.readAll(), signature.body, key))
        return QStringLiteral(
            "The update was not kept: its signature does not match the "
            "maker's key, so it may have been changed.");
    return {};
}

void frmupdatecorvantis::runExeFile() {
    // The program's windows close as at a normal exit, each asked about its work.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible()) continue;
        if (!w->close()) return;  // it keeps its work, and the program keeps running
    }
    const QString copier = folderFile(kCopier);
    QFile::setPermissions(copier, QFile::permissions(copier) | QFile::ExeOwner);
    if (!QProcess::startDetached(copier, {core::app().versionText}, base::ProgramFolder::path()))
        throw base::Error(53, kCopier + QStringLiteral(" could not be started."));
    close();
    programEnd()();
}

}  // namespace online
