#include "app/printing/repwinView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/printing/frmDosEDit.h"
#include "app/printing/repwin.h"
#include "platform/report/Layout.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

const QString kNotAvailable = QStringLiteral("Not available in this version");

// One page of the report at the screen's resolution.
class PageCanvas : public QWidget {
public:
    PageCanvas(const report::Layout& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
        setObjectName(QStringLiteral("PageCanvas"));
        const double scale = report::PageRenderer::scaleFor(logicalDpiX());
        setFixedSize(int(layout.pageWidth * scale), int(layout.pageHeight * scale));
    }
    int page = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const double scale = report::PageRenderer::scaleFor(logicalDpiX());
        p.scale(scale, scale);
        report::PageRenderer::draw(p, layout_, page);
    }

private:
    const report::Layout& layout_;
};

}  // namespace

repwinView::repwinView(std::shared_ptr<GraphicReport> report, int copies, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)) {
    setObjectName(QStringLiteral("repwin"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 800);
    auto* layout = new QVBoxLayout(this);
    Frame1_ = new QWidget(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* buttons = new QHBoxLayout(Frame1_);
    const auto button = [&](const char* name, const char* caption, bool built) {
        auto* b = new QPushButton(QString::fromLatin1(caption), Frame1_);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        if (!built) {
            b->setEnabled(false);
            b->setToolTip(kNotAvailable);
        }
        buttons->addWidget(b);
        return b;
    };
    back_ = button("Command4", "&Back", true);
    next_ = button("Command2", "&Next", true);
    button("Command1", "&Print Page", false);
    button("prntall", "F2:Print &All", false);
    button("cmdPDF", "F9: PDF", false);
    button("cmdEmail", "F11:Email", false);
    button("cmdDraft", "Draft Printing", false);
    QPushButton* draftPreview = button("cmdDraftPrev", "Draft Preview", true);
    auto* copiesBox = new QLineEdit(QString::number(copies), Frame1_);
    copiesBox->setObjectName(QStringLiteral("txtnumcopies"));
    copiesBox->setMaximumWidth(50);
    buttons->addWidget(copiesBox);
    QPushButton* exit = button("Command3", "&Exit", true);
    layout->addWidget(Frame1_);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PageView"));
    auto* canvas = new PageCanvas(report_->layout, scroll);
    canvas_ = canvas;
    scroll->setWidget(canvas);
    scroll->setAlignment(Qt::AlignHCenter);
    layout->addWidget(scroll, 1);

    ui::connectGuarded(next_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::connectGuarded(back_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::connectGuarded(exit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(draftPreview, &QPushButton::clicked, this, [this] { cmdDraftPrev_Click(); });
    showPage(0);
}

int repwinView::pageCount() const {
    return report_->layout.pageCount();
}

void repwinView::showPage(int page) {
    if (page < 0 || page >= pageCount()) return;
    page_ = page;
    static_cast<PageCanvas*>(canvas_)->page = page;
    setWindowTitle(report_->captions[size_t(page)]);
    next_->setVisible(page + 1 < pageCount() || page == 0);
    back_->setVisible(page > 0 || page == 0);
    next_->setEnabled(page + 1 < pageCount());
    back_->setEnabled(page > 0);
    canvas_->update();
}

void repwinView::Command2_Click() {
    showPage(page_ + 1);
}

void repwinView::Command4_Click() {
    showPage(page_ - 1);
}

void repwinView::cmdDraftPrev_Click() {
    frmDosEDit preview(this);
    preview.Coll = report_->collline;
    preview.load();
    preview.exec();
}

void repwinView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_F5:
            Frame1_->setVisible(!Frame1_->isVisible());
            return;
        case Qt::Key_F2:
        case Qt::Key_F9:
        case Qt::Key_F11:
            ui::msgBox(kNotAvailable);
            return;
        case Qt::Key_PageDown:
            Command2_Click();
            return;
        case Qt::Key_PageUp:
            Command4_Click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace printing
