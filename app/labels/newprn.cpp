#include "newprn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/Logs.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace labels {

namespace {

// The template caption's size, kept by an item whose `fontsize` is 0.
constexpr double kTemplateFontSize = 10;

int pixelsOf(double twips, const QWidget* w) {
    return int(std::lround(twips * w->logicalDpiX() / 1440.0));
}

const char* kCaptionName = "Label2";

void colourCaptions(QWidget* page, const QColor& colour) {
    for (QLabel* l : page->findChildren<QLabel*>(QLatin1String(kCaptionName))) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
}

}  // namespace

newprn::newprn(LabelJob job, QWidget* parent) : QWidget(parent), job_(std::move(job)) {
    setObjectName(QStringLiteral("newprn"));
    setWindowTitle(QStringLiteral("Label Preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    sendPage = PrintLabelPageOnProgramPrinter;
    installedPrinters = [] { return ui::ProgramPrinter::installed(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bar = new QHBoxLayout(Frame1);
    bar->setContentsMargins(2, 2, 2, 2);
    auto button = [&](const char* name, const char* tip, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(Frame1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setIcon(style()->standardIcon(icon));
        bar->addWidget(b);
        return b;
    };
    Command4 = button("Command4", "Previous page", QStyle::SP_ArrowBack);
    Command2 = button("Command2", "Next page", QStyle::SP_ArrowForward);
    Command1 = button("Command1", "Print this page", QStyle::SP_FileIcon);
    Command5 = button("Command5", "Print all pages", QStyle::SP_FileDialogDetailedView);
    Command3 = button("Command3", "Close", QStyle::SP_DialogCloseButton);
    Command6 = button("Command6", "Printer", QStyle::SP_ComputerIcon);
    bar->addStretch();
    layout->addWidget(Frame1);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_, 1);

    connect(Command4, &QPushButton::clicked, this, &newprn::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &newprn::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, [this] { command1_Click(); });
    connect(Command5, &QPushButton::clicked, this, &newprn::Command5_Click);
    connect(Command3, &QPushButton::clicked, this, &newprn::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &newprn::Command6_Click);

    // The page is the label printer's page: the sheet's extent.
    const double w = job_.sheet.pageWidth() > 0 ? job_.sheet.pageWidth() : 2;
    const double h = job_.sheet.pageHeight() > 0 ? job_.sheet.pageHeight() : 1;
    pages_->setMinimumSize(pixelsOf(w * 1440, this), pixelsOf(h * 1440, this));
    move(pixelsOf(100, this), pixelsOf(100, this));

    const bool open = job_.records && job_.records->isOpen();
    if (open) plan_ = PlanJobPages(job_, job_.strow, job_.stcol);
    dpi_ = LabelPrinterDpi();
    buildPage(0);
    showPage(0);
    if (!open) ui::msgBox(QStringLiteral("Query Not Found"));
}

newprn::~newprn() = default;

int newprn::pageCount() const {
    return std::max<int>(1, int(plan_.size()));
}

QList<QLabel*> newprn::captions() const {
    if (shown_ >= int(built_.size())) return {};
    return built_[shown_]->findChildren<QLabel*>(QLatin1String(kCaptionName),
                                                 Qt::FindDirectChildrenOnly);
}

void newprn::buildPage(int index) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page%1").arg(index + 1));
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    if (index < int(plan_.size())) {
        const LabelSheet& sheet = job_.sheet;
        const double H = sheet.height * 1440;
        const double W = sheet.width * 1440;
        for (const LabelCell& cell : plan_[index].cells) {
            if (cell.record < 0) continue;
            job_.records->setAbsolutePosition(cell.record + 1);
            const double x = sheet.cellLeft(cell.column) * 1440;
            const double y = sheet.cellTop(cell.row) * 1440;
            for (const LabelItem& item : job_.items) {
                const double dx = item.left * 1440;
                const double dy = item.top * 1440;
                if (item.isText()) {
                    // Cut at the cell's edges; an item starting outside its cell is
                    // not shown.
                    if (dy > H || dx > W) continue;
                    double width = item.width * 1440;
                    double height = item.height * 1440;
                    if (dy + height > H) height = std::abs(H - dy);
                    if (dx + width > W) width = std::abs(W - dx);
                    auto* label = new QLabel(page);
                    label->setObjectName(QLatin1String(kCaptionName));
                    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                    const QString name = item.fontname.trimmed();
                    QFont font(name.isEmpty() ? QStringLiteral("Arial") : name);
                    font.setPointSizeF(item.fontsize != 0 ? item.fontsize : kTemplateFontSize);
                    label->setFont(font);
                    label->setTextFormat(Qt::PlainText);
                    label->setText(item.printedText(item.valueFor(*job_.records)));
                    label->setGeometry(pixelsOf(x + dx, page), pixelsOf(y + dy, page),
                                       pixelsOf(width, page), pixelsOf(height, page));
                    label->setProperty("twips", QRectF(x + dx, y + dy, width, height));
                } else if (item.isBarcode()) {
                    const QString value = item.valueFor(*job_.records);
                    if (value.isEmpty()) continue;
                    // Drawn at the label printer's dots, as the print draws it, then
                    // shown at the screen's scale.
                    const int dpi = dpi_;
                    QImage image(int(std::lround(1.5 * dpi)), int(std::lround(0.3 * dpi)),
                                 QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QString why;
                    bool drawn = false;
                    {
                        QPainter painter(&image);
                        drawn = barcode::drawInBox(painter, image.rect(), value,
                                                   BarcodeSymbologyOf(item.symb), &why);
                    }
                    if (!drawn) {
                        core::LogError(QStringLiteral("Barcode of \"%1\": %2").arg(value, why),
                                       true);
                        continue;
                    }
                    auto* code = new QLabel(page);
                    code->setObjectName(QStringLiteral("Barcode"));
                    const QRect box(pixelsOf(x + dx, page), pixelsOf(y + dy, page),
                                    pixelsOf(2160, page), pixelsOf(432, page));
                    code->setPixmap(QPixmap::fromImage(
                        image.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
                    code->setGeometry(box);
                    code->setProperty("value", value);
                }
            }
        }
    }
    built_.push_back(page);
    pages_->addWidget(page);
}

void newprn::showPage(int index) {
    shown_ = index;
    pages_->setCurrentWidget(built_[index]);
}

void newprn::Command2_Click() {
    if (shown_ + 1 >= pageCount()) {
        ui::msgBox(QStringLiteral("This is the last page"));
        return;
    }
    if (shown_ + 1 >= int(built_.size())) buildPage(shown_ + 1);
    showPage(shown_ + 1);
}

void newprn::Command4_Click() {
    if (shown_ == 0) {
        ui::msgBox(QStringLiteral("This is the first page"));
        return;
    }
    showPage(shown_ - 1);
}

bool newprn::printerInstalled() {
    if (!installedPrinters().isEmpty()) return true;
    ui::msgBox(QStringLiteral(
        "No printer is added. Please use Control Panel->Add Printer option to Add Printer "));
    return false;
}

bool newprn::printPage(int index) {
    // The marks of a search are cleared before the page goes out.
    if (index < int(built_.size())) colourCaptions(built_[index], Qt::black);
    if (index >= int(plan_.size())) return true;  // an empty page: nothing to send
    const Qt::WindowStates state = windowState();
    setWindowState(Qt::WindowNoState);
    Frame1->hide();
    QStringList problems;
    const QByteArray pdf = LabelPagePdf(job_, plan_[index], &problems, dpi_);
    for (const QString& problem : problems) core::LogError(problem, true);
    bool sent = false;
    for (;;) {
        QString why;
        if (sendPage(pdf, &why)) {
            sent = true;
            break;
        }
        core::LogError(QStringLiteral("Printing labels: ") + why, true);
        if (ui::msgBox(QStringLiteral("Error in communicating with Printer. Do you want to retry"),
                       ui::YesNo) != ui::Yes)
            break;
    }
    Frame1->show();
    setWindowState(state);
    return sent;
}

bool newprn::command1_Click() {
    if (!printerInstalled()) return false;
    return printPage(shown_);
}

void newprn::Command5_Click() {
    if (!printerInstalled()) return;
    for (int i = 0; i < pageCount(); ++i) {
        if (i >= int(built_.size())) buildPage(i);
        showPage(i);
        if (!printPage(i)) return;  // the user gave up on this page: the rest stay
    }
    close();
}

void newprn::Command3_Click() {
    close();
}

void newprn::Command6_Click() {
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::effectiveName());
    if (chosen.isEmpty()) return;
    ui::ProgramPrinter::select(chosen);
    dpi_ = LabelPrinterDpi();
}

void newprn::searchText(const QString& text) {
    const QString wanted = text.toUpper();
    for (int i = 0; i < pageCount(); ++i) {
        if (i >= int(built_.size())) buildPage(i);
        for (QLabel* l : built_[i]->findChildren<QLabel*>(QLatin1String(kCaptionName))) {
            if (l->text().isEmpty() || !l->text().toUpper().contains(wanted)) continue;
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::red);
            l->setPalette(p);
        }
    }
}

newprn* ShowLabelPreview(const LabelJob& job) {
    auto* preview = new newprn(job);
    preview->show();
    return preview;
}

}  // namespace labels
