// Online doctor accounts and the report upload to them, against the report
// service peer, with the document compared to a golden file.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include "UploadFixture.h"
#include "app/online/OnlineReportDocument.h"
#include "app/online/frmCreateOnLineAC.h"
#include "platform/crypto/SecretBox.h"
#include "support/QueryPlans.h"

using namespace testsupport;
using namespace onlinetest;
using online::frmCreateOnLineAC;

namespace {

// Each test starts with the extra tables and the report namespace in place. A test that talks to a
// service calls startReportPeer with the answer it wants, and one that builds a document calls
// bookFixture for its rows. Both are left to the test, because the account tests need an empty
// account table and no bookings.
class OnlineAccounts : public UploadTest {
protected:
    void SetUp() override {
        UploadTest::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it is
        // asked for here before lab is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // bookFixture and the tests insert into these tables, so they must stand before a test
        // body runs.
        CreateDeclaredTables({QStringLiteral("QV_OnlineUserAccount"), QStringLiteral("labtestcult"),
                              QStringLiteral("AntiBiotics"), QStringLiteral("reposettings")});
        lab.setSetting(QLatin1String(online::kReportNamespaceSetting), kReportNamespace);
    }
    // The result is the fixed answer the service gives to a call. The address setting is written
    // last, since the port is known only once the peer runs, and a screen opened before that would
    // not find this peer. The return type stays void because ASSERT_GT needs it.
    void startReportPeer(const QString& result = QStringLiteral("Created")) {
        OnlinePeerOptions o;
        o.service = QStringLiteral("report");
        o.ns = kReportNamespace;
        o.result = result;
        peer = std::make_unique<OnlinePeer>(o);
        ASSERT_GT(peer->port(), 0);
        lab.setSetting(QLatin1String(online::kReportServiceUrlSetting),
                       peer->url(QStringLiteral("/OnlineCorvantis/Datalift.asmx")));
    }
    // Goes through the menu entry as a user does and takes the last screen found under the main
    // window. With no screen the failure is recorded and null comes back, so a caller must check
    // the pointer before using it.
    frmCreateOnLineAC* open(shell::MDIForm1& main) {
        main.runMenu(QStringLiteral("mnuCreateOnlineAc"));
        const auto screens = main.findChildren<frmCreateOnLineAC*>();
        EXPECT_FALSE(screens.isEmpty());
        return screens.isEmpty() ? nullptr : screens.back();
    }
    // One text per row with the columns joined by a bar, such as "DR1|Rao & Sons".
    QStringList accounts() {
        return lab.rowsOf(QStringLiteral("select code, dirname from QV_OnlineUserAccount"));
    }
    // Two bookings of the day referred by DR1: one with a culture and a result on two
    // lines, one without tests; the patient O'Neil & Sons.
    void bookFixture() {
        // The key file comes first, as the doctor's password is sealed further down.
        crypto::createKeyFile();
        first = book({"CBC"});
        second = book({"ESR"});
        // The second booking keeps its labm row and loses its tests, so the document also has to
        // cope with a booking that has no results.
        lab.conn->execute(QStringLiteral("delete from labtest where labno = ?"), {second});
        lab.conn->execute(QStringLiteral("update labtest set tval = ? where labno = ?"),
                          {QStringLiteral("5.2\r\nhigh"), first});
        // There is no where clause: both bookings go to DR1, and so belong to the one doctor the
        // account is for.
        lab.conn->execute(QStringLiteral("update labm set refcon = 'DR1'"));
        // The apostrophe, the ampersand and the angle brackets each need escaping in XML, and the
        // null dob covers a patient without a date of birth.
        lab.conn->execute(QStringLiteral("update patient set name = ?, addr1 = ?, dob = null"),
                          {QStringLiteral("O'Neil & Sons"), QStringLiteral("1 <Main> Road")});
        // This row and the next two inserts form a chain: CBC has a culture value, culturetest
        // ties CBC to the code AMP, and AntiBiotics gives AMP its name.
        lab.conn->execute(QStringLiteral("insert into labtestcult (labno, tcode, cultfld, "
                                         "cultval) values (?, 'CBC', 'ORG', 'E. coli')"),
                          {first});
        lab.conn->execute(
            QStringLiteral("insert into culturetest (tcode, abcode) values "
                           "('CBC', 'AMP')"));
        lab.conn->execute(
            QStringLiteral("insert into AntiBiotics (code, name) values ('AMP', 'Ampicillin')"));
        lab.conn->execute(
            QStringLiteral("insert into reposettings (code, descr, val) values "
                           "('RS1', 'Footer', 'Thanks')"));
        // Takes away a DR1 that may be there already, so that the insert below leaves one row with
        // a known password.
        lab.conn->execute(QStringLiteral("delete from consmast where code = 'DR1'"));
        // The password is stored sealed, while the upload is expected to carry it opened. Its
        // apostrophe shows that the opened text is escaped as well.
        lab.conn->execute(QStringLiteral("insert into consmast (code, name, loginid, passwd) "
                                         "values ('DR1', 'Dr One', 'drone', ?)"),
                          {crypto::seal(QStringLiteral("door'key"))});
        // A recognisable secret among the settings: the tests look for this text in the document
        // and expect the row's code without it.
        lab.setSetting(QStringLiteral("sypass"), QStringLiteral("settings-secret"));
    }
    // The lab numbers given by book(), empty until bookFixture has run. The golden text gets them
    // in place of its own.
    QString first, second;
};

// The steps build on each other: the account recorded by the first creation is what the duplicate
// check and the reopened screen find later. The peer's count runs on as well, so it is 0 after the
// refusal and still 1 after the duplicates.
TEST_P(OnlineAccounts, AnAccountIsCreatedOnceAndTheScreenThenOpensForUploads) {
    startReportPeer();
    shell::MDIForm1 main;
    frmCreateOnLineAC* s = open(main);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Create Online Account");
    QStringList captions;
    // Labels, group boxes and buttons are gathered in a fixed order and compared as one list,
    // letter for letter, the trailing blank of the last caption included.
    for (const char* n : {"lblConsultant", "lblDirectory", "lblFrom", "lblTo"})
        captions << child<QLabel>(s, n)->text();
    captions << child<QGroupBox>(s, "fraAccount")->title()
             << child<QGroupBox>(s, "fraUpload")->title()
             << child<QPushButton>(s, "cmdCreateAc")->text()
             << child<QPushButton>(s, "cmdUploadData")->text();
    EXPECT_EQ(captions, QStringList({"Consultant Name", "Directory Name",
                                     "From Date :", "To Date :", "Create Uer Account",
                                     "Upload Data", "Create Account", "Upload Data "}));
    // No account is recorded yet, so the screen opens for creating one and uploads are off.
    EXPECT_FALSE(child<QPushButton>(s, "cmdUploadData")->isEnabled());
    EXPECT_EQ(s->serviceUrl(), peer->url(QStringLiteral("/OnlineCorvantis/Datalift.asmx")));

    // Too long for its column: refused before anything is sent.
    auto* dir = child<QLineEdit>(s, "txtdirname");
    // This name has 25 characters against the 20 allowed.
    dir->setText(QStringLiteral("A_directory_name_too_long"));
    // The expected message is registered before the click, because the message comes up while the
    // click is being handled.
    prompts.expectMessage(QStringLiteral("The directory name can have at most 20 characters."));
    click(child<QPushButton>(s, "cmdCreateAc"));
    EXPECT_EQ(peer->received(), 0);

    child<QLineEdit>(s, "txtconscode")->setText(QStringLiteral("DR1"));
    dir->setText(QStringLiteral("Rao & Sons"));
    prompts.expectMessage(QStringLiteral("Account is Created Successfully"));
    click(child<QPushButton>(s, "cmdCreateAc"));
    // Success does two things: the row is written with the doctor's code and the name as typed,
    // and the two buttons change places.
    EXPECT_EQ(accounts(), QStringList({"DR1|Rao & Sons"}));
    EXPECT_TRUE(child<QPushButton>(s, "cmdUploadData")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(s, "cmdCreateAc")->isEnabled());
    const auto sent = peer->requests(1);
    ASSERT_EQ(sent.size(), 1u);
    ExpectSoapRequest(sent[0], kReportNamespace, QStringLiteral("CreateNewAccount"));
    // The peer reports the value after parsing, so a plain ampersand here means it was escaped
    // properly in the request.
    EXPECT_EQ(sent[0]["values"].toArray()[0].toString(), "Rao & Sons");

    // The same name in other letters and with blanks is recorded already.
    frmCreateOnLineAC* again = new frmCreateOnLineAC;
    // Only letter case and outer blanks differ from the recorded "Rao & Sons". The screen is built
    // without the main window, so its methods are called directly and it is deleted by hand below.
    again->findChild<QLineEdit*>("txtdirname")->setText(QStringLiteral(" RAO & SONS "));
    prompts.expectMessage(QStringLiteral("Directory with the same name is already Exists"));
    EXPECT_FALSE(again->checkDirectory());
    // createAccount makes the same check itself, hence a second expectation of the same message.
    // The count staying at 1 shows that it stops before sending.
    prompts.expectMessage(QStringLiteral("Directory with the same name is already Exists"));
    again->createAccount();
    EXPECT_EQ(peer->received(), 1);
    delete again;

    // Opened again: the upload state.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
    // This screen is made after the account was recorded and takes its state from that row: the
    // name is filled in and locked, and only the upload is open.
    s = open(main);
    EXPECT_EQ(child<QLineEdit>(s, "txtdirname")->text(), "Rao & Sons");
    EXPECT_FALSE(child<QLineEdit>(s, "txtdirname")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(s, "cmdCreateAc")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(s, "cmdUploadData")->isEnabled());
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();

    // A first row with a blank name opens the create state.
    lab.conn->execute(QStringLiteral("delete from QV_OnlineUserAccount"));
    // A row is present but its name is blank, so the state has to hang on the name and not on
    // whether a row exists.
    lab.conn->execute(
        QStringLiteral("insert into QV_OnlineUserAccount (code, dirname) values ('', '')"));
    frmCreateOnLineAC blank;
    EXPECT_TRUE(blank.findChild<QPushButton*>("cmdCreateAc")->isEnabled());
    EXPECT_FALSE(blank.findChild<QPushButton*>("cmdUploadData")->isEnabled());

    // webref, when set, is the address.
    lab.conn->execute(
        QStringLiteral("insert into WebReportSettings (webref, isUploaded) values "
                       "(' http://127.0.0.1:1/own.asmx ', 0)"));
    // The address setting still points at the peer, so this shows that webref goes before it, and
    // that its outer blanks are trimmed.
    frmCreateOnLineAC own;
    EXPECT_EQ(own.serviceUrl(), "http://127.0.0.1:1/own.asmx");
}

TEST_P(OnlineAccounts, AFaultOrAFailureRecordsNoAccount) {
    // The plain HTTP peer gives whatever reply it is handed, which allows a fault first and then a
    // reply without content.
    HttpPeer http;
    lab.setSetting(QLatin1String(online::kReportServiceUrlSetting), http.url(QStringLiteral("/d")));
    frmCreateOnLineAC s;
    s.findChild<QLineEdit*>("txtdirname")->setText(QStringLiteral("clinic1"));
    http.reply(QStringLiteral("<soap:Fault><faultstring>Directory exists on the "
                              "service</faultstring></soap:Fault>"),
               500);
    prompts.expectMessage(QStringLiteral("Directory exists on the service"));
    s.createAccount();
    http.reply(QString());
    prompts.expectMessageContaining(QStringLiteral("no answer"));
    // Unlike the fault, this failure also opens the error details window. Its closing is arranged
    // beforehand, since createAccount returns only after the window is gone.
    whenShown("frmDetailError", [](QWidget* w) { w->close(); });
    s.createAccount();
    // Checked after both attempts: a row left by either would make the next screen open for
    // uploads to a directory that was not created.
    EXPECT_TRUE(accounts().isEmpty());
    EXPECT_FALSE(s.findChild<QPushButton*>("cmdUploadData")->isEnabled());
}

TEST_P(OnlineAccounts, UploadDataSendsTheRangesDocumentAndKeepsACopyWithoutPasswords) {
    bookFixture();
    startReportPeer(QStringLiteral("Uploaded"));
    // The account is inserted directly, so the upload is the first request the peer sees. It must
    // be there before the screen opens, which reads its state at that point.
    lab.conn->execute(
        QStringLiteral("insert into QV_OnlineUserAccount (code, dirname) values "
                       "('DR1', 'clinic1')"));
    shell::MDIForm1 main;
    frmCreateOnLineAC* s = open(main);
    ASSERT_TRUE(s);
    // The same day at both ends still takes in that day's bookings.
    child<zvDate>(s, "txtfromDate")->setValue(day().datePart());
    child<zvDate>(s, "txttoDate")->setValue(day().datePart());
    prompts.expectMessage(QStringLiteral("Data Uploaded Successfully"));
    click(child<QPushButton>(s, "cmdUploadData"));
    const auto sent = peer->requests(1);
    ASSERT_EQ(sent.size(), 1u);
    ExpectSoapRequest(sent[0], kReportNamespace, QStringLiteral("UploadXMLData"));
    // The first value is the directory name, the second the whole document as the service reads
    // it.
    const QJsonArray values = sent[0]["values"].toArray();
    EXPECT_EQ(values[0].toString(), "clinic1");
    const QString xml = values[1].toString();
    EXPECT_TRUE(WellFormed(xml)) << xml.toStdString();
    // The service gets the doctor's password in the clear, escaped for XML, while the value of the
    // sypass setting is left out.
    EXPECT_TRUE(xml.contains("<passwd>door&apos;key</passwd>"));
    EXPECT_FALSE(xml.contains("settings-secret"));

    // The local copy: the bytes sent, line ends included, every passwd empty.
    const QString copy = lab.folder.read(QStringLiteral("LabDetails.xml"));
    EXPECT_TRUE(xml.contains("\r\n"));
    // The expected copy is made from what was sent: the password text is cut out, leaving
    // <passwd></passwd>, and the CDATA wrapper is put around the rest.
    EXPECT_EQ(copy, "<![CDATA[" + QString(xml).replace("door&apos;key", "") + "]]>");
    // Searching for "door" alone finds the password however its apostrophe may have been written,
    // doubled for SQL or as an entity.
    EXPECT_FALSE(lab.folder.read(QStringLiteral("Query.txt")).contains("door"));
    EXPECT_FALSE(lab.folder.read(QStringLiteral("Error.txt")).contains("door"));
    for (const QString& m : prompts.messages()) EXPECT_FALSE(m.contains("door"));

    // A booking whose patient is gone stops the upload: nothing is sent.
    peer->clearRequests();
    // The bookings stay while their patient goes, so building the document fails. The requests
    // were cleared just before, which makes the 0 below count this attempt alone.
    lab.conn->execute(QStringLiteral("delete from patient"));
    prompts.expectMessageContaining(QStringLiteral("is not in the patient table"));
    whenShown("frmDetailError", [](QWidget* w) { w->close(); });
    click(child<QPushButton>(s, "cmdUploadData"));
    EXPECT_EQ(peer->received(), 0);
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(OnlineAccounts, TheDocumentMatchesItsGoldenFile) {
    if (GetParam() != LabBackend::LocalFile) GTEST_SKIP() << "the golden file is the local file's";
    bookFixture();
    const online::OnlineReportDocument doc =
        online::BuildOnlineReportDocument(day().datePart(), day().datePart());
    // The settings and the test library's rows follow the schema's catalogues; they
    // are checked by their rules, the rest against the golden text.
    QString text = doc.localCopy;
    // The sections run over many lines, so the dot has to match line ends too.
    const QRegularExpression tlib(QStringLiteral(" <TestLibrary>.*</TestLibrary>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression systun(QStringLiteral(" <SysTun>.*</SysTun>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    // Both sections are taken out for their own checks before the replacements below remove them
    // from the text.
    const QString tests = tlib.match(text).captured(0);
    const QString settings = systun.match(text).captured(0);
    EXPECT_TRUE(tests.contains("<code>CBC</code>\r\n"));
    // These two columns must stay out of the test library, in whatever letter case they might be
    // written.
    EXPECT_FALSE(tests.contains("<spec11>", Qt::CaseInsensitive));
    EXPECT_FALSE(tests.contains("<isWord>", Qt::CaseInsensitive));
    EXPECT_TRUE(settings.contains("<code>sypass</code>")) << settings.toStdString();
    EXPECT_FALSE(settings.contains("settings-secret"));
    text.replace(tlib, " <TestLibrary>…</TestLibrary>");
    text.replace(systun, " <SysTun>…</SysTun>");
    QFile golden(QStringLiteral(CORV_ONLINE_GOLDEN "/online_report.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The golden file says LB-1 and LB-2 where the document has the numbers given out in this run.
    const QString expected =
        QString::fromUtf8(golden.readAll()).replace("LB-1", first).replace("LB-2", second);
    EXPECT_EQ(text, expected) << text.toStdString();
    // Without its CDATA wrapper the document is well-formed.
    EXPECT_TRUE(WellFormed(doc.request.mid(9).chopped(3)));

    // A range from after to before: only the settings sections hold rows.
    const online::OnlineReportDocument none =
        online::BuildOnlineReportDocument(day().addDays(1), day());
    // With the start a day after the end no booking matches, yet the sections are still written,
    // empty.
    EXPECT_TRUE(
        none.request.contains("<LabDetails></LabDetails> <ConsultantDetail>\r\n "
                              "</ConsultantDetail>"));
    EXPECT_TRUE(none.request.contains("<Row><code>RS1</code>"));
    EXPECT_TRUE(none.request.contains("<Tune>"));
}

TEST_P(OnlineAccounts, TheUploadsReadTheirRowsThroughIndexes) {
    bookFixture();
    // The bookings lie ten minutes apart, so 20000 of them cover about 139 days from January 2023.
    // Tests come five to a booking: seq 1 to 5 give L00000001 and seq 6 gives L00000002. The seq
    // tables are MariaDB's own number sequences.
    if (GetParam() == LabBackend::MariaDb) {
        // The server plans by its statistics: months of bookings before the day.
        for (const char* sql :
             {"insert into labm (labno, pcode, tdate) select concat('L', lpad(seq, 8, '0')), "
              "concat('Q', lpad(seq mod 5000, 7, '0')), '2023-01-01' + interval (seq * 10) "
              "minute from seq_1_to_20000",
              "insert into patient (code, name) select concat('Q', lpad(seq, 7, '0')), "
              "concat('Patient ', seq) from seq_0_to_4999",
              "insert into labtest (labno, tcode) select concat('L', lpad(floor((seq - 1) / 5) "
              "+ 1, 8, '0')), concat('T', seq mod 50) from seq_1_to_100000",
              "insert into labtestcult (labno, tcode) select concat('L', lpad(seq, 8, '0')), "
              "'T1' from seq_1_to_20000",
              "insert into payment (rectno, labno, sno, paymode, amt, bdate) select concat('R', "
              "seq), concat('L', lpad(seq, 8, '0')), 1, 'C', "
              "10, '2023-01-01' from seq_1_to_20000"})
            lab.conn->execute(QString::fromLatin1(sql));
        // Renews the statistics after the bulk inserts, so that the plans rest on the new row
        // counts.
        lab.conn->query("analyze table labm, labtest, labtestcult, payment, patient");
    }
    // The two lists run in step: values[i] holds the parameters of sent[i].
    QStringList sent;
    std::vector<db::Params> values;
    lab.conn->setStatementObserver([&](const QString& sql, const db::Params& params) {
        sent << sql;
        values.push_back(params);
    });
    online::BuildOnlineReportDocument(day().datePart(), day().datePart());
    online::BookingStatements(first);
    online::BookingsToUpload(day());
    // Taken off before the plans are read, since ReadPlan works on the same connection and could
    // add to the lists being walked. The observer also refers to locals of this test.
    lab.conn->setStatementObserver(nullptr);
    int read = 0;
    for (int i = 0; i < sent.size(); ++i) {
        const QString lower = sent[i].toLower();
        // The word boundaries keep labtest from matching inside a longer name. Statements on other
        // tables, such as the settings, are passed over, as these may be read in full.
        if (!HasPlan(sent[i]) || !QRegularExpression("\\b(labm|labtest|labtestcult|payment|"
                                                     "culturetest)\\b")
                                      .match(lower)
                                      .hasMatch())
            continue;
        ++read;
        const PlanReading plan = ReadPlan(*lab.conn, sent[i], values[size_t(i)]);
        EXPECT_TRUE(plan.fullReads.isEmpty())
            << sent[i].toStdString() << ": " << plan.steps.join(" / ").toStdString();
    }
    // Without this lower bound the test would also pass if the filter above let no statement
    // through.
    EXPECT_GE(read, 6);
}

// Each test runs once per database, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, OnlineAccounts,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
