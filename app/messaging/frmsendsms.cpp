/*
 * Lists the bookings of a date range, lets the user mark those with a mobile number and queues
 * their SMS texts. After list() has filled the grid fg, its cells are the working state: marks,
 * numbers, results and texts are read back from them by showDetails(), changeProvider() and
 * sendMarked(). The other shared state is provider_, from which the texts are composed and which
 * list() and changeProvider() renew. Row 0 is the header and a blank row is kept below the last
 * booking, so loops run from 1 to lastRow() and must tolerate an empty row. Mouse and keyboard
 * marking both go through eventFilter() to ischeckbox().
 */
#include "app/messaging/frmsendsms.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/messaging/FrmsendSmsSettings.h"
#include "app/messaging/NamedControls.h"
#include "app/messaging/ResultsSms.h"
#include "platform/base/Error.h"
#include "platform/base/XmlCharacters.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/SymbolMarks.h"
#include "zvDate.h"

namespace messaging {

namespace {

const QString kTicked = QString(QChar(0xFE));   // "þ" in Wingdings: a ticked box
const QString kUnticked = QStringLiteral("q");  // an empty box

void reportError(const base::Error& e, const QString& what) {
    core::ReportFailure(what, e, QStringLiteral("SMS"));
}

}  // namespace

frmsendsms::frmsendsms(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmsendsms"));
    setWindowTitle(QStringLiteral("SMS"));
    auto* heading = new QLabel(QStringLiteral("Sending Test Results Through SMS"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    frmdte = new zvDate(this);
    frmdte->setObjectName(QStringLiteral("frmdte"));
    todte = new zvDate(this);
    todte->setObjectName(QStringLiteral("todte"));
    cmdok = NamedButton(this, "cmdok", "Show");
    cmdsendsms = NamedButton(this, "cmdsendsms", "Send SMS");
    Cmdsettings = NamedButton(this, "Cmdsettings", "SMS Settings");
    Command1 = NamedButton(this, "Command1", "Cancel");

    fg = new ui::Grid(this);
    fg->setObjectName(QStringLiteral("fg"));
    fg->setCols(8);
    fg->setRows(2);
    fg->setFixedRows(1);
    fg->setFixedCols(0);
    // The order must match the column constants (kMark, kLabno and so on) by which cells are
    // addressed elsewhere. "Result" has width 0: it takes no room but carries the text that
    // loadsmstexttogrid(), showDetails() and sendMarked() read back.
    const std::pair<const char*, double> columns[] = {
        {"Select", 500}, {"Lab No.", 2000},      {"Patient Name", 2000}, {"Mobile No.", 2000},
        {"Result", 0},   {"Last Sent ON", 1500}, {"Status", 500},        {"SMS Text", 5000}};
    for (int c = 0; c < 8; ++c) {
        fg->setTextMatrix(0, c, QLatin1String(columns[c].first));
        fg->setColWidth(c, columns[c].second);
    }
    // The rows' own colours show the marks, not the grid's selection.
    fg->setSelectionMode(QAbstractItemView::NoSelection);
    ui::installSymbolMarks(fg);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setCols(3);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    const char* testColumns[] = {"Date", "Test Name", "Test Value"};
    for (int c = 0; c < 3; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(testColumns[c]));
        fg1->setColWidth(c, 2000);
    }
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    txtProvider = new QLineEdit(this);
    txtProvider->setObjectName(QStringLiteral("txtProvider"));
    txtProvider->setReadOnly(true);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("From "), this));
    range->addWidget(frmdte);
    range->addWidget(new QLabel(QStringLiteral("To"), this));
    range->addWidget(todte);
    range->addWidget(cmdok);
    range->addStretch();
    auto* details = new QGridLayout;
    details->addWidget(fg1, 0, 0, 3, 1);
    details->addWidget(Text1, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("SMS Text"), this), 1, 1);
    details->addWidget(txtProvider, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdsendsms);
    buttons->addWidget(Cmdsettings);
    buttons->addWidget(Command1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(heading);
    all->addLayout(range);
    // Spare height is shared 3 to 2 between the booking list and the details below it.
    all->addWidget(fg, 3);
    all->addLayout(details, 2);
    all->addLayout(buttons);
    setMinimumSize(1000, 600);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    // Both objects need the filter: key presses arrive at the table itself, mouse presses at its
    // viewport.
    fg->installEventFilter(this);
    fg->viewport()->installEventFilter(this);
    auto* markAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this);
    markAll->setContext(Qt::WidgetWithChildrenShortcut);
    connect(markAll, &QShortcut::activated, this, [this] {
        // Passing true sets the mark rather than toggling it, so a second Ctrl+A unticks nothing.
        // Rows without a mobile number, the blank last one included, are passed over by
        // ischeckbox().
        for (int r = 1; r <= lastRow(); ++r) ischeckbox(r, true);
    });
    // Covers moves made by the user, such as with the arrow keys; code that calls setCurrent() has
    // to call showDetails() itself.
    connect(fg, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showDetails(row); });
    connect(cmdok, &QPushButton::clicked, this, [this] { list(); });
    connect(cmdsendsms, &QPushButton::clicked, this, [this] { sendMarked(); });
    connect(Cmdsettings, &QPushButton::clicked, this, [this] { changeProvider(); });
}

int frmsendsms::lastRow() const {
    // rows() counts the header too. With 3 bookings listed the grid has 5 rows and this gives 4,
    // the blank row.
    return fg->rows() - 1;
}

bool frmsendsms::isMarked(int row) const {
    return fg->textMatrix(row, kMark).trimmed() == kTicked;
}

void frmsendsms::list() {
    try {
        // Shrinking to the header and one row drops the old bookings, but row 1 survives, so its
        // texts are cleared and its colours reset by hand.
        fg->setRows(2);
        for (int c = 0; c < 8; ++c) fg->setTextMatrix(1, c, QString());
        paintRow(1);
        bool found = false;
        const QString stored = StoredSmsProvider(&found);
        // With no stored provider the one already in use is kept, for instance one just chosen
        // through changeProvider().
        if (found) provider_ = stored;
        // The whole list is read before any row is written, so a failed read leaves an emptied
        // grid rather than part of a list.
        const std::vector<SmsListRow> rows =
            LoadSmsList(frmdte->value(), todte->value(), provider_);
        int i = 1;
        for (const SmsListRow& r : rows) {
            // Grows the grid before the last row is used, which keeps one blank row at the end.
            // For the first booking i is 1 and lastRow() is 1, so 2 rows become 3; for the second,
            // 3 become 4.
            if (i == lastRow()) fg->setRows(fg->rows() + 1);
            fg->setTextMatrix(i, kLabno, r.labno);
            fg->setTextMatrix(i, kName, r.name);
            fg->setTextMatrix(i, kMobile, r.mobile);
            // Only a booking with a mobile number gets a box to tick. The others show number and
            // name with an empty mark cell, which isMarked() and paintRow() take as unmarked.
            if (r.hasMobile()) {
                QFont mark(QStringLiteral("Wingdings"));
                mark.setPointSize(14);
                fg->setCellFont(i, kMark, mark);
                fg->setCellAlignment(i, kMark, Qt::AlignCenter);
                fg->setTextMatrix(i, kMark, kUnticked);
                // Repeated for each such booking, so the current row ends on the last one with a
                // mobile number, and that is the one detailed after the loop.
                fg->setCurrent(i, kMark);
                fg->setTextMatrix(i, kResult, r.result);
                if (!r.sms.isEmpty()) fg->setTextMatrix(i, kSms, r.sms);
                if (!r.sentOn.isEmpty()) {
                    fg->setTextMatrix(i, kSent, r.sentOn);
                    fg->setTextMatrix(i, kStatus, r.status);
                }
            }
            ++i;
        }
        showDetails(fg->row());
    } catch (const base::Error& e) {
        reportError(e, QStringLiteral("The bookings could not be listed."));
    }
}

// Composes the text anew from the row's own cells. With a blank provider the row keeps the text it
// has.
void frmsendsms::loadsmstexttogrid(int row) {
    if (provider_.trimmed().isEmpty()) return;
    fg->setTextMatrix(row, kSms,
                      ComposeSmsText(provider_, fg->textMatrix(row, kMobile),
                                     fg->textMatrix(row, kName), fg->textMatrix(row, kResult)));
}

void frmsendsms::ischeckbox(int row, bool all) {
    // Turns away the header, a row of -1 when nothing is current, and rows with no number to send
    // to, so callers need not check first.
    if (row < 1 || row > lastRow() || fg->textMatrix(row, kMobile).trimmed().isEmpty()) return;
    if (all)
        fg->setTextMatrix(row, kMark, kTicked);
    else
        fg->setTextMatrix(row, kMark,
                          fg->textMatrix(row, kMark) == kUnticked ? kTicked : kUnticked);
    fg->setCurrent(row, kMark);
    paintRow(row);
    // The grid's own moves tell no one: the details follow here.
    showDetails(row);
}

// Takes the colours from the mark cell, so it must run after that cell has changed. An empty cell
// counts as unmarked, just like the empty box.
void frmsendsms::paintRow(int row) {
    const bool marked =
        fg->textMatrix(row, kMark) != kUnticked && !fg->textMatrix(row, kMark).isEmpty();
    const QPalette p = fg->palette();
    for (int c = 0; c < 8; ++c) {
        fg->setCellBackColor(row, c,
                             marked ? p.color(QPalette::Highlight) : p.color(QPalette::Base));
        fg->setCellForeColor(row, c,
                             marked ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text));
    }
}

void frmsendsms::showDetails(int row) {
    try {
        fg1->setRows(2);
        for (int c = 0; c < 3; ++c) fg1->setTextMatrix(1, c, QString());
        // The test grid is already cleared at this point, so with no booking row current no tests
        // of an earlier booking remain in it.
        if (row < 1) return;
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select tdate, tcode, tval from labtest where labno = ? order by tcode"),
            {base::Value(fg->textMatrix(row, kLabno))});
        int j = 1;
        for (; !rs.eof(); rs.moveNext(), ++j) {
            // Same growth as in list(): two tests end with 4 rows, the header, the tests and a
            // blank one.
            if (j == fg1->rows() - 1) fg1->setRows(fg1->rows() + 1);
            fg1->setTextMatrix(j, 0,
                               core::ToDate(rs.value(0)).format(QStringLiteral("dd/MMM/yyyy")));
            fg1->setTextMatrix(j, 1, core::ToStr(rs.value(1)));
            fg1->setTextMatrix(j, 2, PlainResultText(core::ToStr(rs.value(2))));
        }
        Text1->setText(
            ResultSmsMessage(fg->textMatrix(row, kName), fg->textMatrix(row, kResult).trimmed()));
        txtProvider->setText(fg->textMatrix(row, kSms).trimmed());
    } catch (const base::Error& e) {
        reportError(e, QStringLiteral("The booking's tests could not be read."));
    }
}

void frmsendsms::changeProvider() {
    FrmsendSmsSettings dialog(this);
    dialog.exec();
    // Read however the dialog was closed, so strProvider has to hold the provider to use in each
    // case.
    provider_ = dialog.strProvider;
    // Only marked rows get a new text; the others keep theirs. The details are then shown again
    // because the current row's text may have changed.
    for (int r = 1; r <= lastRow(); ++r)
        if (isMarked(r)) loadsmstexttogrid(r);
    showDetails(fg->row());
}

void frmsendsms::sendMarked() {
    for (int r = 1; r <= lastRow(); ++r) {
        if (!isMarked(r)) continue;
        // The queued text went without what XML cannot carry (SmsXmlEscaped).
        QStringList cleaned;
        // cleaned only names the affected parts for the note; it does not alter the text that is
        // queued. The note is made only when QueueSms() returns true, and a false result does not
        // stop the remaining bookings.
        if (!base::xmlCarries(fg->textMatrix(r, kName))) cleaned << QStringLiteral("patient.name");
        if (!base::xmlCarries(fg->textMatrix(r, kResult))) cleaned << QStringLiteral("the results");
        if (QueueSms(fg->textMatrix(r, kLabno), fg->textMatrix(r, kMobile),
                     fg->textMatrix(r, kSms)))
            core::NoteLeftOutOfXml(
                QStringLiteral("the SMS queued for booking ") + fg->textMatrix(r, kLabno), cleaned);
    }
}

// Returning true ends the event here, so the grid does not act on it as well; whatever is not
// handled goes on as usual.
bool frmsendsms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            ischeckbox(fg->row(), false);
            return true;
        }
    }
    if (watched == fg->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        // The press came to the viewport, so its position is already in the coordinates indexAt()
        // expects.
        const QModelIndex at = fg->indexAt(mouse->position().toPoint());
        if (!at.isValid() || at.row() < 1) return false;
        // A click on the SMS text opens it for reading and leaves the mark alone. With no text
        // there is nothing to preview and the grid handles the click itself.
        if (at.column() == kSms) {
            if (fg->textMatrix(at.row(), kSms).trimmed().isEmpty()) return false;
            fg->setCurrent(at.row(), kSms);
            showDetails(at.row());
            frmsmsPreview preview(fg->textMatrix(at.row(), kSms), this);
            preview.exec();
            return true;
        }
        // Any other column toggles the row, not just the box. The grid never sees this press, so
        // it is ischeckbox() that makes the row current.
        ischeckbox(at.row(), false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace messaging
