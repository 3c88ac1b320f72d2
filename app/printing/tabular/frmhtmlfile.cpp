/*
 * Asks for an export kind and a file name and leaves the answer in m_repExp and filenam for the
 * caller to read once the dialog has ended. Clicking a kind proposes a matching file in the
 * program folder, and the "..." button lets the user pick another. Only Ok takes over the text
 * box; Exit, Escape and the window frame end with 5. chosen_ marks that a button has already
 * decided, so the closing handlers leave its answer alone.
 */
#include "frmhtmlfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/base/ProgramFolder.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace printing {

frmhtmlfile::frmhtmlfile(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmhtmlfile"));
    setWindowTitle(QStringLiteral("Export Report"));
    auto* frame = new QGroupBox(QStringLiteral("Repor Export Options"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The shared parent frame makes the radio buttons exclude one another, so selected() finds at
    // most one checked.
    auto option = [&](const char* name, const char* caption) {
        auto* b = new QRadioButton(QLatin1String(caption), frame);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    opthtml = option("opthtml", "HTML");
    optexcel = option("optexcel", "Excel");
    optWord = option("optWord", "Word");
    optpdf = option("optpdf", "Acrobat PDF");
    OPtmail = option("OPtmail", "Mail");
    // Setting the check by code does not emit clicked, so no name is proposed here and the path
    // given to setFileName stands.
    opthtml->setChecked(true);
    auto* options = new QHBoxLayout(frame);
    for (QRadioButton* b : {opthtml, optexcel, optWord, optpdf, OPtmail}) options->addWidget(b);

    auto* label1 = new QLabel(QStringLiteral("Save As:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* select = new QPushButton(QStringLiteral("..."), this);
    select->setObjectName(QStringLiteral("CmdSelect"));
    auto* label2 = new QLabel(
        QStringLiteral("Current Path ") + QDir::toNativeSeparators(base::ProgramFolder::path()),
        this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the text box
    // would press one; here Enter is to move the focus like Tab.
    ok->setAutoDefault(false);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("cmdexit"));
    exit->setAutoDefault(false);
    select->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(frame, 0, 0, 1, 3);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(select, 1, 2);
    grid->addWidget(label2, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // A click replaces whatever path is in the box, even a typed one and even when the kind was
    // already selected.
    connect(opthtml, &QRadioButton::clicked, this,
            [this] { propose(QStringLiteral("report.html")); });
    connect(optexcel, &QRadioButton::clicked, this,
            [this] { propose(QStringLiteral("report.xls")); });
    connect(optWord, &QRadioButton::clicked, this,
            [this] { propose(QStringLiteral("report.doc")); });
    connect(optpdf, &QRadioButton::clicked, this,
            [this] { propose(QStringLiteral("report.pdf")); });
    connect(OPtmail, &QRadioButton::clicked, this,
            [this] { propose(QStringLiteral("report.pdf")); });
    connect(select, &QPushButton::clicked, this, &frmhtmlfile::CmdSelect_Click);
    connect(ok, &QPushButton::clicked, this, &frmhtmlfile::Command1_Click);
    connect(exit, &QPushButton::clicked, this, &frmhtmlfile::cmdexit_Click);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    resize(520, 180);
}

// filenam and the box start out equal; later edits reach filenam only through Ok.
void frmhtmlfile::setFileName(const QString& path) {
    filenam = path;
    Text1->setText(path);
}

void frmhtmlfile::propose(const QString& name) {
    Text1->setText(base::ProgramFolder::file(name));
}

// The numbers do not follow the order on screen: Word is 1 and Excel 2, though Excel stands first.
// They also index the filters in CmdSelect_Click, so both must change together.
int frmhtmlfile::selected() const {
    if (opthtml->isChecked()) return 0;
    if (optexcel->isChecked()) return 2;
    if (optWord->isChecked()) return 1;
    if (optpdf->isChecked()) return 3;
    if (OPtmail->isChecked()) return 4;
    return 0;
}

void frmhtmlfile::CmdSelect_Click() {
    static const char* const filters[] = {
        "HTML Files (*.html)|*.*|AllFiles (*.*)|*.*", "Word Files (*.doc)|*.*|AllFiles (*.*)|*.*",
        "Excel Files (*.xls)|*.*|AllFiles (*.*)|*.*", "PDF Files (*.pdf)|*.*|AllFiles (*.*)|*.*",
        "Text File (*.txt)|*.*|AllFiles (*.*)|*.*"};
    const QString current = Text1->text();
    const QString chosen =
        ui::prompter().saveFile(QStringLiteral("Save File"), QLatin1String(filters[selected()]),
                                QFileInfo(current).absolutePath(), current);
    // An empty answer means the user backed out, and the path in the box stays as it was.
    if (chosen.isEmpty()) {
        ui::msgBox(QStringLiteral("Cancelled"));
        return;
    }
    Text1->setText(chosen);
}

void frmhtmlfile::Command1_Click() {
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please specify file name"));
        // A bare name would land in whatever folder the program runs in.
        propose(QStringLiteral("report.html"));
        return;
    }
    filenam = Text1->text();
    m_repExp = selected();
    // Set before the dialog ends, so that a closeEvent or reject running after this keeps the kind
    // just stored.
    chosen_ = true;
    hide();
    done(Accepted);
}

void frmhtmlfile::cmdexit_Click() {
    m_repExp = 5;
    chosen_ = true;
    hide();
    done(Rejected);
}

void frmhtmlfile::closeEvent(QCloseEvent* e) {
    if (!chosen_) m_repExp = 5;
    QDialog::closeEvent(e);
}

// Escape arrives here without passing through cmdexit_Click, so the 5 has to be set here as well.
void frmhtmlfile::reject() {
    if (!chosen_) m_repExp = 5;
    QDialog::reject();
}

}  // namespace printing
