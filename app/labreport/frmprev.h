#pragma once
#include <QString>
#include <QWidget>
#include <memory>

#include "ReportSettingsServices.h"

class QLabel;

namespace report {
class Report;
class ReportViewer;
}  // namespace report

namespace labreport {

// The page layout preview of the report settings: a page of the size and with
// the margins, header and footer bands and column widths the settings editor
// holds at that moment, laid out by the report engine as a lab report is, so
// the bands stand where they will print. Drawn once, when it opens.
// The values (topm, leftm, ... in inches) are set by the opener before the
// window is shown.
class frmprev : public QWidget, public PageLayoutValues {
    Q_OBJECT
public:
    explicit frmprev(QWidget* parent = nullptr);
    ~frmprev() override;

    // Why these values give no page ("" when they do).
    QString problem() const;
    // The page as built on opening; null while not open or with a problem.
    report::Report* page() const { return report_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPage();

    QLabel* lblProblem;
    report::ReportViewer* viewer_;
    std::unique_ptr<report::Report> report_;
    bool built_ = false;
};

// A new preview of these values, beside the window that asked for it.
void ShowPageLayoutPreview(const PageLayoutValues& values, QWidget* parent);

}  // namespace labreport
