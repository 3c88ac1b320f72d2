// Settings > Web Report Setting as the staff use it: the row and settings it keeps,
// the header through the rich-text editor, and the hidden packages read from the
// hospital product through its link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include "app/core/AppState.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/online/frmWebHeadFoot.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/RichTextEditorAnswers.h"
#include "support/Unrtf.h"
#include "support/WhenShown.h"
#include "zvDate.h"
#include "zvTextBox.h"

using namespace testsupport;
using online::frmWebHeadFoot;

namespace {

class WebReportSettings : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDeclaredTables(
            {QStringLiteral("WebReportSettings"), QStringLiteral("HideReportPackage")});
        // The web settings are of the general and print catalogues, as the start-up
        // defines them.
        core::DefineGeneralSettings();
        core::DefinePrintSettings();
        core::LoadSettings();
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        core::app().hospitalConnection.reset();
        LabDatabaseTest::TearDown();
    }
    frmWebHeadFoot* open(shell::MDIForm1& main) {
        main.runMenu(QStringLiteral("mnuWebRptSetting"));
        const auto screens = main.findChildren<frmWebHeadFoot*>();
        EXPECT_FALSE(screens.isEmpty());
        return screens.isEmpty() ? nullptr : screens.back();
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static bool logoEnabled(QWidget* s) {
        bool all = true, any = false;
        for (const char* n : {"zvlogoheight", "zvlogowid", "zvLogoTop", "zvlogoleft"}) {
            const bool on = child<zvTextBox>(s, n)->isEnabled();
            all = all && on;
            any = any || on;
        }
        EXPECT_EQ(all, any);
        return all;
    }
    QString row() {
        return lab
            .rowsOf(QStringLiteral("select isUploaded, islogo, logoht, logowid, hideipdr, "
                                   "shwrptld, webref, txtrptld, hidereportpack, Loginbased from "
                                   "WebReportSettings"))
            .join(QLatin1Char(';'));
    }
    // The hospital product's database, with its packages.
    void linkHospital() {
        hospital = lab.folder.openLocalDatabase(QStringLiteral("hospital.mdb"));
        hospital->execute("create table PACKMAST (code varchar(20), Name varchar(50))");
        hospital->execute(
            "insert into PACKMAST values ('PK1', 'Health Check'), ('PK2', "
            "'Cardiac'), ('PK3', 'Diabetes')");
        core::app().hospitalConnection = hospital;
    }
    db::ConnectionPtr hospital;
};

TEST_P(WebReportSettings, AFirstSaveStoresTheRowAndTheBoundSettings) {
    shell::MDIForm1 main;
    frmWebHeadFoot* s = open(main);
    ASSERT_TRUE(s);
    main.runMenu(QStringLiteral("mnuWebRptSetting"));
    EXPECT_EQ(main.findChildren<frmWebHeadFoot*>().size(), 2) << "a new window each choice";
    EXPECT_EQ(s->windowTitle(), "Web Header Footer");
    QStringList captions;
    for (const char* n :
         {"chkshowonly", "chkdays", "chkhdipd", "chkwebrepsetting", "chkreqlogo", "chkhidepack"})
        captions << child<QCheckBox>(s, n)->text();
    for (const char* n : {"optpatno", "optpcode", "optboth"})
        captions << child<QRadioButton>(s, n)->text();
    for (const char* n : {"cmdUpdateHeader", "cmdUpdateFooter", "cmdadv", "cmdsave", "cmdcancel"})
        captions << child<QPushButton>(s, n)->text();
    for (const char* n : {"lblDays", "lblWebRef"}) captions << child<QLabel>(s, n)->text();
    for (const char* n : {"fraLogin", "fraLogo"}) captions << child<QGroupBox>(s, n)->title();
    EXPECT_EQ(
        captions,
        QStringList({"Show Only Approved Report in Net", "Show Report Of Last ", "Hide IPD Reports",
                     "Show Web Report After Date", "Require Logo",
                     "Hide Report If Following Packages Is Added In OPD Patient", "Registartion No",
                     "Patient Code", "Both", "Update &Header", "Update &Footer", "Advance", "&Save",
                     "&Cancel", "Days", "Web Reffrence", "Login Based on", "Logo Detail"}));
    EXPECT_TRUE(child<QRadioButton>(s, "optpcode")->isChecked());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_GE(child<zvTextBox>(s, "zvdays")->width(), 40) << "the days box can be seen";
    EXPECT_FALSE(logoEnabled(s));
    child<QCheckBox>(s, "chkreqlogo")->setChecked(true);
    EXPECT_TRUE(logoEnabled(s));
    child<zvTextBox>(s, "zvlogoheight")->setText("1.25");
    child<zvTextBox>(s, "zvlogowid")->setText("");
    child<QCheckBox>(s, "chkshowonly")->setChecked(true);
    child<QCheckBox>(s, "chkdays")->setChecked(true);
    child<zvTextBox>(s, "zvdays")->setText("7");
    child<QLineEdit>(s, "txtwebreff")->setText("http://reports.example.test/Datalift.asmx");
    child<QRadioButton>(s, "optboth")->setChecked(true);

    // The header through the rich-text editor.
    QString editorTitle;
    whenShown("frmRichtxt", [&](QWidget* d) {
        editorTitle = d->windowTitle();
        auto* box = editorBox(d);
        box->setFocus();
        QTest::keyClicks(box, "City Lab");
        leaveEditor(d, QDialogButtonBox::Ok);
    });
    QTest::mouseClick(child<QPushButton>(s, "cmdUpdateHeader"), Qt::LeftButton);
    EXPECT_EQ(editorTitle, "Web Reort Header");

    prompts.expectMessage(QStringLiteral("Data Saved"));
    QTest::mouseClick(child<QPushButton>(s, "cmdsave"), Qt::LeftButton);
    EXPECT_EQ(row(), "0|1|1.25|0|0|1|http://reports.example.test/Datalift.asmx|7|0|2");
    EXPECT_EQ(UnrtfText(lab.text(QStringLiteral("select HDR from WebReportSettings"))).trimmed(),
              "City Lab");
    EXPECT_EQ(core::GetSetting(QStringLiteral("showapprep")), "Y");
    EXPECT_EQ(core::GetSetting(QStringLiteral("reqhdipdr")), "N");
    EXPECT_EQ(core::GetSetting(QStringLiteral("txtrptld")), "7");
    EXPECT_EQ(core::GetSetting(QStringLiteral("Shuptodate")), "N");
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(WebReportSettings, TheRowsValuesWinAndAreShownAsStored) {
    struct Case {
        const char* login;  // Loginbased as stored
        const char* option;
    };
    const Case cases[] = {{"null", "optpcode"},
                          {"0", "optpcode"},
                          {"1", "optpatno"},
                          {"2", "optboth"},
                          {"3", "optpcode"}};
    lab.setSetting(QStringLiteral("reqhdipdr"), QStringLiteral("Y"));
    for (const Case& c : cases) {
        lab.conn->execute(QStringLiteral("delete from WebReportSettings"));
        lab.conn->execute(QStringLiteral("insert into WebReportSettings (isUploaded, islogo, "
                                         "logoht, hideipdr, hidereportpack, Loginbased) values "
                                         "(1, 1, null, 0, 1, %1)")
                              .arg(QLatin1String(c.login)));
        frmWebHeadFoot s;
        EXPECT_TRUE(s.findChild<QRadioButton*>(c.option)->isChecked()) << c.login;
        EXPECT_TRUE(logoEnabled(&s));
        EXPECT_EQ(s.findChild<zvTextBox*>("zvlogoheight")->text(), "0");
        EXPECT_FALSE(s.findChild<QCheckBox*>("chkhdipd")->isChecked()) << "the row wins";
        EXPECT_TRUE(s.findChild<QCheckBox*>("chkhidepack")->isChecked());
    }
}

TEST_P(WebReportSettings, AFailedSaveKeepsTheOldRowAndSettings) {
    lab.conn->execute(
        QStringLiteral("insert into WebReportSettings (isUploaded, webref) values "
                       "(1, 'old')"));
    lab.setSetting(QStringLiteral("showapprep"), QStringLiteral("N"));
    frmWebHeadFoot s;
    s.findChild<QCheckBox*>("chkshowonly")->setChecked(true);
    s.findChild<QLineEdit*>("txtwebreff")->setText("new");
    lab.failOn(QStringLiteral("WebReportSettings"), QStringLiteral("insert"));
    prompts.expectMessageContaining(QStringLiteral("were not saved"));
    EXPECT_FALSE(s.save());
    EXPECT_EQ(lab.text(QStringLiteral("select webref from WebReportSettings")), "old");
    EXPECT_EQ(lab.text(QStringLiteral("select value from systun where code = 'showapprep'")), "N");
    EXPECT_EQ(core::GetSetting(QStringLiteral("showapprep")), "N");
}

TEST_P(WebReportSettings, HiddenPackagesComeFromTheHospitalProduct) {
    shell::MDIForm1 main;
    frmWebHeadFoot* s = open(main);
    ASSERT_TRUE(s);
    // Without the hospital link there are no packages to choose from.
    prompts.expectMessageContaining(QStringLiteral("link is not open"));
    QTest::mouseClick(child<QPushButton>(s, "cmdadv"), Qt::LeftButton);
    EXPECT_FALSE(child<QGroupBox>(s, "frmpack")->isVisible());

    linkHospital();
    lab.conn->execute(
        QStringLiteral("insert into HideReportPackage (Code) values ('PK2'), "
                       "('GONE')"));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::mouseClick(child<QPushButton>(s, "cmdadv"), Qt::LeftButton);
    auto* grid = child<ui::Grid>(s, "fgpack");
    EXPECT_TRUE(child<QGroupBox>(s, "frmpack")->isVisible());
    EXPECT_EQ(grid->textMatrix(0, 0), "Code");
    EXPECT_EQ(grid->textMatrix(0, 1), "Name");
    EXPECT_EQ(grid->colWidth(0), 1200);
    EXPECT_EQ(grid->colWidth(1), 3000);
    EXPECT_EQ(grid->rows(), 3);  // PK2, then one empty row
    EXPECT_EQ(grid->textMatrix(1, 1), "Cardiac");

    // A code typed in the grid is checked against the hospital's packages.
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s->parentWidget()));
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 5000));
    grid->setCurrent(2, 0);
    QTest::keyClick(grid, 'P');
    auto* box = child<QLineEdit>(s, "txtpack");
    EXPECT_TRUE(box->isVisible());
    QTest::keyClicks(box, "K1");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(2, 0), "PK1");
    EXPECT_EQ(grid->textMatrix(2, 1), "Health Check");
    // Twice the same code is stored twice; an unknown one left with Esc is not stored.
    grid->setCurrent(3, 0);
    grid->setFocus();
    QTest::keyClick(grid, 'P');
    QTest::keyClicks(box, "K1");
    QTest::keyClick(box, Qt::Key_Return);
    grid->setCurrent(4, 0);
    grid->setFocus();
    whenShown("lISTfORM", [](QWidget* list) { QTest::keyClick(list, Qt::Key_Escape); });
    QTest::keyClick(grid, 'Z');
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(4, 0), "");
    prompts.expectMessage(QStringLiteral("Saved Successfully"));
    QTest::mouseClick(child<QPushButton>(s, "cmdsavepack"), Qt::LeftButton);
    EXPECT_EQ(lab.rowsOf(QStringLiteral("select Code from HideReportPackage order by Code")),
              QStringList({"PK1", "PK1", "PK2"}));

    // F6 asks, and Yes deletes at once; on a blank code nothing is asked.
    QTest::mouseClick(child<QPushButton>(s, "cmdadv"), Qt::LeftButton);
    main.activateWindow();
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s->parentWidget()));
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 5000));
    grid->setCurrent(grid->rows() - 1, 0);
    QTest::keyClick(grid, Qt::Key_F6);
    grid->setCurrent(1, 0);
    const QString code = grid->textMatrix(1, 0);
    prompts.expectMessage(QStringLiteral("Do you want to delete package ") + code, ui::Yes);
    QTest::keyClick(grid, Qt::Key_F6);
    EXPECT_FALSE(lab.rowsOf(QStringLiteral("select Code from HideReportPackage")).contains(code));
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(WebReportSettings, TheOlderVariantSavesItsOwnColumns) {
    online::frmwebreport w;
    w.findChild<QLineEdit*>("txtwebreff")->setText("addr");
    prompts.expectMessage(QStringLiteral("Data Saved"));
    EXPECT_TRUE(w.save());
    EXPECT_EQ(row(), "0|0|0|0|||addr|||0");
}

INSTANTIATE_TEST_SUITE_P(Databases, WebReportSettings,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
