#pragma once
#include <QString>
#include <QWidget>
#include <memory>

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
class frmprev : public QWidget {
    Q_OBJECT
public:
    explicit frmprev(QWidget* parent = nullptr);
    ~frmprev() override;

    // Inches, set by the opener before the window is shown.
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

}  // namespace labreport
