#include "app/online/frmCorvantisOnlienUpdload.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/online/PortalUpload.h"
#include "app/online/ScreenParts.h"
#include "platform/base/Error.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "zvDate.h"

namespace online {

namespace {

// 500 twips from the window's top left corner, in front of the other controls.
void placeFrame(QWidget* frame) {
    frame->move(500 / 15, 500 / 15);
    frame->adjustSize();
    frame->raise();
}

}  // namespace

std::function<void(QWidget*)>& frmCorvantisOnlienUpdload::syncScreenOpener() {
    static std::function<void(QWidget*)> opener;
    return opener;
}

frmCorvantisOnlienUpdload::frmCorvantisOnlienUpdload(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCorvantisOnlienUpdload"));
    setWindowTitle(QStringLiteral("Upload Corvantis Onlline"));
    Label1 = new QLabel(QStringLiteral("Choose Date for Uploading Data to Corvantis Portal"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtValue = new zvDate(this);
    dtValue->setObjectName(QStringLiteral("dtValue"));
    cmdUpload = NamedButton(this, "cmdUpload", QStringLiteral("Upload"));
    cmdAdvance = NamedButton(this, "cmdAdvance", QStringLiteral("Advance"));
    lblRecordAffect = new QLabel(QStringLiteral("No of Data to be Uploaded"), this);
    lblRecordAffect->setObjectName(QStringLiteral("lblRecordAffect"));
    lblMessage = new QLabel(QStringLiteral("Phase I"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->hide();
    lblhlp = new QLabel(QStringLiteral("F5: Settings"), this);
    lblhlp->setObjectName(QStringLiteral("lblhlp"));
    grd_Show = new ui::Grid(this);
    grd_Show->setObjectName(QStringLiteral("grd_Show"));
    grd_Show->setCols(3);
    grd_Show->setRows(2);
    grd_Show->setFixedRows(1);
    grd_Show->setFixedCols(0);
    grd_Show->setTextMatrix(0, 0, QStringLiteral("Lab No."));
    grd_Show->setTextMatrix(0, 1, QStringLiteral("Upload Status"));
    grd_Show->setTextMatrix(0, 2, QStringLiteral("Detail"));
    grd_Show->setColWidth(0, 1500);
    grd_Show->setColWidth(1, 1500);
    grd_Show->setColWidth(2, 4500);

    frameSettings = new QGroupBox(QStringLiteral("Settings"), this);
    frameSettings->setObjectName(QStringLiteral("frameSettings"));
    // The frame floats over the grid, so it paints its own background.
    frameSettings->setAutoFillBackground(true);
    lblurl = new QLabel(QStringLiteral("URL for Upload"), frameSettings);
    lblurl->setObjectName(QStringLiteral("lblurl"));
    txtservice = new QLineEdit(frameSettings);
    txtservice->setObjectName(QStringLiteral("txtservice"));
    txtservice->setMinimumWidth(420);
    cmdSave = NamedButton(frameSettings, "cmdSave", QStringLiteral("Save Settings"));
    auto* settings = new QVBoxLayout(frameSettings);
    settings->addWidget(lblurl);
    settings->addWidget(txtservice);
    settings->addWidget(cmdSave, 0, Qt::AlignRight);
    frameSettings->hide();

    ErrorDetail = new QGroupBox(QStringLiteral("Error Detail"), this);
    ErrorDetail->setObjectName(QStringLiteral("ErrorDetail"));
    ErrorDetail->setAutoFillBackground(true);
    rtxtErrorDetail = new rtf::RichTextBox(ErrorDetail);
    rtxtErrorDetail->setObjectName(QStringLiteral("rtxtErrorDetail"));
    rtxtErrorDetail->setReadOnly(true);
    rtxtErrorDetail->setMinimumSize(420, 160);
    cmdClose = NamedButton(ErrorDetail, "cmdClose", QStringLiteral("Close"));
    auto* detail = new QVBoxLayout(ErrorDetail);
    detail->addWidget(rtxtErrorDetail);
    detail->addWidget(cmdClose, 0, Qt::AlignRight);
    ErrorDetail->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(dtValue);
    top->addWidget(cmdUpload);
    top->addWidget(cmdAdvance);
    top->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(lblRecordAffect);
    status->addStretch();
    status->addWidget(lblMessage);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(status);
    all->addWidget(grd_Show, 1);
    all->addWidget(lblhlp);
    setMinimumSize(720, 480);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::F1 + 4) {
            key = 0;
            toggleSettings();
        } else if (key == ui::vbKey::F1 + 9) {
            key = 0;
            if (syncScreenOpener()) syncScreenOpener()(this);
        }
    });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    connect(cmdUpload, &QPushButton::clicked, this, [this] { upload(); });
    connect(cmdAdvance, &QPushButton::clicked, this, [this] { advance(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { toggleErrorDetail(); });
    connect(grd_Show, &QTableWidget::cellDoubleClicked, this, [this] { toggleErrorDetail(); });

    txtservice->setText(StoredUploadAddress());
    client_.serviceUrl = txtservice->text();
}

void frmCorvantisOnlienUpdload::toggleSettings() {
    frameSettings->setVisible(!frameSettings->isVisible());
    if (frameSettings->isVisible()) placeFrame(frameSettings);
}

void frmCorvantisOnlienUpdload::toggleErrorDetail() {
    ErrorDetail->setVisible(!ErrorDetail->isVisible());
    if (ErrorDetail->isVisible()) placeFrame(ErrorDetail);
    const int row = grd_Show->row();
    if (row >= grd_Show->fixedRows() && row < grd_Show->rows())
        rtxtErrorDetail->setPlainText(grd_Show->textMatrix(row, 2));
}

void frmCorvantisOnlienUpdload::saveSettings() {
    try {
        db::Connection& conn = core::SharedConnection();
        core::InTransaction(conn, [&] {
            core::ExecuteSql(QStringLiteral("delete from UPLOADWEBSERVICE"), &conn, true);
            core::ExecuteSqlWith(
                QStringLiteral("insert into UPLOADWEBSERVICE (URLUPLOAD) values (?)"),
                {txtservice->text()}, &conn, true);
        });
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The settings were not saved."), e,
                            QStringLiteral("Upload settings"));
    }
}

void frmCorvantisOnlienUpdload::upload() {
    client_.serviceUrl = txtservice->text();
    SyncdataforDateforcibleThisForm(dtValue->value());
}

void frmCorvantisOnlienUpdload::advance() {
    client_.serviceUrl = txtservice->text();
    try {
        for (const QString& table : AlignedTables()) syncTableStructure(client_, table);
        ui::msgBox(QStringLiteral("Successfully Completed"));
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Error :") + e.description());
    }
}

void frmCorvantisOnlienUpdload::showProgress(const QString& text) {
    lblRecordAffect->setText(text);
    lblRecordAffect->repaint();
    emit progressShown(text);
}

void frmCorvantisOnlienUpdload::showPhase(const QString& text) {
    lblMessage->show();
    lblMessage->setText(text);
    lblMessage->repaint();
    emit progressShown(text);
}

void frmCorvantisOnlienUpdload::addResult(const QString& key, bool ok, const QString& detail) {
    // Newest on top, directly below the header.
    grd_Show->addItem(key.trimmed() + QLatin1Char('\t') +
                          (ok ? QStringLiteral("OK") : QStringLiteral("Error")) +
                          QLatin1Char('\t') +
                          QString(detail).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed(),
                      1);
    grd_Show->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmCorvantisOnlienUpdload::SyncdataforDateforcibleThisForm(const base::DateTime& day) {
    grd_Show->clearCells();
    grd_Show->setRows(2);
    grd_Show->setTextMatrix(0, 0, QStringLiteral("Lab No."));
    grd_Show->setTextMatrix(0, 1, QStringLiteral("Upload Status"));
    grd_Show->setTextMatrix(0, 2, QStringLiteral("Detail"));
    try {
        const PortalClient::RunSettings once(client_);
        // The bookings deleted here first, whatever their day: a new booking of such
        // a number is inserted only once the portal no longer holds the old one.
        BookingRunTold toldDeleted;
        toldDeleted.after = [&](const QString& labno, bool ok, const QString& message) {
            addResult(labno + QStringLiteral(" (deleted)"), ok && message == QLatin1String("Done"),
                      message);
        };
        const QStringList stillHeld = TellPortalDeletions(client_, toldDeleted);
        QStringList bookings;
        for (const QString& labno : BookingsToUpload(day)) {
            if (stillHeld.contains(labno.trimmed(), Qt::CaseInsensitive))
                addResult(labno, false,
                          QStringLiteral("The portal still holds the deleted booking of this "
                                         "number; this booking is sent once it has taken the "
                                         "deletion."));
            else
                bookings << labno;
        }
        const int n = int(bookings.size());
        showProgress(QStringLiteral("Total No of Bookings to be uploaded %1").arg(n));
        BookingRunTold told;
        told.before = [&](int i) {
            showProgress(QStringLiteral("Total No of Bookings to be uploaded %1 Left %2")
                             .arg(n)
                             .arg(n - i - 1));
        };
        told.after = [&](const QString& labno, bool ok, const QString& message) {
            addResult(labno, ok && message == QLatin1String("Done"), message);
        };
        UploadBookings(client_, bookings, true, told);
        const std::pair<const char*, const char*> phases[] = {
            {"Phase I Completed", "Test Lib Code"},
            {"Phase II Completed", "Test Lib Tr Code"},
            {"Completed", "Test Head Code"},
            {"Phase IV Completed", "Cunsultant Code"},
            {"Phase V Completed", "Header Footer"}};
        for (size_t p = 0; p < MasterTables().size(); ++p) {
            showPhase(QLatin1String(phases[p].first));
            TestLib(QLatin1String(MasterTables()[p].table), day);
            grd_Show->setTextMatrix(0, 0, QLatin1String(phases[p].second));
        }
        showPhase(QStringLiteral("Completed"));
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Portal upload: ") + e.description(), false, 1, &e);
        ui::msgBox(QStringLiteral("Error :") + e.description());
    }
}

void frmCorvantisOnlienUpdload::TestLib(const QString& table, const base::DateTime&) {
    const QStringList keys = MasterKeysToUpload(table);
    const int n = int(keys.size());
    if (n > 0) {
        showProgress(QStringLiteral("Now %1 Table to be uploaded %2").arg(table).arg(n));
        grd_Show->setTextMatrix(0, 0, table + QStringLiteral(" Code"));
    }
    const bool whole = table.compare(QLatin1String("WebReportSettings"), Qt::CaseInsensitive) == 0;
    for (int i = 1; i <= n; ++i) {
        const QString& key = keys[i - 1];
        showProgress(QStringLiteral("Total Record to be uploaded %1 Left %2").arg(n).arg(n - i));
        QString message;
        const bool ok = uploadMasterTable(client_, key, table, message);
        if (ok) MarkMasterUploaded(key, table);
        addResult(whole ? QStringLiteral("Header Footer ") : key,
                  ok && message == QLatin1String("Done"), message);
    }
}

}  // namespace online
