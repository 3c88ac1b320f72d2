#pragma once
#include <functional>

class QWidget;

namespace labreport {

// The layout values on the report settings window, in inches, that the page
// layout preview draws.
struct PageLayoutValues {
    double topm = 0;
    double leftm = 0;
    double rightm = 0;
    double bottomm = 0;
    double pageht = 0;
    double pagewd = 0;
    double hdht = 0;
    double ftht = 0;
    double resultwidth = 0;
    double testnamewidth = 0;
};

// The windows the report settings window opens, handed over at start-up; a button
// whose window is not set is disabled as not available.
struct ReportSettingsServices {
    std::function<void(QWidget* parent)> openLogoSettings;         // the lab report logo, modal
    std::function<void(QWidget* parent)> openFooterImageSettings;  // not modal
    std::function<void(QWidget* parent)> openReceiptSettings;      // modal
    std::function<void(QWidget* parent)> openDosHeaderFooter;      // modal
    std::function<void(QWidget* parent)> openSignatoryWizard;      // modal
    std::function<void(const PageLayoutValues& values, QWidget* parent)> openPagePreview;
};

ReportSettingsServices& reportSettingsServices();

}  // namespace labreport
