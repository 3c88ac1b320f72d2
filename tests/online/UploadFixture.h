#pragma once
// Bookings saved as the booking screen saves them, the online tables, and a
// portal peer that runs what it receives on a database of its own, made from the
// program's declarations of the ten tables.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "OnlinePeers.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/online/PortalUpload.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "booking/SaveFixture.h"
#include "platform/ui/Grid.h"
#include "support/WhenShown.h"
#include "zvDate.h"

namespace onlinetest {

class UploadTest : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables(
            {QStringLiteral("consmast"), QStringLiteral("UPLOADWEBSERVICE"),
             QStringLiteral("WebReportSettings"), QStringLiteral("culturetest")});
        lab.setSetting(QLatin1String(online::kPortalNamespaceSetting), kPortalNamespace);
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        portal.reset();
        SaveTest::TearDown();
    }
    // The portal's database with the ten tables, and its peer.
    void startPortal(const QStringList& tables = online::AlignedTables()) {
        portal = lab.folder.openLocalDatabase(QStringLiteral("portal.mdb"));
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (tables.contains(t.name, Qt::CaseInsensitive))
                core::EnsureTable(t.fields, t.name, portal.get());
        OnlinePeerOptions o;
        o.db = portal->localFilePath();
        peer = std::make_unique<OnlinePeer>(o);
        ASSERT_GT(peer->port(), 0);
    }
    QString portalUrl() const {
        return peer->url(QStringLiteral("/corvantisonline/corvantiswebservice.asmx"));
    }
    QStringList portalRows(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = portal->query(sql); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << core::ToStr(rs.value(i)).trimmed();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    QString book(const QStringList& codes, int hour = 10, int minute = 30) {
        booking::BookingEntry e =
            entry(codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.zvhours = QString::number(hour);
        e.zvminutes = QString::number(minute);
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        return testsupport::child<T>(w, name);
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The grid's rows below the header, cells joined by "|".
    static QStringList gridRows(ui::Grid* g) {
        QStringList out;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            const QString row = g->textMatrix(r, 0) + QLatin1Char('|') + g->textMatrix(r, 1) +
                                QLatin1Char('|') + g->textMatrix(r, 2);
            if (row != QLatin1String("||")) out << row;
        }
        return out;
    }

    db::ConnectionPtr portal;
    std::unique_ptr<OnlinePeer> peer;

private:
    int booked_ = 0;
};

}  // namespace onlinetest
