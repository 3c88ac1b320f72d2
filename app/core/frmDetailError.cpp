/*
 * Shows an error with the statements run last, and turns both into a report that is saved and
 * sent. The caller fills the public fields before the window shows, because the first show event
 * loads the grid and takes down the texts of the screen's boxes once. The report is built from
 * that loaded state, so its statements are the masked ones of the grid. Sending goes through one
 * function shared by all these windows, and as long as none is set the upload button and F5 do
 * nothing.
 */
#include "frmDetailError.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/GridServices.h"
#include "app/core/LabKey.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/ProgramValues.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

// The value goes in unchanged so that elements can be nested; plain text must pass through
// HtmlDataText before it gets here.
QString element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

// A text box the user types into: a line or multi-line box of its own, not the
// inner box of a numeric, date, combo or other composite control, and not a
// password box.
bool isStandardTextBox(const QWidget* w, const QWidget* screen) {
    const auto* line = qobject_cast<const QLineEdit*>(w);
    const bool plain = qobject_cast<const QPlainTextEdit*>(w) != nullptr;
    if (!line && !plain) return false;
    // Password boxes and others that do not show their text stay out of the report.
    if (line && line->echoMode() != QLineEdit::Normal) return false;
    // The report identifies a box by its object name, so one without a name could not be told
    // apart.
    if (w->objectName().isEmpty()) return false;
    // Each parent up to the screen must be exactly one of the plain containers listed. A line edit
    // in a group box passes; the one inside a QSpinBox is refused, because that class is not in
    // the list. A container class of one's own has to be added here before its boxes are reported.
    for (const QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget()) {
        const QLatin1String cls(p->metaObject()->className());
        if (cls != QLatin1String("QWidget") && cls != QLatin1String("QGroupBox") &&
            cls != QLatin1String("QFrame") && cls != QLatin1String("QTabWidget") &&
            cls != QLatin1String("QStackedWidget") && cls != QLatin1String("QScrollArea") &&
            cls != QLatin1String("QSplitter"))
            return false;
    }
    return true;
}

}  // namespace

QString MaskedStatement(const QString& sql) {
    // Inside a literal two quotes stand for one, so 'O''Neil' is matched as a whole and does not
    // end at the second quote.
    static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
    QString out;
    qsizetype from = 0;
    for (auto it = literal.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The doubled quotes are undone before the test, which must see the value itself and not
        // its SQL spelling.
        const QString value = m.captured(1).replace(QLatin1String("''"), QLatin1String("'"));
        out += sql.mid(from, m.capturedStart() - from);
        // A literal that is not protected goes back exactly as written, with its doubled quotes,
        // so the rest of the statement stays unchanged.
        out += IsProtectedText(value) ? QStringLiteral("'****'") : m.captured(0);
        from = m.capturedEnd();
    }
    return out + sql.mid(from);
}

frmDetailError::ReportSender& frmDetailError::reportSender() {
    // Created empty at the first call. The reference lets the start-up assign it, which must
    // happen before a window loads, since the button's state is set then.
    static ReportSender sender;
    return sender;
}

frmDetailError::frmDetailError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDetailError"));
    setWindowTitle(QStringLiteral("Error Details"));
    Label1 = new QLabel(QStringLiteral("Software has encountered the following problem"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtErrorText = new QPlainTextEdit(this);
    txtErrorText->setObjectName(QStringLiteral("txtErrorText"));
    txtErrorText->setReadOnly(true);
    txtErrorText->setMaximumHeight(110);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget;
    fg1 = new ui::Grid(page);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setCols(1);
    fg1->setRows(2);
    fg1->setFixedRows(0);
    fg1->setFixedCols(0);
    fg1->setColWidth(0, 10000);
    // The box is a child of the page but not in its layout, so it can lie over a grid cell.
    txtedit = new QLineEdit(page);
    txtedit->setObjectName(QStringLiteral("txtedit"));
    txtedit->hide();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(fg1);
    SSTab1->addTab(page, QStringLiteral("Last 50 Queries"));
    Command2 = new QPushButton(QStringLiteral("F5: Upload this error"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Esc: Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(txtErrorText);
    lay->addWidget(SSTab1, 1);
    lay->addLayout(buttons);
    resize(720, 480);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        // The function keys have consecutive codes, so F1 + 4 is F5.
        if (key == ui::vbKey::F1 + 4) {
            key = 0;
            // The key does not go through the button, so the button's state has to be asked here.
            if (Command2->isEnabled()) uploadError();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            close();
        }
    });
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    connect(Command2, &QPushButton::clicked, this, [this] { uploadError(); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { showStatement(); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        // The box belongs to the cell it was opened on and must not stay over another one.
        if (r != pr || c != pc) txtedit->hide();
    });
    // This signal comes on Enter as well as on loss of focus. On Enter the box still has the focus
    // and nothing happens.
    connect(txtedit, &QLineEdit::editingFinished, this, [this] {
        // What is typed over a statement is only for reading and copying.
        if (!txtedit->hasFocus()) TrySetFocus(fg1);
    });
}

// Loading comes before the base class handles the event, and only once, so showing the window
// again keeps its content.
void frmDetailError::showEvent(QShowEvent* event) {
    if (!loaded_) load();
    QDialog::showEvent(event);
}

void frmDetailError::load() {
    loaded_ = true;
    txtErrorText->setPlainText(errmsg);
    fg1->clearCells();
    fg1->setColWidth(0, 10000);
    fg1->setRows(2);
    fg1->setCols(1);
    const QStringList& recent = RecentQueries();
    // Statements start at row 1 and row 0 stays empty; ReportDocument counts from 1 too, so both
    // must change together.
    int row = 1;
    for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
        if (it->trimmed().isEmpty()) continue;
        // Masking happens on the way into the grid. The report reads the grid and not the query
        // list, so what is sent is masked as well.
        fg1->setTextMatrix(row++, 0, MaskedStatement(*it));
        // Keeps one spare row for the next statement: after two statements in rows 1 and 2 the
        // grid has 4 rows, and the last one is empty.
        fg1->setRows(row + 1);
    }
    // Taken now, so that the report tells what the boxes held when the window opened.
    controls_ = controlList();
    // uploadError calls the sender without testing it, so both the button and F5 rely on this
    // state.
    Command2->setEnabled(bool(reportSender()));
}

QString frmDetailError::controlList() const {
    // The pointer clears itself when the screen is destroyed, so this covers a screen that has
    // gone as well as none given.
    if (!errform) return {};
    QString out;
    for (const QWidget* w : errform->findChildren<QWidget*>()) {
        if (!isStandardTextBox(w, errform)) continue;
        // The test above lets only two classes through, so what is not a line edit is a plain text
        // edit and the second cast cannot give null.
        const auto* line = qobject_cast<const QLineEdit*>(w);
        const QString text =
            line ? line->text() : qobject_cast<const QPlainTextEdit*>(w)->toPlainText();
        out += QStringLiteral("<CHILDCONTROL ID='") + HtmlDataText(w->objectName()) +
               QStringLiteral("'>") + HtmlDataText(text) + QStringLiteral("</CHILDCONTROL>");
    }
    return out;
}

void frmDetailError::showStatement() {
    BeginGridCellEdit(fg1, txtedit, ui::vbKey::Return);
    txtedit->setText(txtedit->text().trimmed());
    // Puts the cursor at the end without selecting, so that typing does not replace the whole
    // statement.
    txtedit->end(false);
}

// Needs a loaded window: before the first show the grid has no statements and controls_ is empty.
QString frmDetailError::ReportDocument() const {
    QString queries;
    for (int r = 1; r < fg1->rows(); ++r)
        queries += element(QStringLiteral("CHILDQUERY"), HtmlDataText(fg1->textMatrix(r, 0)));
    QString body =
        element(QStringLiteral("IPADDRESS"), HtmlDataText(LocalIpAddress())) +
        element(QStringLiteral("PRODUCT"), HtmlDataText(app().productCode)) +
        element(QStringLiteral("VERSION"), HtmlDataText(app().versionText)) +
        element(QStringLiteral("ERRORDATA"), QStringLiteral("ErrorDData")) +
        element(QStringLiteral("ERRORMSG"), HtmlDataText(errmsg)) +
        element(QStringLiteral("PAGE"), HtmlDataText(formname)) +
        element(QStringLiteral("COMPANY"), HtmlDataText(programValues().ReportHeaderLines[0])) +
        element(QStringLiteral("QUERY"), queries) + element(QStringLiteral("CONTROL"), controls_);
    QString doc = QStringLiteral("<![CDATA[<Data>") + body + QStringLiteral(" </Data>]]>");
    // Any apostrophe left in the document becomes a double quote, which turns ID='x' from
    // controlList into ID="x".
    doc.replace(QLatin1Char('\''), QLatin1Char('"'));
    return doc;
}

void frmDetailError::uploadError() {
    try {
        const QString doc = ReportDocument();
        // QSaveFile writes to a temporary file and replaces Error.xml only on commit, so a failed
        // write leaves the earlier file as it was. The failure raises error 75 and nothing is
        // sent.
        QSaveFile file(base::ProgramFolder::file(QStringLiteral("Error.xml")));
        if (!file.open(QIODevice::WriteOnly) || file.write(doc.toUtf8()) < 0 || !file.commit())
            throw base::Error(
                75, QStringLiteral("Error.xml could not be written: ") + file.errorString());
        // The 9 and the 3 are the lengths of the wrapper's two ends and must follow
        // ReportDocument. The saved file keeps the wrapper.
        const QString reply =
            reportSender()(doc.mid(9, doc.size() - 9 - 3));  // without "<![CDATA[" and "]]>"
        const QString open = QStringLiteral("<faultstring>");
        const qsizetype at = reply.indexOf(open);
        // A reply without this tag counts as success and the window closes without a message.
        if (at >= 0) {
            const qsizetype end = reply.indexOf(QLatin1String("</faultstring>"), at);
            // An opening tag without its closing one means an incomplete reply; the message quotes
            // at most 200 characters from the tag on.
            if (end < 0)
                throw base::Error(1122, QStringLiteral("The error report service's reply was cut "
                                                       "off: ") +
                                            reply.mid(at).left(200));
            // The opening tag has 13 characters, so the text starts at at + 13 and runs up to end.
            const QString fault = reply.mid(at + open.size(), end - at - open.size()).trimmed();
            if (!fault.isEmpty()) ui::msgBox(fault);
        }
    } catch (const base::Error& e) {
        LogError(QStringLiteral("Error report: ") + e.description(), false, 1, &e);
        ui::msgBox(e.description());
    }
    // Reached after success and after a logged failure alike, so a failed upload is not tried
    // again from this window.
    close();
}

QString frmDetailError::Image2Hex(const QString& fileName) {
    if (!QFile::exists(fileName)) {
        ui::msgBox(QStringLiteral("Can't find the file"), ui::OkOnly + ui::Critical,
                   QStringLiteral("Error"));
        return {};
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msgBox(QStringLiteral("Can't open the file"), ui::OkOnly + ui::Critical,
                   QStringLiteral("Error"));
        return {};
    }
    // Each byte gives two digits, so 15 and 160 become "0FA0". An empty file gives "" without a
    // message.
    const QString hex = QString::fromLatin1(f.readAll().toHex().toUpper());
    for (qsizetype at = 0; at < hex.size(); at += 10000)
        imagePieces_ += element(QStringLiteral("SUBIMAGE"), HtmlDataText(hex.mid(at, 10000)));
    return hex;
}

void ShowErrorDetails(const QString& message, const QString& /*unused*/, QWidget* screen) {
    // The parent is the screen's top-level window, since the screen may be a widget inside it. The
    // dialog lives on the stack, so it must not delete itself on closing.
    frmDetailError w(screen ? screen->window() : nullptr);
    w.errmsg = message;
    w.errform = nullptr;
    if (screen) {
        w.formname = screen->objectName();
        w.errform = screen;
    }
    // The fields are set before this call because the window reads them when it shows, and exec
    // returns only after it has closed.
    w.exec();
}

}  // namespace core
