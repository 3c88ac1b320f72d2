#pragma once
#include <QString>
#include <functional>

#include "clsTableFontSettings.h"

class QWidget;

namespace testlib {

// What the test editors need of folders linked after them: the start-up hands the
// functions over, so this library names none of their headers.
struct TestEditorServices {
    // The table dialog of result entry in its defining mode: the layout text and
    // the values text in, both edited out; the print settings may change. Unset
    // until result entry registers it.
    std::function<QString(const QString& layoutText, const QString& caption, QString& valuesText,
                          clsTableFontSettings& settings, QWidget* parent)>
        openTableEntry;
};

TestEditorServices& testEditorServices();

}  // namespace testlib
