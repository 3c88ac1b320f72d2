// The two tax prompts as a caller uses them: public members set, shown modally,
// worked with keys and clicks, quit and the fields read back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AccountingTables.h"
#include "app/accounts/FRMVFIT.h"
#include "app/accounts/frmstax.h"
#include "platform/ui/Twips.h"
#include "support/WhenShown.h"

using testsupport::LabBackend;

namespace {

// The captions of the pick lists that showed.
class ShownPickLists : public QObject {
public:
    // The filter sits on the application object, so it sees the events of widgets the prompt
    // creates by itself and the test holds no pointer to.
    ShownPickLists() { qApp->installEventFilter(this); }
    ~ShownPickLists() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Child widgets receive Show events too. Testing for a top-level window with the list's
        // object name makes one opened list add one caption.
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o);
                w && w->isWindow() && w->objectName() == QLatin1String("lISTfORM"))
                captions << w->windowTitle();
        // Returning false passes the event on to its receiver. Returning true would swallow the
        // events of the whole application.
        return false;
    }
    QStringList captions;
};

// Converts each of the four measures separately, so a width is rounded as a width and not as the
// difference of two rounded edges.
QRect twipsRect(int left, int top, int width, int height) {
    return {ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
            ui::twipsToPixels(height)};
}

class TaxPromptFixture : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // The base class can come back without a connection, and the statements below would then
        // go through a null pointer.
        if (!lab.conn) return;
        lab.conn->execute("create table staxmast (code char(10), name varchar(30))");
        lab.conn->execute("insert into staxmast values ('ABC', 'Sales tax 5')");
        lab.conn->execute("insert into staxmast values ('VAT12', 'Vat 12')");
    }
    template <class Prompt>
    void setUp(Prompt& p) {
        // This is called by the tests, unlike SetUp, which the test framework runs itself. It is a
        // template because it needs nothing from the prompts but members with these names.
        p.formcap = "Tax Category";
        p.tablename = "staxmast";
        p.CODEFLD = "code";
        p.chkfldqry = "select code, name from staxmast";
        p.prvvalue = "VAT12";
    }
    // Types the text over Text1 and leaves it with Tab.
    static void typeAndLeave(QWidget* w, const QString& text) {
        auto* t = w->findChild<QLineEdit*>("Text1");
        t->setFocus();
        // Selecting the old text makes the first key replace it. An empty text sends no keys, so
        // the old value has to be removed with Delete instead.
        t->selectAll();
        if (text.isEmpty())
            QTest::keyClick(t, Qt::Key_Delete);
        else
            QTest::keyClicks(t, text);
        // Leaving the box is what starts the check of the code, so a pick list can open and close
        // inside this call.
        QTest::keyClick(t, Qt::Key_Tab);
    }
};

// The two empty classes give each prompt a suite name of its own, while tables and helpers come
// from the shared fixture.
class frmstaxTest : public TaxPromptFixture {};
class FRMVFITTest : public TaxPromptFixture {};

}  // namespace

TEST_P(frmstaxTest, StandsAtItsPlacesAndShowsWhatTheCallerSet) {
    accounts::frmstax p;
    setUp(p);
    QString title, label, text;
    // The callback is handed over before exec(), which does not return until the prompt has ended.
    // The callback therefore has to finish with a click on a button, or the test would hang.
    testsupport::whenShown("frmstax", [&](QWidget* w) {
        title = w->windowTitle();
        label = w->findChild<QLabel*>("Label1")->text();
        text = w->findChild<QLineEdit*>("Text1")->text();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
    });
    p.exec();
    EXPECT_EQ(p.size(), twipsRect(0, 0, 4020, 1890).size());
    EXPECT_EQ(p.Text1->geometry(), twipsRect(1440, 240, 1815, 285));
    EXPECT_EQ(p.cmdok->geometry(), twipsRect(960, 1200, 855, 435));
    EXPECT_EQ(p.cmdcancel->geometry(), twipsRect(1800, 1200, 855, 435));
    EXPECT_EQ(p.Label1->geometry(), twipsRect(120, 240, 975, 255));
    EXPECT_EQ(p.cmdok->text(), "&Ok");
    EXPECT_EQ(title, "Tax Category");
    EXPECT_EQ(label, "Tax Category");
    EXPECT_EQ(text, "VAT12");
    // quit is false after Cancel and true after Ok, so a caller reads true as "go on with the
    // fields".
    EXPECT_FALSE(p.quit);
    EXPECT_FALSE(p.isVisible()) << "the prompt only hides";
}

TEST_P(frmstaxTest, KeepsAKnownCodeInTheTablesCaseAndPicksAnUnknownOne) {
    struct Case {
        const char* typed;
        const char* pick;  // "" Esc in the list; nullptr: no list opens
        const char* code;
        bool ok;
    };
    // "abc" finds ABC whatever its case and takes the table's spelling. "zzz" is unknown and opens
    // the list, where choosing VAT12 fills the box and Esc empties it. An empty box opens the list
    // as well. The last row ends with Cancel: the text is still corrected to ABC, but quit stays
    // false.
    const Case cases[] = {
        {"abc", nullptr, "ABC", true}, {"zzz", "VAT12", "VAT12", true}, {"zzz", "", "", true},
        {"", "ABC", "ABC", true},      {"abc", nullptr, "ABC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ok ? " then Ok" : " then Cancel"));
        // A new recorder for each case starts with no captions, so a list from the case before
        // cannot count here.
        ShownPickLists lists;
        accounts::frmstax p;
        setUp(p);
        QString shown;
        // The pointer is tested before its first character, because nullptr and "" mean different
        // things. This answer is also set up before the prompt's own callback, since the list
        // opens while that callback is running.
        if (c.pick)
            testsupport::whenShown("lISTfORM", [&](QWidget* list) {
                if (*c.pick)
                    testsupport::chooseInList(list, c.pick);
                else
                    QTest::keyClick(list->findChild<QWidget*>("DataGrid1"), Qt::Key_Escape);
            });
        testsupport::whenShown("frmstax", [&](QWidget* w) {
            typeAndLeave(w, c.typed);
            // The list, when it opens, is answered before Tab returns.
            shown = w->findChild<QLineEdit*>("Text1")->text();
            QTest::mouseClick(w->findChild<QPushButton*>(c.ok ? "cmdok" : "cmdcancel"),
                              Qt::LeftButton);
        });
        p.exec();
        EXPECT_EQ(shown, c.code);
        EXPECT_EQ(p.Text1->text(), c.code);
        EXPECT_EQ(p.quit, c.ok);
        // The list carries the prompt's formcap as its title. For a known code the recorder must
        // have stayed empty.
        EXPECT_EQ(lists.captions, c.pick ? QStringList{"Tax Category"} : QStringList{});
    }
}

TEST_P(frmstaxTest, EnterMovesOnAndNeverEndsThePrompt) {
    accounts::frmstax p;
    setUp(p);
    QString focused;
    bool visibleAfterKeys = false;
    testsupport::whenShown("frmstax", [&](QWidget* w) {
        auto* t = w->findChild<QLineEdit*>("Text1");
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        // No widget may have the focus, and asking a null pointer for its name would crash. The
        // empty name makes the comparison below fail instead.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        // Return has moved the focus to cmdok, so it goes back to Text1 for Tab to be tried from
        // the same place.
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Tab);
        visibleAfterKeys = w->isVisible();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    p.exec();
    EXPECT_EQ(focused, "cmdok");
    EXPECT_TRUE(visibleAfterKeys);
    EXPECT_TRUE(p.quit);
    EXPECT_EQ(p.Text1->text(), "VAT12");
}

TEST_P(FRMVFITTest, OffersYesOrNoAndHandsOnWhatWasTyped) {
    struct Case {
        const char* prvvfit;
        const char* shown;
        const char* typed;  // nullptr: left as shown
    };
    // An empty prvvfit shows an empty box, not the first item. "maybe" is not among the items and
    // still comes back unchanged, so a caller can receive a text other than Y or N.
    const Case cases[] = {{"N", "N", nullptr}, {"", "", nullptr}, {"Y", "Y", "maybe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prvvfit);
        accounts::FRMVFIT p;
        setUp(p);
        p.prvvfit = c.prvvfit;
        QString shown;
        QStringList items;
        testsupport::whenShown("FRMVFIT", [&](QWidget* w) {
            auto* combo = w->findChild<QComboBox*>("Combo1");
            shown = combo->currentText();
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
            typeAndLeave(w, "abc");
            if (c.typed) {
                // Without the selection the typed word would be joined to the Y already shown.
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo, c.typed);
            }
            QTest::mouseClick(w->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
        });
        p.exec();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(items, QStringList({"Y", "N"}));
        EXPECT_TRUE(p.quit);
        // The code box works as in the other prompt: the typed "abc" has become the table's "ABC".
        EXPECT_EQ(p.Text1->text(), "ABC");
        EXPECT_EQ(p.Combo1->currentText(), c.typed ? c.typed : c.shown);
        EXPECT_EQ(p.size(), twipsRect(0, 0, 4500, 2445).size());
        EXPECT_EQ(p.Text1->geometry(), twipsRect(2400, 360, 1815, 285));
        EXPECT_EQ(p.Combo1->geometry(), twipsRect(2400, 840, 975, 315));
        EXPECT_EQ(p.cmdok->geometry(), twipsRect(1320, 1320, 855, 435));
        EXPECT_EQ(p.cmdcancel->geometry(), twipsRect(2160, 1320, 855, 435));
        EXPECT_EQ(p.Label1->geometry(), twipsRect(360, 360, 975, 255));
        EXPECT_EQ(p.Label2->geometry(), twipsRect(360, 840, 1815, 255));
        EXPECT_EQ(p.Label2->text(), "Valid for Input Tax");
    }
}

// Each suite needs its own instantiation, and each of its tests then runs once for either
// database.
INSTANTIATE_TEST_SUITE_P(Databases, frmstaxTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Databases, FRMVFITTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
