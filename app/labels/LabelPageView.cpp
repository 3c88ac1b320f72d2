/*
 * Shows one page of marks on screen at the screen's own scale. setPage() sizes the widget and
 * requests a repaint, and paintEvent() draws the marks and passes barcode problems to
 * problemsFound.
 */
#include "LabelPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace labels {

LabelPageView::LabelPageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Qt then no longer clears the background, so paintEvent() must fill the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int LabelPageView::pixelsOf(double twips) const {
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

// Only the pointer is kept: the marks must outlive their display here. Null shows a blank page.
void LabelPageView::setPage(const QSizeF& inches, const std::vector<LabelMark>* marks) {
    setFixedSize(pixelsOf(inches.width() * 1440), pixelsOf(inches.height() * 1440));
    marks_ = marks;
    update();
}

void LabelPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!marks_) return;
    QStringList problems;
    // A page's problems are told once, at its first whole painting.
    const bool tell = reported_ != marks_;
    // A null area tries every mark, so the problems are complete.
    DrawLabelMarks(painter, logicalDpiX(), *marks_, &problems, printerDpi(),
                   tell ? QRect() : event->rect());
    if (!tell) return;
    reported_ = marks_;
    if (!problems.isEmpty() && problemsFound) problemsFound(problems);
}

}  // namespace labels
