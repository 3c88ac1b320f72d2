// The error details window opened after a failure, read and closed as a person does,
// and the report it builds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/MachineInfo.h"
#include "app/core/ProgramValues.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "zvDate.h"
#include "zvTextBox.h"

namespace {

// Runs the action on the modal error window once it shows.
void onErrorWindow(std::function<void(core::frmDetailError*)> action) {
    testsupport::whenShown(
        "frmDetailError", [action](QWidget* w) { action(qobject_cast<core::frmDetailError*>(w)); });
}

QStringList statementRows(core::frmDetailError* w) {
    auto* g = w->findChild<ui::Grid*>("fg1");
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, 0);
    return out;
}

TEST(ShowErrorDetails, ShowsTheMessageAndScreenModallyUntilClosed) {
    QWidget screen;
    screen.setObjectName("frmBooking");
    screen.show();
    QString shown;
    QString screenName;
    QStringList captions;
    onErrorWindow([&](core::frmDetailError* w) {
        shown = w->findChild<QPlainTextEdit*>("txtErrorText")->toPlainText();
        screenName = w->errform ? w->errform->objectName() : QString();
        captions << w->windowTitle() << w->findChild<QLabel*>("Label1")->text()
                 << w->findChild<QTabWidget*>("SSTab1")->tabText(0)
                 << w->findChild<QPushButton*>("Command2")->text()
                 << w->findChild<QPushButton*>("Command1")->text();
        // Esc closes from anywhere in the window.
        auto* grid = w->findChild<ui::Grid*>("fg1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    core::ShowErrorDetails("Error has ocurred in execution query ", "ignored", &screen);
    EXPECT_EQ(shown, "Error has ocurred in execution query ");
    EXPECT_EQ(screenName, "frmBooking");
    EXPECT_EQ(captions,
              (QStringList{"Error Details", "Software has encountered the following problem",
                           "Last 50 Queries", "F5: Upload this error", "Esc: Close"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ShowErrorDetails, ListsTheRecentStatementsNewestFirstWithOneEmptyRowAfterThem) {
    struct Case {
        int count;
        bool blanks;           // a blank statement after each
        QStringList expected;  // without the first, empty row
    };
    QStringList many;
    for (int i = 50; i >= 0; --i) many << QStringLiteral("select %1").arg(i);
    many << "";
    const Case cases[] = {
        {0, false, {""}}, {2, true, {"select 1", "select 0", ""}}, {51, false, many}};
    for (const Case& c : cases) {
        core::ForgetRecentQueries();
        for (int i = 0; i < c.count; ++i) {
            core::RememberQuery(QStringLiteral("select %1").arg(i));
            if (c.blanks) core::RememberQuery(QStringLiteral("   "));  // they leave no gaps
        }
        QStringList rows;
        onErrorWindow([&](core::frmDetailError* w) {
            rows = statementRows(w);
            w->close();
        });
        core::ShowErrorDetails("e", {}, nullptr);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), "");
        EXPECT_EQ(rows.mid(1), c.expected) << c.count;
    }
}

TEST(ShowErrorDetails, ADoubleClickShowsTheStatementTrimmedAndWhatIsTypedIsNotReported) {
    core::ForgetRecentQueries();
    core::RememberQuery(QStringLiteral("  select name from patient  "));
    QString shown;
    int cursor = -1;
    QString reported;
    onErrorWindow([&](core::frmDetailError* w) {
        auto* g = w->findChild<ui::Grid*>("fg1");
        g->setCurrent(1, 0);
        const QRect cell = g->visualRect(g->model()->index(1, 0));
        QTest::mouseMove(g->viewport(), cell.center());
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        auto* edit = w->findChild<QLineEdit*>("txtedit");
        shown = edit->text();
        cursor = edit->cursorPosition();
        EXPECT_TRUE(edit->isVisible());
        QTest::keyClicks(edit, " typed");
        QTest::keyClick(edit, Qt::Key_Return);
        reported = w->ReportDocument();
        w->close();
    });
    core::ShowErrorDetails("e", {}, nullptr);
    EXPECT_EQ(shown, "select name from patient");
    EXPECT_EQ(cursor, shown.size());
    EXPECT_TRUE(reported.contains("<CHILDQUERY>select name from patient</CHILDQUERY>"))
        << reported.toStdString();
    EXPECT_FALSE(reported.contains("typed"));
}

TEST(ErrorReport, TheDocumentHoldsTheWorkstationTheErrorTheStatementsAndTheTextBoxes) {
    core::ForgetRecentQueries();
    core::RememberQuery(QStringLiteral("select name from t where a<'x' & b>1"));
    core::RememberQuery(QStringLiteral("update systun set syval='%1' where sycode='sypass'")
                            .arg(crypto::hashPassword(QStringLiteral("secret"))));
    core::app().productCode = QStringLiteral("LAB");
    core::programValues().ReportHeaderLines[0] = QStringLiteral("O'Neil & Sons Lab");

    QWidget screen;
    screen.setObjectName("frmBooking");
    auto* name = new QLineEdit(QStringLiteral("He said \"ok\"\r\nbye"), &screen);
    name->setObjectName("txtName");
    auto* pass = new QLineEdit(QStringLiteral("secret"), &screen);
    pass->setObjectName("txtPassword");
    pass->setEchoMode(QLineEdit::Password);
    auto* amount = new zvTextBox(&screen);
    amount->setObjectName("txtAmount");
    amount->setText("12");
    auto* when = new zvDate(&screen);
    when->setObjectName("dtFrom");
    auto* notes = new QLineEdit(QStringLiteral("A<B"), &screen);
    notes->setObjectName("txtNotes");

    QString doc;
    QString grid;
    onErrorWindow([&](core::frmDetailError* w) {
        doc = w->ReportDocument();
        grid = statementRows(w).join("|");
        w->close();
    });
    core::ShowErrorDetails("Can't save\r\nthe booking", {}, &screen);
    const QString ip = core::LocalIpAddress();
    const QString expected =
        "<![CDATA[<Data><IPADDRESS>" + ip +
        "</IPADDRESS><PRODUCT>LAB</PRODUCT><VERSION>31.8</VERSION><ERRORDATA>ErrorDData"
        "</ERRORDATA><ERRORMSG>Can&apos;t save the booking</ERRORMSG><PAGE>frmBooking</PAGE>"
        "<COMPANY>O&apos;Neil &amp; Sons Lab</COMPANY><QUERY><CHILDQUERY>update systun set "
        "syval=&apos;****&apos; where sycode=&apos;sypass&apos;</CHILDQUERY><CHILDQUERY>select "
        "name from t where a&lt;&apos;x&apos; &amp; b&gt;1</CHILDQUERY><CHILDQUERY></CHILDQUERY>"
        "</QUERY><CONTROL><CHILDCONTROL ID=\"txtName\">He said  ok  bye</CHILDCONTROL>"
        "<CHILDCONTROL ID=\"txtNotes\">A&lt;B</CHILDCONTROL></CONTROL> </Data>]]>";
    EXPECT_EQ(doc, expected);
    EXPECT_FALSE(grid.contains("$")) << grid.toStdString();  // the hash is masked on screen too
    EXPECT_TRUE(grid.contains("'****'")) << grid.toStdString();

    // Without a screen and without statements.
    core::ForgetRecentQueries();
    onErrorWindow([&](core::frmDetailError* w) {
        doc = w->ReportDocument();
        w->close();
    });
    core::ShowErrorDetails("e", {}, nullptr);
    EXPECT_TRUE(doc.contains("<PAGE></PAGE>"));
    EXPECT_TRUE(
        doc.contains("<QUERY><CHILDQUERY></CHILDQUERY></QUERY><CONTROL></CONTROL> </Data>]]>"))
        << doc.toStdString();
    core::app().productCode.clear();
    core::programValues().ReportHeaderLines[0].clear();
}

TEST(ErrorReport, EncodingAndMasking) {
    EXPECT_EQ(core::HtmlDataText(" a & 'b' <c> \"d\"\r\ne\rf\n "),
              "a &amp; &apos;b&apos; &lt;c&gt;  d  e\rf");
    EXPECT_EQ(core::MaskedStatement("select * from consmast where passwd='sealed:AAAA' and "
                                    "name='O''Neil'"),
              "select * from consmast where passwd='****' and name='O''Neil'");
}

TEST(ErrorReport, Image2HexReadsAFileAndSaysWhenItCannot) {
    testsupport::TempProgramFolder folder;
    folder.write("logo.bin", QByteArray("\x01\xab\xff", 3));
    testsupport::ScriptedPrompter prompts;
    core::frmDetailError w;
    EXPECT_EQ(w.Image2Hex(folder.file("logo.bin")), "01ABFF");
    prompts.expectMessage("Can't find the file");
    EXPECT_EQ(w.Image2Hex(folder.file("none.bin")), "");
    EXPECT_EQ(prompts.asked().back().title, "Error");
    EXPECT_EQ(prompts.asked().back().style, ui::OkOnly + ui::Critical);
    prompts.expectMessage("Can't open the file");
    EXPECT_EQ(w.Image2Hex(folder.path()), "");
}

}  // namespace
