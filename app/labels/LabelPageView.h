#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "LabelPage.h"

namespace labels {

// One label page on the screen, painted from its marks by the drawing the print
// uses, at the page's size (one inch of paper an inch of screen). Barcodes are laid
// on the label printer's dots and shown scaled, so the preview shows the bars the
// printer gets. The widget holds no control per item: moving to another page only
// hands it other marks.
class LabelPageView : public QWidget {
    Q_OBJECT
public:
    explicit LabelPageView(QWidget* parent = nullptr);

    // The page's extent in inches and the marks shown on it (kept by the caller,
    // which outlives the view's painting of them); null shows an empty page.
    void setPage(const QSizeF& inches, const std::vector<LabelMark>* marks);
    const std::vector<LabelMark>* marks() const { return marks_; }
    // The label printer's dots an inch, on which barcodes are laid; asked when a
    // page is painted.
    std::function<int()> printerDpi = [] { return kLabelDotsPerInch; };
    // Told the reasons of barcodes that could not be drawn, at a page's first painting.
    std::function<void(const QStringList&)> problemsFound;

    // The screen position of a length in twips.
    int pixelsOf(double twips) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::vector<LabelMark>* marks_ = nullptr;
    const std::vector<LabelMark>* reported_ = nullptr;  // marks whose problems were told
};

}  // namespace labels
