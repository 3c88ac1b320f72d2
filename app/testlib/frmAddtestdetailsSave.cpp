// The standard test editor's save: the testlib row, its membership, its options
// and its consumables, in one transaction.
#include <QComboBox>
#include <QLineEdit>

#include "FormulaSyntax.h"
#include "TestEditorGrids.h"
#include "TestEditorWidgets.h"
#include "TestLibRecords.h"
#include "TestSave.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAddtestdetails.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// Written in capitals because checkBeforeSave compares the capitalised choice with them. CULTURE
// is not among them: frmCulture stores that type itself.
const char* const kStoredTestTypes[] = {"NORMAL", "SUB HEADING", "PARAGRAPH", "TABLE",
                                        "DATE",   "TIME",        "IMAGE"};

// Refuses a formula or condition that result entry would compute into nonsense;
// true when the text is blank or sound.
bool CheckFormulaText(QLineEdit* box, bool isCondition) {
    // Stays empty while the text is well formed. When the parser reports several problems, only
    // the first is shown, and the focus then goes to the box that has to be corrected.
    QString problem;
    if (isCondition) {
        const ParsedCondition c = ParseCondition(box->text());
        if (!c.wellFormed()) problem = c.problems.first();
    } else {
        const ParsedFormula f = ParseFormula(box->text());
        if (!f.wellFormed()) problem = f.problems.first();
    }
    if (problem.isEmpty()) return true;
    ui::msgBox(isCondition ? QStringLiteral("The Condition cannot be stored: ") + problem +
                                 QStringLiteral(".\nA condition reads like {DLC}+{TLC}~=~100.")
                           : QStringLiteral("The Formula cannot be stored: ") + problem +
                                 QStringLiteral(".\nA formula reads like {DLC}+{TLC}/{|100}."),
               ui::Exclamation);
    box->setFocus();
    return false;
}

}  // namespace

// Checks the code, the name, the type, the formula and then the condition, and stops at the first
// refusal, so the user gets one message at a time.
bool frmAddtestdetails::checkBeforeSave() {
    if (!CodeMayBeSaved(tcode, QStringLiteral("Code Already Exists"))) return false;
    // A test without a name prints as a blank line on every report that books it.
    if (tname->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter a Name"));
        tname->setFocus();
        return false;
    }
    // Spaces and case do not matter here: "Normal" becomes "NORMAL" and passes. The capitalised
    // form serves this comparison alone, as save() stores the text of the list as it stands.
    const QString type = typtest->currentText().trimmed().toUpper();
    if (std::find_if(std::begin(kStoredTestTypes), std::end(kStoredTestTypes),
                     [&type](const char* t) { return type == QLatin1String(t); }) ==
        std::end(kStoredTestTypes)) {
        ui::msgBox(QStringLiteral("Please Choose type of Test from the List"));
        return false;
    }
    return CheckFormulaText(tformula, false) && CheckFormulaText(tcondition, true);
}

// Commits open cell editors, checks, then has SaveTestEditor run save() as a callback. When a step
// refuses, the editor stays open and newcode is left alone; the opener's results are set only
// after the store has succeeded.
bool frmAddtestdetails::okbtn_Click() {
    commitOpenEditors();
    try {
        // An error raised while checking is reported and counts as a refusal, so nothing has been
        // written at that point.
        if (!checkBeforeSave()) return false;
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Checking the test ") + tcode->text());
        return false;
    }
    // shownAs_ is empty for a new test and holds the test as it was read for an edit.
    if (!SaveTestEditor(
            this, tcode, tgrpunder, [this] { save(); }, shownAs_,
            QStringLiteral("Code Already Exists")))
        return false;
    quit = false;
    newcode = tcode->text();
    hide();
    return true;
}

// Writes everything through the one testCode read at the start: first the shifted positions, then
// the testlib row, its membership, its options and its consumables. It catches nothing itself, so
// an error leaves at once and skips the remaining writes.
void frmAddtestdetails::save() {
    const QString testCode = tcode->text();
    const QString grp = tgrpunder->text();
    // Spaces and case are ignored, so code "CBC" grouped under "cbc " counts as a main test, while
    // "TLC" under "CBC" is a sub test.
    const bool isSub = grp.trimmed().toUpper() != testCode.trimmed().toUpper();
    // The shifts run before SaveTestRow stores this test at sno, so the new row is not among those
    // they work on. Members of the group are shifted as well when the test is a sub test.
    if (status == QLatin1String("N")) {
        ShiftTestSno(sno, lcode);
        if (isSub) ShiftMemberSno(grp, sno);
    }

    core::ColumnValues cols;
    auto add = [&cols](const char* column, const base::Value& v) {
        core::AddColumnValue(cols, QLatin1String(column), v);
    };
    auto field = [&add](const char* column, const QLineEdit* box) { add(column, box->text()); };
    add("name", tname->text());
    add("lcode", lcode);
    add("DCODE", dcode);
    add("GRP", grp);
    add("RATE", trate->text());
    field("units", tunits);
    field("lbound", tlbound);
    field("Ubound", tubound);
    // The letters end the column names and must stay in the order of bandBounds, whose first two
    // entries are the infant bands; hence b + 2. For b = 0 the boxes of bandBounds[2] go to
    // lboundmC, UboundmC, lboundfC and UboundfC.
    static const char* const yearBands[] = {"C", "A", "O", "E", "F"};
    for (int b = 0; b < 5; ++b) {
        const QString l = QLatin1String(yearBands[b]);
        const auto& boxes = bandBounds[size_t(b + 2)];
        core::AddColumnValue(cols, QStringLiteral("lboundm") + l, boxes[0]->text());
        core::AddColumnValue(cols, QStringLiteral("Uboundm") + l, boxes[1]->text());
        core::AddColumnValue(cols, QStringLiteral("lboundf") + l, boxes[2]->text());
        core::AddColumnValue(cols, QStringLiteral("Uboundf") + l, boxes[3]->text());
    }
    add("agemon1", zvagemon1->text());
    // The infant bands carry a number and the sex in the column name: b = 0 fills lbagemon1Male,
    // Ubagemon1Male, lbagemon1FeMale and Ubagemon1FeMale, in the box order male lower, male upper,
    // female lower, female upper.
    for (int b = 0; b < 2; ++b) {
        const QString n = QString::number(b + 1);
        const auto& boxes = bandBounds[size_t(b)];
        core::AddColumnValue(cols, QStringLiteral("lbagemon") + n + QStringLiteral("Male"),
                             boxes[0]->text());
        core::AddColumnValue(cols, QStringLiteral("Ubagemon") + n + QStringLiteral("Male"),
                             boxes[1]->text());
        core::AddColumnValue(cols, QStringLiteral("lbagemon") + n + QStringLiteral("FeMale"),
                             boxes[2]->text());
        core::AddColumnValue(cols, QStringLiteral("Ubagemon") + n + QStringLiteral("FeMale"),
                             boxes[3]->text());
    }
    add("agemon2", zvagemon2->text());
    add("RDAY", get_Day());
    field("FORMULA", tformula);
    add("AgeC", tagec->text());
    add("AgeA", tagea->text());
    add("AgeO", tageo->text());
    add("AgeE", TageE->text());
    add("AgeF", TageF->text());
    add("TestType", typtest->currentText());
    field("LowVal", trangef);
    field("HighVal", tranget);
    field("defval", tdefval);
    field("condition", tcondition);
    field("comments", tcomments);
    field("SearchParam", tsrchparam);
    // These five columns come from the carried boxes. The options edited in the FOPTION grid are
    // written separately by RewriteOptions below.
    for (int i = 0; i < 5; ++i)
        core::AddColumnValue(cols, QStringLiteral("option%1").arg(i + 1),
                             toption[size_t(i)]->text());
    add("rphrs", txtreptime->text());
    add("rptime", treporttime->text());
    field("remarks", tremarks);
    field("shortname", txtshortname);
    // Grid row 0 holds the headings, so row n matches column number n directly: row 3 gives its
    // text to int3 and its name to name3.
    for (int n = 1; n <= 10; ++n)
        core::AddColumnValue(cols, QStringLiteral("int%1").arg(n), fgdetail->textMatrix(n, 1));
    for (int n = 1; n <= 10; ++n)
        core::AddColumnValue(cols, QStringLiteral("name%1").arg(n), fgdetail->textMatrix(n, 0));
    add("precautions", precautions);
    field("prcomnt", Tprintcomments);
    add("details", interpretations);
    add("defineTab", tableLayout);
    add("ISPF", QStringLiteral("N"));
    add("ISPKG", QStringLiteral("N"));
    add("ISGRP", QStringLiteral("N"));
    add("tableFont", tableSettings.FONTNAME);
    add("tableFontsize", int(tableSettings.fontsize));
    add("tableCaptionWidth", tableSettings.capWidth);
    add("tableColWidth", tableSettings.colwisth);
    // Set back to 0 by every save, edits included.
    add("isUploaded", 0);
    field("method", txtmethod);
    field("PRESAMPLE", txtPreSample);
    // A test that is its own group is a main test: code "TLC" under "TLC" stores "Y", under "CBC"
    // it stores "N".
    add("ISMAIN", grp == testCode ? QStringLiteral("Y") : QStringLiteral("N"));
    SaveTestRow(cols, testCode, sno);

    WriteOwnMembership(testCode, grp, sno);

    // Every row below the headings is passed on, blank ones included, as pairs of option text and
    // interpretation.
    std::vector<TestOption> options;
    for (int row = 1; row < FOPTION->rows(); ++row)
        options.push_back({FOPTION->textMatrix(row, 1), FOPTION->textMatrix(row, 2)});
    RewriteOptions(testCode, options);
    RewriteConsumables(testCode, items_->toStore());
}

}  // namespace testlib
