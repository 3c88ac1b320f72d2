/*
 * Tests the dialog that edits the margins, heights and page style of a receipt, from the stored
 * settings to its boxes and back. The settings are rows of reposettings, and core keeps loaded
 * values that the receipts read, so both are checked after a save. The isUploaded column shows
 * what was written: tests set it to 1, and flagged() then counts the rows a save has touched.
 * Tests for which the database matters run on both backends, the others on the local file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ReportSettingsWindowFixture.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "app/labreport/frmReportSettings.h"
#include "app/labreport/frmreceiptsettings.h"
#include "app/shell/ShellWindows.h"
#include "support/WhenShown.h"
#include "zvTextBox.h"

using namespace labreport;
using testsupport::LabBackend;

namespace {

class ReceiptSettings : public labreporttest::ReportSettingsWindowFixture {
protected:
    // Changes a setting without the dialog. The codes are kept in upper case, isUploaded is set to
    // 1 so that flagged() does not count this write, and the reload brings core's values in line
    // with the table.
    void store(const QString& code, const QString& value) {
        lab.conn->execute("update reposettings set val = ?, isUploaded = 1 where code = ?",
                          {value, code.toUpper()});
        core::LoadReportSettings();
    }
    // A missing control is reported under its name. T is the margin and height box unless another
    // class is given.
    template <typename T = zvTextBox>
    static T* child(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString shown(QWidget* w, const char* name) { return child(w, name)->text(); }
};

INSTANTIATE_TEST_SUITE_P(Databases, ReceiptSettings,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// Local file only: what is tested does not depend on the database.
class ReceiptSettingsScreen : public ReceiptSettings {};
// Parameters are bound to the name of the suite, so the empty subclass is what allows a shorter
// list of databases.
INSTANTIATE_TEST_SUITE_P(Databases, ReceiptSettingsScreen, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);

}  // namespace

TEST_P(ReceiptSettings, TheReportSettingsButtonOpensItAndOkStoresOnlyWhatChanged) {
    shell::RegisterShellWindows();
    auto window = open();
    auto* button = qobject_cast<QPushButton*>(window->control("cmdreceipt"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Receipt  Settings");

    bool acted = false;
    // The handler is set before the click because the click does not return until the modal dialog
    // closes, which the handler's own click on cmdok brings about. acted proves that it ran;
    // otherwise its checks would be skipped unnoticed.
    testsupport::whenShown("frmreceiptsettings", [&](QWidget* d) {
        acted = true;
        EXPECT_EQ(d->windowTitle(), "Receipt Settings");
        EXPECT_TRUE(static_cast<QDialog*>(d)->isModal());
        // The factory values, the bottom margin's "0.0" as a number.
        const char* boxes[] = {"txttopmargin",    "txtleftmargin", "txtRightMargin",
                               "txtBottomMargin", "txthdht",       "txtftht"};
        const char* factory[] = {"1", "1", "0.2", "0", "1", "1"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(d, boxes[i]), factory[i]) << boxes[i];
        EXPECT_TRUE(child<QRadioButton>(d, "Opta4")->isChecked());
        EXPECT_EQ(child(d, "txttopmargin")->toolTip(), "Set Top Margin Of Receipt");
        EXPECT_EQ(child(d, "txtftht")->toolTip(), "Set footer Height Of Receipt");
        // Typed as the user types: Enter moves on in the order of the rows.
        QLineEdit* top = child(d, "txttopmargin")->textBox();
        // The typed text replaces the 1 in the box: 1.5 is what gets stored.
        QTest::keyClicks(focus(top), "1.5");
        QTest::keyClick(top, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child(d, "txtBottomMargin")->textBox());
        QTest::keyClicks(QApplication::focusWidget(), "x");  // numbers only
        EXPECT_EQ(shown(d, "txtBottomMargin"), "0");
        QTest::mouseClick(child<QRadioButton>(d, "Opt4inch"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "cmdok"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(acted);
    EXPECT_EQ(stored("lblrectop"), "1.5");
    EXPECT_EQ(stored("reppagesty"), "4inch");
    // The top margin and the page style; the other five lengths were not changed and are not
    // written.
    EXPECT_EQ(flagged(), 2);
    // The box shows 0 for it, but the two are equal as numbers, so the stored form survives.
    EXPECT_EQ(stored("lblrecbot"), "0.0");  // untouched, so kept as stored
    // The next receipt reads them at once.
    EXPECT_EQ(core::GetReportValue("LBLRECTOP"), "1.5");
    EXPECT_EQ(core::GetReportValue("reppagesty"), "4inch");
    EXPECT_TRUE(window->isVisible());

    // A new dialog each time, showing what was stored; Cancel writes nothing.
    lab.conn->execute("update reposettings set isUploaded = 1");
    // With the flags back at 1 and acted at false, the checks below speak of the second dialog
    // alone.
    acted = false;
    testsupport::whenShown("frmreceiptsettings", [&](QWidget* d) {
        acted = true;
        EXPECT_EQ(shown(d, "txttopmargin"), "1.5");
        EXPECT_TRUE(child<QRadioButton>(d, "Opt4inch")->isChecked());
        QTest::mouseClick(child<QPushButton>(d, "cmdok"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(acted);
    // OK was pressed with nothing changed, so no row is written.
    EXPECT_EQ(flagged(), 0);
}

TEST_P(ReceiptSettingsScreen, EachStoredValueShowsAsTheReceiptsReadIt) {
    struct Case {
        const char* stored;
        const char* option;
    };
    // A style that names no option prints as A4, so it shows as A4.
    const Case styles[] = {{"A4", "Opta4"},       {" a5 ", "opta5"}, {"4inch", "Opt4inch"},
                           {"4INCH", "Opt4inch"}, {"", "Opta4"},     {"Letter", "Opta4"}};
    // The style is matched without regard to case or outer spaces, so " a5 " checks opta5. Saving
    // keeps the stored spelling: 4INCH stays, although choosing Opt4inch anew would write 4inch.
    for (const Case& c : styles) {
        store("reppagesty", c.stored);
        frmreceiptsettings d;
        EXPECT_TRUE(child<QRadioButton>(&d, c.option)->isChecked()) << c.stored;
        EXPECT_TRUE(d.save());
        EXPECT_EQ(stored("reppagesty"), QString(c.stored).trimmed())
            << "an unchanged style is not rewritten";
    }
    EXPECT_EQ(flagged(), 0);

    // Lengths: a number's other forms and a non-number read as the receipts read
    // them and stay as stored; a negative one, which the box cannot show, is
    // stored as the 0 it shows.
    store("lblrecbot", "0.0");
    store("lblrechedh", "abc");
    store("lblrecleft", "1.50");
    store("lblrecfoth", "-1");
    // Built after the four store calls, because the boxes take their values when the dialog is
    // made.
    frmreceiptsettings d;
    EXPECT_EQ(shown(&d, "txtBottomMargin"), "0");
    EXPECT_EQ(shown(&d, "txthdht"), "0");
    EXPECT_EQ(shown(&d, "txtleftmargin"), "1.5");
    EXPECT_EQ(shown(&d, "txtftht"), "0");
    using Changes = QList<QPair<QString, QString>>;
    // A setting counts as changed when its number differs from the box: 0.0 and abc both read as 0
    // and 1.50 as 1.5, just as shown. Only -1 differs from its box, which shows 0.
    EXPECT_EQ(d.changedSettings(), (Changes{{"lblrecfoth", "0"}}));
    EXPECT_TRUE(d.save());
    EXPECT_EQ(stored("lblrecfoth"), "0");
    EXPECT_EQ(stored("lblrecbot"), "0.0");
    EXPECT_EQ(stored("lblrechedh"), "abc");
    EXPECT_EQ(flagged(), 1);
}

TEST_P(ReceiptSettingsScreen, NoMarginOrHeightMayLeaveTheReceiptWithoutRoom) {
    const QString noWidth =
        "The left and right margins leave no printable width on the receipt: the page is %1 "
        "inches wide, and the two margins together must be less.";
    const QString noHeight =
        "The margins, the header height and the footer height leave no room on the receipt: "
        "the page is %1 inches high, and the four together must be less.";
    struct Case {
        const char* option;
        const char* receiptStyle;  // lbrcprnstyl: R prints the 4-inch receipt
        const char* box;
        const char* value;
        QString refusal;  // empty: stored
    };
    // At the edge: the receipts take each length in whole twips.
    const Case cases[] = {
        {"Opta4", "W", "txtleftmargin", "7.8", noWidth.arg("8")},
        {"Opta4", "W", "txtleftmargin", "7.79", {}},
        {"opta5", "W", "txtleftmargin", "5.1", noWidth.arg("5.3")},
        {"opta5", "W", "txtleftmargin", "5.09", {}},
        {"Opt4inch", "W", "txtleftmargin", "3.8", noWidth.arg("4")},
        {"Opta4", "R", "txtleftmargin", "3.8", noWidth.arg("4")},
        {"opta5", "R", "txtleftmargin", "3.79", {}},
        {"Opta4", "W", "txtBottomMargin", "8.7", noHeight.arg("11.69")},
        {"Opta4", "W", "txtBottomMargin", "8.69", {}},
        {"opta5", "W", "txtftht", "6.27", noHeight.arg("8.27")},
        {"opta5", "W", "txtftht", "6.26", {}},
        {"Opt4inch", "W", "txthdht", "9.7", noHeight.arg("11.69")},
    };
    // The refused widths reach the page exactly with the factory right margin of 0.2: 7.8 on 8
    // inches, 5.1 on 5.3 and 3.8 on 4. Style R makes the page 4 inches wide under both A4 and A5.
    // For the height the other three lengths count too: a bottom margin of 8.7 with 1, 1 and 1
    // gives 11.7, above 11.69. The 4-inch receipt keeps that height.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.receiptStyle + " " + c.box + " " + c.value);
        lab.setSetting("lbrcprnstyl", c.receiptStyle);
        // Factory values: left 1, right 0.2, top 1, bottom 0, heading and footer 1.
        core::RestoreFactoryReportSettings();
        lab.conn->execute("update reposettings set isUploaded = 1");
        frmreceiptsettings d;
        d.show();
        child<QRadioButton>(&d, c.option)->setChecked(true);
        child(&d, c.box)->setText(c.value);
        if (!c.refusal.isEmpty()) prompts.expectMessage(c.refusal);
        const bool saved = d.save();
        EXPECT_EQ(saved, c.refusal.isEmpty());
        // A save that succeeds closes the dialog; a refused one leaves it open for correction.
        EXPECT_EQ(d.isVisible(), !saved);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(prompts.messages().back(), c.refusal);
            // The check comes before the first write: the page style is not stored either, even
            // where the case changed it.
            EXPECT_EQ(flagged(), 0);
            EXPECT_EQ(shown(&d, c.box), c.value) << "what was typed stays";
        }
    }
}

TEST_P(ReceiptSettingsScreen, CancelAndEscWriteNothing) {
    for (bool esc : {false, true}) {
        frmreceiptsettings d;
        d.show();
        // The Esc key needs a focused box, and a box gets the focus only in the active window.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // A length and the style are both changed first, so that there is something a wrong save
        // could write.
        child(&d, "txttopmargin")->setText("2");
        child<QRadioButton>(&d, "opta5")->setChecked(true);
        if (esc)
            QTest::keyClick(focus(child(&d, "txtleftmargin")->textBox()), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(&d, "cmdcancel"), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(flagged(), 0);
    EXPECT_EQ(stored("lblrectop"), "1");
    // The loaded values must be untouched as well as the table, since the receipts read those.
    EXPECT_EQ(core::GetReportValue("lblrectop"), "1");
    EXPECT_EQ(core::GetReportValue("reppagesty"), "A4");
}

TEST_P(ReceiptSettings, AFailedSaveWritesNothingAndSaysSoOnce) {
    frmreceiptsettings d;
    d.show();
    child(&d, "txttopmargin")->setText("2");
    child(&d, "txtftht")->setText("0.5");
    // Makes the database refuse the update of the footer height, one of the two changed settings.
    // The top margin must then keep its old value too, whichever of the two is written first, so
    // the save has to be all or nothing.
    lab.failOn("reposettings", "update", "new.code = 'LBLRECFOTH'");
    prompts.expectMessageContaining(
        "The receipt settings were not saved; every setting keeps its stored value.");
    EXPECT_FALSE(d.save());
    // Two settings were to be written, yet the failure is told once for the whole save.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(d.isVisible());
    // The typed value stays in the open dialog, while the table and the loaded values below still
    // hold the old one.
    EXPECT_EQ(shown(&d, "txttopmargin"), "2");
    EXPECT_EQ(stored("lblrectop"), "1");
    EXPECT_EQ(core::GetReportValue("lblrectop"), "1");
    EXPECT_EQ(flagged(), 0);
}
