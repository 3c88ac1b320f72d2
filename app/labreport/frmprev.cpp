/*
 * Draws a sample page from the page layout values, with shaded header and footer bands and one
 * result line, so the user can judge the sizes. ShowPageLayoutPreview() copies the values in and
 * shows the window, and the first show event builds the page. buildPage() first asks problem()
 * whether the values leave a usable page, and shows its text in place of the viewer if not. The
 * window owns the report and the viewer only points to it, which fixes the order of destruction.
 */
#include "frmprev.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/report/Preview.h"
#include "platform/report/ReportEngine.h"

namespace labreport {

namespace {

// One band of the page: a shaded box over the section with its name in it.
void band(report::Section& section, report::Twips width, report::Twips height,
          const QString& caption, const QString& name) {
    section.setHeight(height);
    report::ReportObject& box = section.addBox(0, 0, width, height);
    box.setName(name);
    box.setFillColour(QColor(232, 240, 250));
    box.setLineColour(QColor(64, 96, 160));
    report::ReportObject& text = section.addText(caption, 0, 0);
    text.setWidth(width);
    text.setAlignment(report::Alignment::Centre);
    text.setBold(true);
}

}  // namespace

frmprev::frmprev(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmprev"));
    setWindowTitle(QStringLiteral("Page Layout Preview"));
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->hide();
    viewer_ = new report::ReportViewer(this);
    viewer_->setObjectName(QStringLiteral("viewer"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProblem);
    layout->addWidget(viewer_, 1);
    resize(620, 760);
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete the viewer would outlive report_ and hold a dangling pointer.
frmprev::~frmprev() {
    // The viewer shows the report: it goes first.
    delete viewer_;
}

// Reports the first rule that fails. Exactly no room is refused too: on a page 8 inches wide,
// margins of 4 and 4 add up to 8 and fail, while 4 and 3.9 pass. Zero is allowed for everything
// except the page size.
QString frmprev::problem() const {
    if (pagewd <= 0 || pageht <= 0)
        return QStringLiteral("The page width and height must be above 0.");
    for (double v : {topm, leftm, rightm, bottomm, hdht, ftht, resultwidth, testnamewidth})
        if (v < 0) return QStringLiteral("No margin, height or width can be below 0.");
    if (leftm + rightm >= pagewd)
        return QStringLiteral("The left and right margins leave no room across the page.");
    if (topm + hdht + ftht + bottomm >= pageht)
        return QStringLiteral(
            "The top and bottom margins with the header and footer heights leave no room down "
            "the page.");
    return QString();
}

void frmprev::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) return;
    // Show events come again whenever the window is hidden and shown. Setting the flag before
    // building means that a build that throws is not repeated either.
    built_ = true;
    buildPage();
}

void frmprev::buildPage() {
    const QString why = problem();
    if (!why.isEmpty()) {
        lblProblem->setText(why);
        lblProblem->show();
        viewer_->hide();
        return;
    }
    auto r = std::make_unique<report::Report>();
    r->setCustomPaper(report::inchesToTwips(pagewd), report::inchesToTwips(pageht));
    r->setLeftMargin(report::inchesToTwips(leftm));
    r->setRightMargin(report::inchesToTwips(rightm));
    r->setTopMargin(report::inchesToTwips(topm));
    r->setBottomMargin(report::inchesToTwips(bottomm));
    // Taken after the paper size and side margins are set, since the bands are to span what those
    // leave.
    const report::Twips width = r->printableWidth();
    band(r->pageHeader().section(1), width, report::inchesToTwips(hdht), QStringLiteral("Header"),
         QStringLiteral("Header"));
    band(r->pageFooter().section(1), width, report::inchesToTwips(ftht), QStringLiteral("Footer"),
         QStringLiteral("Footer"));
    // One result line with the test name and result columns as wide as set.
    report::RowSet rows({QStringLiteral("TNAME"), QStringLiteral("TVAL")});
    rows.addRow({QStringLiteral("Test Name"), QStringLiteral("Result")});
    r->setData(std::move(rows));
    report::Section& line = r->details().section(1);
    const report::Twips lineHeight = 300;
    line.setHeight(lineHeight);
    const report::Twips nameWidth = report::inchesToTwips(testnamewidth);
    const report::Twips resultWidth = report::inchesToTwips(resultwidth);
    line.addBox(0, 0, nameWidth, lineHeight).setName(QStringLiteral("TestNameColumn"));
    // The text starts 60 twips inside its box and ends 60 before the right edge: a 1-inch column
    // of 1440 twips gives a field of 1320. Columns narrower than 120 twips get width 0 and not a
    // negative one.
    line.addField(QStringLiteral("{ADO.TNAME}"), 60, 30).setWidth(qMax(0, nameWidth - 120));
    // The third argument is the right edge, not a width: columns of 3 and 2 inches put this box
    // from 4320 to 7200.
    line.addBox(nameWidth, 0, nameWidth + resultWidth, lineHeight)
        .setName(QStringLiteral("ResultColumn"));
    line.addField(QStringLiteral("{ADO.TVAL}"), nameWidth + 60, 30)
        .setWidth(qMax(0, resultWidth - 120));
    r->layout();
    report_ = std::move(r);
    viewer_->setReport(report_.get());
    viewer_->fitPage();
}

void ShowPageLayoutPreview(const PageLayoutValues& values, QWidget* parent) {
    auto* preview = new frmprev(parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Copies only the PageLayoutValues part of the window. It has to come before show(), because
    // the show event builds the page from these values and does so once.
    static_cast<PageLayoutValues&>(*preview) = values;
    preview->show();
}

}  // namespace labreport
