/*
 * Hands a document file to the desktop's word processor and stays beside it as a small window
 * until the user is done. Open, Blank and the format buttons all end in newwordopen(), which makes
 * a missing file, fills the captions and starts the application. They share wordfilename, the
 * document in use, which each step may change and which holds the last one when the window closes.
 * The texts, files and flags that showEvent() reads must be set before the first show. Exit, Esc
 * and the close box all run cmdexit_Click(), which looks for signs that the document is still
 * open.
 */
#include "frmLinkWord.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "WordDocuments.h"
#include "app/core/Logs.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace printing {

// Pairs each caption as it stands in a document with its value. The names mostly match the fields,
// but XCAPPATAGE takes its value from XCAPAGE. XCAPREFERBY is also the beginning of the two
// captions listed before it: a search for the short one first would find it inside XCAPREFERBY2
// and, with the value ABC, leave ABC2.
CaptionValues CaptionValuesOf(const WordPatientDetails& d) {
    return {
        {QStringLiteral("XCAPLABDATE"), d.XCAPLABDATE},
        {QStringLiteral("XCAPLABNO"), d.XCAPLABNO},
        {QStringLiteral("XCAPNAME"), d.XCAPNAME},
        {QStringLiteral("XCAPPATAGE"), d.XCAPAGE},
        {QStringLiteral("XCAPSEX"), d.XCAPSEX},
        {QStringLiteral("XCAPAGESEX"), d.XCAPAGESEX},
        {QStringLiteral("XCAPPATNO"), d.XCAPPATNO},
        {QStringLiteral("XCAPREFERBY2"), d.XCAPREFERBY2},
        {QStringLiteral("XCAPREFERBY3"), d.XCAPREFERBY3},
        {QStringLiteral("XCAPREFERBY"), d.XCAPREFERBY},
        {QStringLiteral("XCAPGNAME"), d.XCAPGNAME},
        {QStringLiteral("XCAPTELNO"), d.XCAPTELNO},
        {QStringLiteral("XCAPMRDNO"), d.XCAPMRDNO},
        {QStringLiteral("XCAPMRDTYPE"), d.XCAPMRDTYPE},
        {QStringLiteral("XCAPPATIENTCODE"), d.XCAPPATIENTCODE},
        {QStringLiteral("XCAPRECTNO"), d.XCAPRECTNO},
        {QStringLiteral("XCAPPANEL"), d.XCAPPANEL},
        {QStringLiteral("XCAPCASHCREDIT"), d.XCAPCASHCREDIT},
        {QStringLiteral("XCAPIMAGENO"), d.XCAPIMAGENO},
        {QStringLiteral("XCAPPERFORMBY"), d.XCAPPERFORMBY},
        {QStringLiteral("XCAPREPORTTIME"), d.XCAPREPORTTIME},
        {QStringLiteral("XCAPSAMPLEDATE"), d.XCAPSAMPLEDATE},
        {QStringLiteral("XCAPROOMNO"), d.XCAPROOMNO},
    };
}

// The list comes from WordCaptionFields(), while the values filled in come from the separate list
// in CaptionValuesOf(). A caption added to one does not appear in the other by itself. Captions
// and descriptions are read as Latin-1.
QString CaptionListText() {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Following is the List of Fields that can be replaced ") + crlf;
    for (const CaptionField& f : WordCaptionFields())
        text +=
            QLatin1String(f.caption) + QStringLiteral("  ") + QLatin1String(f.description) + crlf;
    return text;
}

frmLinkWord::frmLinkWord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLinkWord"));
    setWindowTitle(QStringLiteral("Word Editing"));
    // Beside the word processor's window, which would otherwise cover it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lbcap = new QLabel(this);
    lbcap->setObjectName(QStringLiteral("lbcap"));
    lbcap->setWordWrap(true);
    auto* formats = new QHBoxLayout;
    // The array counts from 0, but the labels, object names and cmdFormat_Click() count from 1.
    // The buttons start hidden, and showEvent() shows those that have a file.
    for (int i = 0; i < 6; ++i) {
        cmdFormat[size_t(i)] = new QPushButton(QString::number(i + 1), this);
        cmdFormat[size_t(i)]->setObjectName(QStringLiteral("cmdFormat%1").arg(i + 1));
        cmdFormat[size_t(i)]->setFixedWidth(28);
        cmdFormat[size_t(i)]->setAutoDefault(false);
        cmdFormat[size_t(i)]->hide();
        formats->addWidget(cmdFormat[size_t(i)]);
        connect(cmdFormat[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdFormat_Click(i + 1); });
    }
    formats->addStretch(1);
    // Auto-default is switched off so that Enter does not press a button, which could close the
    // window or open the document again.
    auto button = [this](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
        return b;
    };
    cmdBlank = button("cmdBlank", "Blank", "A new document");
    cmdBlank->hide();
    cmdopen = button("cmdopen", "Open", "Open");
    cmdsave = button("cmdsave", "Save", "Save");
    // The desktop's word processor saves with its own command; nothing here can
    // make it save.
    cmdsave->setEnabled(false);
    cmdsave->setToolTip(QStringLiteral("Save the document with the word processor's own Save"));
    cmdexit = button("cmdexit", "Exit", "Exit");
    auto* hint = new QLabel(
        QStringLiteral("Edit and save the document in the word processor, then press Exit."), this);
    hint->setObjectName(QStringLiteral("lblhint"));
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdBlank, cmdopen, cmdsave, cmdexit}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbcap);
    layout->addLayout(formats);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    connect(cmdopen, &QPushButton::clicked, this, &frmLinkWord::cmdopen_Click);
    connect(cmdBlank, &QPushButton::clicked, this, &frmLinkWord::cmdBlank_Click);
    connect(cmdexit, &QPushButton::clicked, this, &frmLinkWord::cmdexit_Click);
}

// Sets the window up once, at the first show: a later show returns at loaded_ and keeps the user's
// state, so fields changed after that have no effect here. Open is off while there is no name,
// Blank appears only when captions are to be filled, and a format button only when its file has a
// name.
void frmLinkWord::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (loaded_) return;
    loaded_ = true;
    lbcap->setText(repcap);
    cmdopen->setEnabled(!wordfilename.trimmed().isEmpty());
    // At the right edge of the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MDIForm1") && w != this) {
            move(w->width() - frameGeometry().width(), y());
            break;
        }
    cmdBlank->setVisible(replacestandardcaptions);
    for (int i = 0; i < 6; ++i) {
        cmdFormat[size_t(i)]->setVisible(!file[size_t(i)].trimmed().isEmpty());
        cmdFormat[size_t(i)]->setToolTip(formatname[size_t(i)]);
    }
}

// Returns true only when the application was started. An error while writing or filling is logged,
// shown and ends the attempt before anything is opened.
bool frmLinkWord::newwordopen() {
    try {
        // The path written may have another extension than the one asked for, so it is taken over
        // before the captions, the opener and the lock check use the name.
        if (!QFileInfo::exists(wordfilename)) wordfilename = WriteStartingDocument(wordfilename);
        // The captions are filled inside this condition, as the call that changes the file also
        // tells its kind. It must come before the document is opened, while no word processor
        // holds it. Without details nothing is filled. An old binary document only brings the
        // message and is then opened as it is.
        if (replacestandardcaptions && details &&
            FillDocumentCaptions(wordfilename, CaptionValuesOf(*details)) ==
                DocumentKind::OldBinary)
            ui::msgBox(QStringLiteral("The captions of ") + QFileInfo(wordfilename).fileName() +
                           QStringLiteral(" could not be filled: the document is in the old "
                                          "binary format. Save it as a .docx or .odt document to "
                                          "have them filled."),
                       ui::Exclamation);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("frmLinkWord.newwordopen"), true, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    if (!documentOpener()(wordfilename)) {
        ui::msgBox(QStringLiteral("No application of the desktop opens ") + wordfilename,
                   ui::Critical);
        ui::msgBox(QStringLiteral("Cannot open Microsoft Word"), ui::Critical);
        return false;
    }
    // Set only after a successful start, because stillOpenElsewhere() looks for lock files only
    // once this window has opened something.
    opened_ = true;
    return true;
}

bool frmLinkWord::cmdopen_Click() {
    if (wordfilename.trimmed().isEmpty()) return false;
    return newwordopen();
}

// Only a free name is chosen here. As no file of that name exists, newwordopen() writes the
// starting document to it. When no name is free, the document in use stays the current one.
void frmLinkWord::cmdBlank_Click() {
    const QString path = NewTempWordFileName();
    if (path.isEmpty()) {
        ui::msgBox(NoTempWordNameText(), ui::Exclamation);
        return;
    }
    wordfilename = path;
    cmdopen->setEnabled(true);
    newwordopen();
}

// Button 3 opens file[2]; a number outside 1 to 6 is ignored. The chosen file becomes the document
// in use, so it is also the one whose lock is checked at the end.
void frmLinkWord::cmdFormat_Click(int n) {
    if (n < 1 || n > 6) return;
    wordfilename = file[size_t(n - 1)];
    cmdopen->setEnabled(!wordfilename.trimmed().isEmpty());
    newwordopen();
}

// Looks beside the document for a lock in one of three spellings. For tmpW3.docx these are
// .~lock.tmpW3.docx#, ~$tmpW3.docx and ~$pW3.docx, the last with the mark in place of the first
// two letters. Only the existence counts, so a lock left behind by a crash also gives true, and
// the caller asks the user instead of refusing.
bool frmLinkWord::stillOpenElsewhere() const {
    if (!opened_ || wordfilename.trimmed().isEmpty()) return false;
    const QFileInfo doc(wordfilename);
    const QString dir = doc.absolutePath() + QLatin1Char('/');
    const QString name = doc.fileName();
    // The lock files the word processors keep beside a document they have open.
    return QFileInfo::exists(dir + QStringLiteral(".~lock.") + name + QLatin1Char('#')) ||
           QFileInfo::exists(dir + QStringLiteral("~$") + name) ||
           QFileInfo::exists(dir + QStringLiteral("~$") + name.mid(2));
}

// The second button, No, is the default, so a hasty Enter keeps the window open. What is still
// unsaved in the word processor is not yet in the file that is read afterwards.
void frmLinkWord::cmdexit_Click() {
    if (stillOpenElsewhere() &&
        ui::msgBox(QStringLiteral("The document is still open in the word processor: what was "
                                  "not saved there is not kept. Close the window anyway?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    accept();
}

// QDialog sends both Esc and the close box here. As cmdexit_Click() ends in accept(), exec() gives
// Accepted whichever way the window was closed, and after a No the window simply stays.
void frmLinkWord::reject() {
    // Esc and the close box end as Exit does.
    cmdexit_Click();
}

// F1 shows the captions that can be typed into a document. Other keys go on to QDialog, which
// turns Esc into reject().
void frmLinkWord::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        ui::msgBox(CaptionListText());
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace printing
