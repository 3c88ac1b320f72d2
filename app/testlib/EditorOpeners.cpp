#include "EditorOpeners.h"

#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "frmAddtestdetails.h"
#include "frmCulture.h"
#include "frmaddNewtest.h"
#include "frmothertestdetail.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

const char* kTypeNotSet =
    "Reporting type for this Department is not set correctly. Please goto Masters->Department "
    "Master and set the Reporting type there.";

// The modal editors: the members set in their order, shown, read back, unloaded.
template <class Editor>
QString runModalEditor(const QString& headCode, const QString& departmentCode,
                       const QString& testCode, const QString& status, double position,
                       bool subTest, const QString& mainTest) {
    Editor editor;
    editor.status = status;
    editor.lcode = headCode;
    editor.code = testCode;
    editor.dcode = departmentCode;
    editor.sno = std::int16_t(RoundHalfEven(position));
    editor.subtest = subTest;
    if (subTest) editor.subTestMain = mainTest;
    editor.exec();
    return editor.quit ? QString() : editor.newcode;
}

}  // namespace

TestEditorKind EditorKindFor(const QString& headCode, const QString& departmentCode) {
    const QString dtyp = core::LookupWhere(QStringLiteral("code"), departmentCode,
                                           QStringLiteral("dept"), QStringLiteral("dtyp"))
                             .trimmed()
                             .toUpper();
    if (dtyp == QLatin1String("X")) return TestEditorKind::Paragraph;
    if (dtyp != QLatin1String("L")) return TestEditorKind::None;
    const double culture = core::ToDbl(core::LookupWhere(QStringLiteral("code"), headCode,
                                                         QStringLiteral("testlibhead"),
                                                         QStringLiteral("isculturetype")));
    return RoundHalfEven(culture) != 0 ? TestEditorKind::Culture : TestEditorKind::Standard;
}

void OpenHeadEditor(const QString& status, const QString& headCode, const QString& departmentCode) {
    auto* editor = new frmaddNewtest;
    editor->status = status;
    editor->dcode = departmentCode;
    editor->TESTCODE = headCode;
    ShowLibraryScreen(editor);
}

QString OpenTestEditor(const QString& headCode, const QString& departmentCode,
                       const QString& testCode, const QString& status, double position,
                       bool subTest, const QString& mainTest) {
    switch (EditorKindFor(headCode, departmentCode)) {
        case TestEditorKind::Standard:
            return runModalEditor<frmAddtestdetails>(headCode, departmentCode, testCode, status,
                                                     position, subTest, mainTest);
        case TestEditorKind::Culture:
            return runModalEditor<frmCulture>(headCode, departmentCode, testCode, status, position,
                                              subTest, mainTest);
        case TestEditorKind::Paragraph: {
            auto* editor = new frmothertestdetail;
            editor->status = status;
            editor->lcode = headCode;
            editor->code = testCode;
            editor->dcode = departmentCode;
            ShowLibraryScreen(editor);
            return {};
        }
        case TestEditorKind::None:
            break;
    }
    ui::msgBox(QLatin1String(kTypeNotSet));
    return {};
}

}  // namespace testlib
