#pragma once
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace printing {

struct GraphicReport;

// The window of a previewed report: one page at a time, drawn by the report
// engine's page renderer, with Back and Next; Exit and Esc close the report.
class repwinView : public QWidget {
    Q_OBJECT
public:
    repwinView(std::shared_ptr<GraphicReport> report, int copies, QWidget* parent = nullptr);

    int page() const { return page_; }
    int pageCount() const;
    void showPage(int page);
    void Command2_Click();  // Next
    void Command4_Click();  // Back
    void cmdDraftPrev_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<GraphicReport> report_;
    QWidget* canvas_;
    QWidget* Frame1_;
    QPushButton* next_;
    QPushButton* back_;
    int page_ = 0;
};

}  // namespace printing
