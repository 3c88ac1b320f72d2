#pragma once
// The rich-text editor window opened as its openers open it, and its report
// settings set as the report-settings store keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/core/ReportValues.h"
#include "app/masters/MasterServices.h"
#include "app/masters/RichTextEditing.h"
#include "app/printing/frmRichtxt.h"
#include "platform/base/Collection.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "support/QtPrint.h"
#include "support/WhenShown.h"

namespace editortest {

inline void setReportValues(const std::vector<std::pair<QString, QString>>& values) {
    auto& cache = core::ReportSettingsCache();
    cache = std::make_shared<base::Collection>();
    for (const auto& [code, value] : values) {
        auto v = std::make_shared<core::clsrepoValue>();
        v->code = code;
        v->codevalue = value;
        cache->add(base::Value(v), code);
    }
}

// A window loaded from the arguments and shown beside the test (not modally), so
// that the test drives it and reads it back.
struct OpenEditor {
    explicit OpenEditor(const masters::RichTextEditorArgs& args = {}) {
        window = std::make_unique<printing::frmRichtxt>();
        window->setArguments(args);
        window->Form_Load();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <class W>
    W* child(const char* name) const {
        W* w = window->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    rtf::RichTextBox* box() const { return window->rtb1; }
    std::unique_ptr<printing::frmRichtxt> window;
};

}  // namespace editortest
