#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QRegularExpression>

#include "AnsweringPortal.h"
#include "UploadFixture.h"
#include "app/booking/LabDeletion.h"
#include "app/core/Logs.h"
#include "app/online/frmCorvantisOnlienUpdload.h"
#include "platform/rtf/RichTextBox.h"

using namespace testsupport;
using namespace onlinetest;
using online::frmCorvantisOnlienUpdload;

namespace {

class PortalUpload : public UploadTest {
protected:
    frmCorvantisOnlienUpdload* open(shell::MDIForm1& main) {
        main.runMenu(QStringLiteral("mnuUploadData"));
        const auto screens = main.findChildren<frmCorvantisOnlienUpdload*>();
        EXPECT_EQ(screens.size(), 1);
        return screens.isEmpty() ? nullptr : screens.back();
    }
    void upload(frmCorvantisOnlienUpdload* s, const QString& url) {
        child<QLineEdit>(s, "txtservice")->setText(url);
        child<zvDate>(s, "dtValue")->setValue(day().datePart());
        click(child<QPushButton>(s, "cmdUpload"));
    }
    QString flags(const QString& labno) {
        return lab
            .rowsOf(QStringLiteral("select isuploaded, ismodified from labm where labno = ?"),
                    {labno})
            .join(QLatin1Char(';'));
    }
    // Another workstation's connection to the same database.
    db::ConnectionPtr openElsewhere() {
        if (GetParam() == LabBackend::MariaDb) return lab.maria->openAnother();
        auto conn = std::make_shared<db::Connection>();
        conn->openLocalFile(lab.conn->localFilePath(), false);
        return conn;
    }
    online::PortalClient portalClient() {
        online::PortalClient client;
        client.serviceUrl = portalUrl();
        return client;
    }
    // Just after the portal accepts `byOther`, another workstation saves a result on it;
    // just after it accepts `byThis`, this one does.
    online::BookingRunTold resultSavedOnceAccepted(db::Connection& elsewhere,
                                                   const QString& byOther, const QString& byThis) {
        online::BookingRunTold told;
        told.after = [&elsewhere, byOther, byThis, this](const QString& labno, bool accepted,
                                                         const QString&) {
            if (!accepted) return;
            const QString result =
                QStringLiteral("update labtest set tval = '12.5' where labno = ?");
            if (labno == byOther) elsewhere.execute(result, {labno});
            if (labno == byThis) lab.conn->execute(result, {labno});
        };
        return told;
    }
};

TEST_P(PortalUpload, TheDaysBookingsAndMastersReachThePortalOnceAndEditsReplaceTheirRows) {
    startPortal();
    const QString first = book({"CBC", "ESR"});
    const QString late = book({"GLU"});
    lab.conn->execute(QStringLiteral("update labm set tdate = ? where labno = ?"),
                      {base::DateTime::fromParts(2023, 12, 15, 23, 59, 30), late});
    // A paragraph result of two lines.
    lab.conn->execute(
        QStringLiteral("update labtest set tval = ? where labno = ? and tcode = 'ESR'"),
        {QStringLiteral("Moderately raised.\r\nRepeat after a week."), first});
    const QString nextDay = book({"GLU"});
    lab.conn->execute(QStringLiteral("update labm set tdate = ? where labno = ?"),
                      {base::DateTime::fromParts(2023, 12, 16), nextDay});
    // A composite of two member rows not uploaded, one test and the web settings.
    lab.conn->execute(QStringLiteral("update testlibtr set isuploaded = 0 where mcode = 'LFT'"));
    lab.conn->execute(
        QStringLiteral("update testlib set isuploaded = 0, ismodified = 0 where code = 'CBC'"));
    lab.conn->execute(
        QStringLiteral("insert into WebReportSettings (isUploaded, Loginbased) "
                       "values (0, 1)"));

    shell::MDIForm1 main;
    frmCorvantisOnlienUpdload* s = open(main);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Upload Corvantis Onlline");
    EXPECT_EQ(child<QLabel>(s, "Label1")->text(),
              "Choose Date for Uploading Data to Corvantis Portal");
    EXPECT_EQ(child<QLabel>(s, "lblhlp")->text(), "F5: Settings");
    auto* grid = child<ui::Grid>(s, "grd_Show");
    EXPECT_EQ(grid->colWidth(0), 1500);
    EXPECT_EQ(grid->colWidth(2), 4500);
    upload(s, portalUrl());

    EXPECT_EQ(gridRows(grid), QStringList({"Header Footer|OK|Done", "LFT|OK|Done", "CBC|OK|Done",
                                           late + "|OK|Done", first + "|OK|Done"}));
    EXPECT_EQ(grid->textMatrix(0, 0), "Header Footer");
    EXPECT_EQ(child<QLabel>(s, "lblMessage")->text(), "Completed");
    EXPECT_EQ(flags(first), "1|0");
    EXPECT_EQ(flags(late), "1|0");
    EXPECT_EQ(flags(nextDay), "0|0");
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select isuploaded from testlibtr where mcode = 'LFT'")),
              QStringList({"1", "1"}));
    EXPECT_EQ(lab.text(QStringLiteral("select isuploaded from WebReportSettings")), "1");

    // Every row of the new bookings is on the portal, results with their line ends.
    const QString tests =
        QStringLiteral("select labno, tcode, rate, tval from labtest order by labno, tcode");
    EXPECT_EQ(portalRows(tests),
              lab.rowsOf(tests).filter(QRegularExpression("^(" + first + "|" + late + ")\\|")));
    const QString pays = QStringLiteral("select labno, amt from payment order by labno");
    EXPECT_EQ(portalRows(pays).size(), 2);
    EXPECT_EQ(portalRows(QStringLiteral("select code, name from patient")).size(), 1);
    EXPECT_EQ(portalRows(QStringLiteral("select scode from testlibtr order by scode")),
              QStringList({"ALT", "AST"}));

    // A second run sends nothing.
    peer->clearRequests();
    upload(s, portalUrl());
    EXPECT_EQ(peer->received(), 0);

    // An edit: a test and the payments deleted here go from the portal too.
    lab.conn->execute(QStringLiteral("delete from labtest where labno = ? and tcode = 'ESR'"),
                      {first});
    lab.conn->execute(QStringLiteral("delete from payment where labno = ?"), {first});
    lab.conn->execute(
        QStringLiteral("update labm set isuploaded = 0, ismodified = 1 where labno = ?"), {first});
    upload(s, portalUrl());
    EXPECT_EQ(gridRows(grid), QStringList({first + "|OK|Done"}));
    EXPECT_EQ(portalRows(QStringLiteral("select tcode from labtest where labno = '") + first + "'"),
              QStringList({"CBC"}));
    EXPECT_TRUE(portalRows(QStringLiteral("select * from payment where labno = '") + first + "'")
                    .isEmpty());
    EXPECT_EQ(flags(first), "1|0");
    for (const QJsonObject& r : peer->requests())
        ExpectSoapRequest(r, kPortalNamespace, QStringLiteral("updateDataonWeb"));
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(PortalUpload, PastedControlCharactersAreLeftOutTheBookingGoesAndTheLogSaysWhere) {
    startPortal();
    const QString labno = book({"CBC"});
    // A name and a result copied from elsewhere, each with characters XML cannot carry.
    lab.conn->execute(QStringLiteral("update patient set name = ?"),
                      {QStringLiteral("Asha\x01\vRao\x1b")});
    lab.conn->execute(QStringLiteral("update labtest set tval = ? where labno = ?"),
                      {QStringLiteral("Fair\x02growth"), labno});
    online::PortalClient client = portalClient();
    QStringList told;
    online::BookingRunTold run;
    run.after = [&told](const QString& l, bool accepted, const QString& message) {
        told << l + (accepted ? "|accepted|" : "|refused|") + message;
    };
    online::UploadBookings(client, {labno}, true, run);
    EXPECT_EQ(told, QStringList{labno + "|accepted|Done"});
    EXPECT_EQ(flags(labno), "1|0");
    EXPECT_EQ(portalRows(QStringLiteral("select name from patient")), QStringList{"Asha Rao"});
    EXPECT_EQ(portalRows(QStringLiteral("select tval from labtest")), QStringList{"Fairgrowth"});
    QFile file(core::ErrorLogPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QRegularExpression(
        "were left out of labtest\\.tval, Patient\\.name in the portal upload of booking " + labno +
            "\\.",
        QRegularExpression::CaseInsensitiveOption)))
        << log.toStdString();
}

// The rows of a group of bookings are read before its posts, and the marks come
// after them: a booking changed meanwhile, by another workstation or by this one, is
// not marked uploaded with what the portal got, and one the portal accepted before a
// failure stays marked.
TEST_P(PortalUpload, OnlyABookingThePortalHoldsAsItStandsHereIsMarkedUploaded) {
    startPortal();
    const QStringList labnos{book({"CBC"}), book({"ESR"}), book({"GLU"}), book({"CBC"})};
    db::ConnectionPtr elsewhere = openElsewhere();
    online::PortalClient client = portalClient();
    // A result saved on a new booking leaves its flags as they are.
    online::BookingRunTold told = resultSavedOnceAccepted(*elsewhere, labnos[0], labnos[2]);
    online::UploadBookings(client, online::BookingsToUpload(day()), true, told, 2);
    EXPECT_EQ(QStringList({flags(labnos[0]), flags(labnos[1]), flags(labnos[2]), flags(labnos[3])}),
              QStringList({"0|1", "1|0", "0|1", "1|0"}));
    const QString values = QStringLiteral("select labno, tval from labtest order by labno");
    EXPECT_EQ(portalRows(values),
              QStringList({labnos[0] + "|", labnos[1] + "|", labnos[2] + "|", labnos[3] + "|"}));

    // The next run replaces the portal's rows of the changed bookings.
    online::UploadBookings(client, online::BookingsToUpload(day()), true);
    EXPECT_EQ(flags(labnos[0]), "1|0");
    EXPECT_EQ(flags(labnos[2]), "1|0");
    EXPECT_EQ(portalRows(values), lab.rowsOf(values).filter(QRegularExpression(
                                      "^(" + labnos.join(QLatin1Char('|')) + ")\\|")));

    // The portal goes away in the middle of a group: what it accepted is marked.
    const QString d = book({"CBC"});
    const QString e = book({"ESR"});
    told.after = [&](const QString& labno, bool, const QString&) {
        if (labno == d) peer->stop();
    };
    EXPECT_THROW(online::UploadBookings(client, online::BookingsToUpload(day()), true, told, 5),
                 base::Error);
    EXPECT_EQ(flags(d), "1|0");
    EXPECT_EQ(flags(e), "0|0");
}

// A group's rows stand at the change mark the marks of the group before left: a change
// after it, by another workstation or by this one, still keeps the booking from its
// marks.
TEST_P(PortalUpload, AChangeAfterTheMarksOfTheGroupBeforeKeepsABookingFromItsMarks) {
    startPortal();
    const QStringList labnos{book({"CBC"}), book({"ESR"}), book({"GLU"}), book({"CBC"})};
    db::ConnectionPtr elsewhere = openElsewhere();
    online::PortalClient client = portalClient();
    const online::BookingRunTold told = resultSavedOnceAccepted(*elsewhere, labnos[1], labnos[3]);
    online::UploadBookings(client, labnos, true, told, 1);
    EXPECT_EQ(QStringList({flags(labnos[0]), flags(labnos[1]), flags(labnos[2]), flags(labnos[3])}),
              QStringList({"1|0", "0|1", "1|0", "0|1"}));
}

// Whatever row of a booking another workstation changes after its rows were read, and
// however slightly (a blank where there was nothing, one test fewer, a culture more),
// the booking is not marked uploaded, and the next run sends what it holds now; so
// too where the change was written before the reading and committed after it.
TEST_P(PortalUpload, AnyChangeToABookingsRowsDuringItsUploadSendsItAgain) {
    startPortal();
    struct Edit {
        const char* what;
        const char* sql;
        bool writtenBefore = false;
    };
    const Edit edits[] = {
        // First, so that no marks wait for its transaction.
        {"a result written before the reading",
         "update labtest set tval = 'Pending' where labno = ? and tcode = 'ESR'", true},
        {"a result", "update labtest set tval = 'Reactive' where labno = ? and tcode = 'CBC'"},
        {"a blank for nothing",
         "update labtest set remarks = '' where labno = ? and tcode = 'CBC' and remarks is null"},
        {"a test deleted", "delete from labtest where labno = ? and tcode = 'ESR'"},
        {"a culture added",
         "insert into labtestcult (labno, tcode, cultfld, cultval) values (?, 'CBC', 'ORG', "
         "'E. coli')"},
        {"a payment's amount", "update payment set amt = amt + 1 where labno = ?"},
        {"the patient's name",
         "update patient set name = 'Renamed' where code = (select pcode from labm where "
         "labno = ?)"},
    };
    QStringList labnos;
    for (size_t i = 0; i <= std::size(edits); ++i) labnos << book({"CBC", "ESR"});
    db::ConnectionPtr elsewhere = openElsewhere();
    db::ConnectionPtr pending = openElsewhere();
    pending->beginTransaction();
    for (size_t i = 0; i < std::size(edits); ++i) {
        if (!edits[i].writtenBefore) continue;
        EXPECT_EQ(pending->execute(QLatin1String(edits[i].sql), {labnos[qsizetype(i)]}), 1);
    }
    online::PortalClient client = portalClient();
    online::BookingRunTold told;
    told.after = [&](const QString& labno, bool accepted, const QString&) {
        const qsizetype i = labnos.indexOf(labno);
        if (!accepted || i >= qsizetype(std::size(edits))) return;
        if (edits[i].writtenBefore) {
            pending->commit();
        } else {
            EXPECT_EQ(elsewhere->execute(QLatin1String(edits[i].sql), {labno}), 1) << edits[i].what;
        }
    };
    // A group for each booking, in the order booked: they share their patient, whose
    // change would keep the bookings of its group read before it from their marks too.
    online::UploadBookings(client, labnos, true, told, 1);
    for (size_t i = 0; i < std::size(edits); ++i)
        EXPECT_EQ(flags(labnos[qsizetype(i)]), "0|1") << edits[i].what;
    EXPECT_EQ(flags(labnos.back()), "1|0") << "the booking left alone";

    online::UploadBookings(client, online::BookingsToUpload(day()), true);
    for (const QString& labno : labnos) EXPECT_EQ(flags(labno), "1|0");
    for (const QString& sql :
         {QStringLiteral("select labno, tcode, tval, remarks from labtest order by labno, tcode"),
          QStringLiteral("select labno, cultval from labtestcult order by labno"),
          QStringLiteral("select labno, amt from payment order by labno")})
        EXPECT_EQ(portalRows(sql), lab.rowsOf(sql)) << sql.toStdString();
}

// The calls of a run go one at a time in the order of the bookings, each once, and
// their outcomes are told in that order, each after the telling before it; a stop,
// whether the portal's or the caller's, in the middle of a group ends the run there:
// what the portal accepted is marked, and nothing else.
TEST_P(PortalUpload, CallsGoInOrderOnceEachAndAStopInAGroupEndsTheRunThere) {
    struct Case {
        const char* what;
        int failFrom;  // the post the portal fails, or -1
        int stopAt;    // the booking whose telling stops the run, or -1
    };
    const Case cases[] = {
        {"the whole day", -1, -1},
        {"the portal gone in the middle of the second group", 4, -1},
        {"the caller's stop in the middle of the second group", -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList labnos;
        for (int i = 0; i < 7; ++i) labnos << book({"CBC", "ESR"});
        AnsweringPortal answering(c.failFrom);
        online::PortalClient client;
        client.serviceUrl = answering.url();
        QStringList toldLines;
        online::BookingRunTold told;
        told.before = [&](int i) { toldLines << QStringLiteral("before %1").arg(i); };
        told.after = [&](const QString& labno, bool accepted, const QString& message) {
            toldLines << labno + QLatin1Char(' ') + message;
            EXPECT_TRUE(accepted);
            if (labno == labnos.value(c.stopAt)) throw base::Error(5, QStringLiteral("Stopped"));
        };
        const int last = c.failFrom >= 0 ? c.failFrom : c.stopAt >= 0 ? c.stopAt : 6;
        if (last < 6)
            EXPECT_THROW(online::UploadBookings(client, labnos, true, told, 3), base::Error);
        else
            online::UploadBookings(client, labnos, true, told, 3);
        QStringList expected;
        for (int i = 0; i <= last; ++i) {
            expected << QStringLiteral("before %1").arg(i);
            if (i != c.failFrom) expected << labnos[i] + QStringLiteral(" Done");
        }
        EXPECT_EQ(toldLines, expected);
        // The calls made while the run wrote marks or read rows may have gone past a
        // stop of the caller's, never past the portal's.
        const QStringList posted = answering.posted();
        EXPECT_EQ(posted, labnos.mid(0, posted.size()));
        EXPECT_GE(posted.size(), last + 1);
        if (c.failFrom >= 0) {
            EXPECT_EQ(posted.size(), c.failFrom + 1);
        }
        for (int i = 0; i < labnos.size(); ++i) {
            const bool accepted = i < posted.size() && i != c.failFrom;
            EXPECT_EQ(flags(labnos[i]), accepted ? "1|0" : "0|0") << labnos[i].toStdString();
        }
    }
}

// A group's rows are read together, by the range of its lab numbers where few other
// bookings lie between them: the bookings between (here sent already, or of another
// day) are neither sent, nor sent with another's rows, nor marked.
TEST_P(PortalUpload, BookingsNumberedBetweenAGroupsOwnAreLeftAsTheyAre) {
    struct Case {
        const char* what;
        std::vector<int> sent;      // of the case's eleven bookings, those of the run
        bool smallLetters = false;  // the second of them numbered in small letters
    };
    const Case cases[] = {
        {"one booking between them", {0, 1, 3, 4}},
        {"many between them", {0, 5, 10}},
        {"none between them", {6, 7, 8, 9}},
        {"a number in small letters among them", {0, 1, 3, 4}, true},
    };
    startPortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList all;
        for (int i = 0; i < 11; ++i) all << book({"CBC", "ESR"});
        // One of those between them was sent already.
        lab.conn->execute(QStringLiteral("update labm set isuploaded = 1 where labno = ?"),
                          {all[2]});
        if (c.smallLetters) {
            for (const char* table : {"labm", "labtest", "payment"})
                lab.conn->execute(QStringLiteral("update %1 set labno = ? where labno = ?")
                                      .arg(QLatin1String(table)),
                                  {all[1].toLower(), all[1]});
            all[1] = all[1].toLower();
        }
        QStringList labnos;
        for (const int i : c.sent) labnos << all[i];
        online::PortalClient client = portalClient();
        online::UploadBookings(client, labnos, true, {}, 4);
        // What the portal holds of the case's bookings.
        const auto ofCase = [&](const QStringList& rows, const QStringList& labnos) {
            QStringList out;
            for (const QString& row : rows)
                if (labnos.contains(row.section(QLatin1Char('|'), 0, 0))) out << row;
            return out;
        };
        for (const QString& sql :
             {QStringLiteral("select labno, tcode, rate from labtest order by labno, tcode"),
              QStringLiteral("select labno, amt from payment order by labno"),
              QStringLiteral("select labno, pcode from labm order by labno")})
            EXPECT_EQ(ofCase(portalRows(sql), all), ofCase(lab.rowsOf(sql), labnos))
                << sql.toStdString();
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(flags(all[i]), labnos.contains(all[i]) || i == 2 ? "1|0" : "0|0")
                << all[i].toStdString();
    }
}

// A booking of the next group that another workstation changes while the calls of the
// group before go is sent as it stands when its own call goes, and marked.
TEST_P(PortalUpload, ABookingChangedBeforeItsGroupsCallsIsSentAsItStandsThen) {
    startPortal();
    const QStringList labnos{book({"CBC"}), book({"ESR"}), book({"GLU"}), book({"CBC"})};
    db::ConnectionPtr elsewhere = openElsewhere();
    online::PortalClient client = portalClient();
    online::BookingRunTold onNext;
    onNext.after = [&](const QString& labno, bool accepted, const QString&) {
        if (accepted && labno == labnos[0])
            elsewhere->execute(
                QStringLiteral("update labtest set tval = 'Changed' where labno = ?"), {labnos[2]});
    };
    online::UploadBookings(client, labnos, true, onNext, 2);
    EXPECT_EQ(
        portalRows(QStringLiteral("select labno, tval from labtest order by labno")),
        QStringList({labnos[0] + "|", labnos[1] + "|", labnos[2] + "|Changed", labnos[3] + "|"}));
    for (const QString& labno : labnos) EXPECT_EQ(flags(labno), "1|0") << labno.toStdString();
}

// Another workstation commits a change to a booking while its call is on its way to
// the portal, whatever the run does meanwhile (telling outcomes, writing the marks of
// the group before, reading the next): that booking is not marked uploaded, and the
// bookings around it are.
TEST_P(PortalUpload, AChangeCommittedWhileItsCallIsOnItsWayKeepsABookingFromItsMarks) {
    for (const int group : {1, 3}) {
        SCOPED_TRACE(group);
        QStringList labnos;
        for (int i = 0; i < 7; ++i) labnos << book({"CBC", "ESR"});
        const QStringList changed{labnos[1], labnos[3], labnos[4]};
        db::ConnectionPtr elsewhere = openElsewhere();
        AnsweringPortal answering;
        answering.onPost = [&](const QString& labno) {
            if (changed.contains(labno))
                elsewhere->execute(
                    QStringLiteral("update labtest set tval = 'Changed' where labno = ?"), {labno});
        };
        online::PortalClient client;
        client.serviceUrl = answering.url();
        online::UploadBookings(client, labnos, true, {}, group);
        EXPECT_EQ(answering.posted(), labnos);
        for (const QString& labno : labnos)
            EXPECT_EQ(flags(labno), changed.contains(labno) ? "0|1" : "1|0") << labno.toStdString();
    }
}

TEST_P(PortalUpload, RefusedCallsKeepTheirFlagsAndAFailedTransportStopsTheRun) {
    const QString refused = book({"CBC"});
    const QString odd = book({"GLU"});
    lab.conn->execute(QStringLiteral("update labm set ismodified = 2 where labno = ?"), {odd});
    HttpPeer http;
    http.reply(QStringLiteral("<html><body>Server Error</body></html>"), 500);
    shell::MDIForm1 main;
    frmCorvantisOnlienUpdload* s = open(main);
    ASSERT_TRUE(s);
    upload(s, http.url(QStringLiteral("/")));
    auto* grid = child<ui::Grid>(s, "grd_Show");
    EXPECT_EQ(
        gridRows(grid),
        QStringList({odd + "|Error|The booking's edit mark is 2, neither 0 nor 1; it is not sent.",
                     refused + "|Error|Server Error"}));
    EXPECT_EQ(http.received(), 1);
    EXPECT_EQ(flags(refused), "0|0");
    EXPECT_EQ(flags(odd), "0|2");

    // A double click shows that row's detail.
    grid->setCurrent(2, 0);
    emit grid->cellDoubleClicked(2, 0);
    EXPECT_TRUE(child<QGroupBox>(s, "ErrorDetail")->isVisible() ||
                !child<QGroupBox>(s, "ErrorDetail")->isHidden());
    EXPECT_EQ(child<rtf::RichTextBox>(s, "rtxtErrorDetail")->toPlainText(), "Server Error");

    // Nothing listens: the run stops at its first call, with the transport's text.
    http.stop();
    prompts.expectMessageContaining(QStringLiteral("Error :"));
    upload(s, http.url(QStringLiteral("/")));
    EXPECT_EQ(gridRows(grid), QStringList());
    // A blank address sends nothing and names its setting.
    prompts.expectMessage(
        QStringLiteral("Error :The setting URLUPLOAD holds no address, so nothing was sent."));
    upload(s, QString());
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

// A booking deleted here after the portal took it leaves the portal at the next
// run, whatever its day, before a new booking of its number goes: the portal ends
// up with the new booking's rows alone. A deletion the portal refuses stays for the
// next run and holds the new booking back with it.
TEST_P(PortalUpload, ADeletedBookingLeavesThePortalBeforeANewBookingOfItsNumberGoes) {
    startPortal();
    const QString first = book({"CBC", "ESR"});
    const QString kept = book({"GLU"});
    shell::MDIForm1 main;
    frmCorvantisOnlienUpdload* s = open(main);
    ASSERT_TRUE(s);
    upload(s, portalUrl());
    ASSERT_EQ(flags(first), "1|0");
    ASSERT_TRUE(booking::DeleteLabNo(first));
    booking::BookingEntry again = entry({"GLU"}, first);
    ASSERT_TRUE(save(again));
    lab.conn->execute(QStringLiteral("update labm set tdate = ? where labno = ?"),
                      {base::DateTime::fromParts(2023, 12, 16, 9, 0), first});
    const QString tests = QStringLiteral("select labno, tcode from labtest order by labno, tcode");

    // The portal refuses: the deletion stays, and the new booking waits for it.
    HttpPeer http;
    http.reply(QStringLiteral("<html><body>Server Error</body></html>"), 500);
    child<zvDate>(s, "dtValue")->setValue(base::DateTime::fromParts(2023, 12, 16));
    child<QLineEdit>(s, "txtservice")->setText(http.url(QStringLiteral("/")));
    click(child<QPushButton>(s, "cmdUpload"));
    auto* grid = child<ui::Grid>(s, "grd_Show");
    EXPECT_EQ(
        gridRows(grid),
        QStringList({first + "|Error|The portal still holds the deleted booking of this number; "
                             "this booking is sent once it has taken the deletion.",
                     first + " (deleted)|Error|Server Error"}));
    EXPECT_EQ(flags(first), "0|0");

    // The next run for the new booking's day takes the old one off first.
    child<QLineEdit>(s, "txtservice")->setText(portalUrl());
    click(child<QPushButton>(s, "cmdUpload"));
    EXPECT_EQ(gridRows(grid), QStringList({first + "|OK|Done", first + " (deleted)|OK|Done"}));
    EXPECT_EQ(portalRows(tests), QStringList({first + "|GLU", kept + "|GLU"}));
    EXPECT_EQ(portalRows(QStringLiteral("select count(*) from labm")), QStringList{"2"});
    EXPECT_EQ(lab.number(QStringLiteral("select count(*) from Corvantis_PortalDeletions")), 0);
    // Told once: the next run has nothing to take off.
    peer->clearRequests();
    click(child<QPushButton>(s, "cmdUpload"));
    EXPECT_EQ(peer->received(), 0);
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(PortalUpload, TheRunShowsItsProgressAndPhasesInOrder) {
    startPortal();
    book({"CBC"});
    book({"ESR"});
    book({"GLU"});
    for (const char* t : {"testlib", "testlibtr", "testlibhead", "consmast"})
        lab.conn->execute(QStringLiteral("update %1 set isuploaded = 1").arg(QLatin1String(t)));
    lab.conn->execute(
        QStringLiteral("update testlib set isuploaded = 0, ismodified = 0 where "
                       "code in ('CBC', 'ESR', 'GLU', 'LFT')"));
    shell::MDIForm1 main;
    frmCorvantisOnlienUpdload* s = open(main);
    ASSERT_TRUE(s);
    QStringList shown;
    QObject::connect(s, &frmCorvantisOnlienUpdload::progressShown,
                     [&](const QString& t) { shown << t; });
    upload(s, portalUrl());
    for (const char* t :
         {"Total No of Bookings to be uploaded 3 Left 2", "Now testlib Table to be uploaded 4",
          "Total Record to be uploaded 4 Left 1"})
        EXPECT_TRUE(shown.contains(QLatin1String(t))) << t << "\n"
                                                      << shown.join("\n").toStdString();
    const QStringList phases = shown.filter(QRegularExpression("Completed$"));
    EXPECT_EQ(phases, QStringList({"Phase I Completed", "Phase II Completed", "Completed",
                                   "Phase IV Completed", "Phase V Completed", "Completed"}));
    auto* grid = child<ui::Grid>(s, "grd_Show");
    EXPECT_EQ(gridRows(grid).size(), 7);
    EXPECT_TRUE(gridRows(grid).first().startsWith("LFT|OK")) << "newest on top";
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(PortalUpload, SettingsAreSavedWholeOrNotAtAll) {
    shell::MDIForm1 main;
    frmCorvantisOnlienUpdload* s = open(main);
    ASSERT_TRUE(s);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    auto* grid = child<ui::Grid>(s, "grd_Show");
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_FALSE(child<QGroupBox>(s, "frameSettings")->isHidden());
    // The frame lies over the grid and must hide it.
    EXPECT_TRUE(child<QGroupBox>(s, "frameSettings")->autoFillBackground());
    EXPECT_EQ(child<QLabel>(s, "lblurl")->text(), "URL for Upload");
    child<QLineEdit>(s, "txtservice")->setText(QStringLiteral("http://portal.example.test/a.asmx"));
    click(child<QPushButton>(s, "cmdSave"));
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select URLUPLOAD from UPLOADWEBSERVICE")),
              QStringList({"http://portal.example.test/a.asmx"}));
    lab.failOn(QStringLiteral("UPLOADWEBSERVICE"), QStringLiteral("insert"));
    child<QLineEdit>(s, "txtservice")->setText(QStringLiteral("http://other.example.test/"));
    prompts.expectMessage(
        QStringLiteral("The settings were not saved. The details are in the error "
                       "log ") +
        core::ErrorLogPath() + ".");
    click(child<QPushButton>(s, "cmdSave"));
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select URLUPLOAD from UPLOADWEBSERVICE")),
              QStringList({"http://portal.example.test/a.asmx"}));
    // A new screen shows the stored address.
    main.runMenu(QStringLiteral("mnuUploadData"));
    EXPECT_EQ(child<QLineEdit>(main.findChildren<frmCorvantisOnlienUpdload*>().back(), "txtservice")
                  ->text(),
              "http://portal.example.test/a.asmx");
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_TRUE(child<QGroupBox>(s, "frameSettings")->isHidden());
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(PortalUpload, AdvanceAddsTheColumnsThePortalLacks) {
    const std::vector<db::Field> local{
        {QStringLiteral("X"), db::ado::Date, 0, {}},
        {QStringLiteral("N"), db::ado::Double, 0, {}},
        {QStringLiteral("labno"), db::ado::VarWChar, 20, {}},
        {QStringLiteral("T"), db::ado::VarWChar, 20, {}},
        {QStringLiteral("M"), db::ado::LongVarWChar, db::ado::LongTextSize, {}}};
    EXPECT_EQ(
        online::StructureStatements(QStringLiteral("labm"), local, {"LABNO"}),
        QStringList({" alter table labm add X  Date null ", " alter table labm add N  float null ",
                     " alter table labm add T  varchar(20) null ",
                     " alter table labm add M MEMO NULL "}));

    // The portal has bare tables: every local column is added.
    startPortal({});
    for (const QString& t : online::AlignedTables())
        portal->execute(QStringLiteral("create table %1 (zzkeep integer)").arg(t));
    shell::MDIForm1 main;
    frmCorvantisOnlienUpdload* s = open(main);
    ASSERT_TRUE(s);
    child<QLineEdit>(s, "txtservice")->setText(portalUrl());
    prompts.expectMessage(QStringLiteral("Successfully Completed"));
    click(child<QPushButton>(s, "cmdAdvance"));
    const db::Recordset localLabm = lab.conn->query(QStringLiteral("select * from labm where 1=2"));
    const db::Recordset portalLabm = portal->query(QStringLiteral("select * from labm where 1=2"));
    EXPECT_EQ(portalLabm.fieldCount(), localLabm.fieldCount() + 1);

    // Hostile replies are data: a column name that reads as SQL, an unknown child.
    HttpPeer http;
    http.reply(QStringLiteral(
        "<getTableStructureResult>&lt;Columns&gt;&lt;Column&gt;x'); drop table labm; "
        "--&lt;/Column&gt;&lt;Evil&gt;1&lt;/Evil&gt;&lt;/Columns&gt;</getTableStructureResult>"));
    child<QLineEdit>(s, "txtservice")->setText(http.url(QStringLiteral("/")));
    const int bookings = lab.rows(QStringLiteral("labm"));
    prompts.expectMessage(QStringLiteral("Successfully Completed"));
    click(child<QPushButton>(s, "cmdAdvance"));
    EXPECT_EQ(lab.rows(QStringLiteral("labm")), bookings);
    EXPECT_EQ(lab.conn->query(QStringLiteral("select * from labm where 1=2")).fieldCount(),
              localLabm.fieldCount());
    // A fault stops the alignment at its first table.
    http.clearRequests();
    http.reply(QStringLiteral("<faultstring>no table</faultstring>"), 500);
    prompts.expectMessage(QStringLiteral("no table"));
    prompts.expectMessage(QStringLiteral("Error :no table"));
    click(child<QPushButton>(s, "cmdAdvance"));
    EXPECT_EQ(http.received(), 1);
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

INSTANTIATE_TEST_SUITE_P(Databases, PortalUpload,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
