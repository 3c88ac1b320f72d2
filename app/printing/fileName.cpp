/*
 * Runs the modal dialog that settles where and how a text print goes. ask() and askForDraft()
 * build it, wait in exec() and turn the user's choice into a TextPrintOptions, or into nothing
 * when accepted is false. The buttons that end it set filname, alternatefile and accepted before
 * closing, so these hold the destination once exec() returns, while copies, pages and the other
 * options are read from the widgets afterwards. The dialog starts with its ordinary buttons, and
 * "&Save to file" swaps three of them for a row that takes a file name.
 */
#include "app/printing/fileName.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/printing/PrinterRoles.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

QLabel* boldLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Page and copy numbers come as text and may hold a fraction. A half goes to the even neighbour,
// so "2.5" gives 2 and "3.5" gives 4; the cast then has no fraction left to cut off.
int wholeNumber(const QString& text) {
    return int(base::roundHalfEven(core::ToDbl(base::Value(text))));
}

}  // namespace

fileName::fileName(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fileName"));
    setWindowTitle(QStringLiteral("Make sure Printer is Ready"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(boldLabel(QStringLiteral("Draft Printing"), "Label4", this));
    auto* what = new QLabel(
        QStringLiteral("What This : This option will make printing speed faster on Dot Matrix "
                       "printer . This option is compatible with Dot matrix printer only."),
        this);
    what->setObjectName(QStringLiteral("Label5"));
    what->setWordWrap(true);
    layout->addWidget(what);
    layout->addWidget(boldLabel(QStringLiteral("START PRINTING  ?"), "Label6", this));
    Label8_ = new QLabel(QStringLiteral("Current Printer :"), this);
    Label8_->setObjectName(QStringLiteral("Label8"));
    layout->addWidget(Label8_);
    // Why the print does not go to the printer configured for it, or that there is
    // no printer at all.
    printerNotice_ = new QLabel(this);
    printerNotice_->setObjectName(QStringLiteral("lblPrinterNotice"));
    printerNotice_->setWordWrap(true);
    layout->addWidget(printerNotice_);

    auto* frame1 = new QGroupBox(QStringLiteral("Printing Options"), this);
    Frame1_ = frame1;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QGridLayout(frame1);
    Combo1_ = new QComboBox(frame1);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    // options() reads the chosen entry's text back as the number of copies, so the entries must
    // stay plain numbers.
    for (int i = 1; i <= 9; ++i) Combo1_->addItem(QString::number(i));
    auto* copiesLabel = new QLabel(QStringLiteral("No. of Copies"), frame1);
    copiesLabel->setObjectName(QStringLiteral("Label7"));
    options->addWidget(Combo1_, 0, 0);
    options->addWidget(copiesLabel, 0, 1);
    chkprinall_ = new QCheckBox(QStringLiteral("Print All Pages"), frame1);
    chkprinall_->setObjectName(QStringLiteral("chkprinall"));
    chkprinall_->setChecked(true);
    options->addWidget(chkprinall_, 1, 0, 1, 2);
    Frame2_ = new QGroupBox(QStringLiteral("Pages"), frame1);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* pages = new QHBoxLayout(Frame2_);
    pages->addWidget(new QLabel(QStringLiteral("from"), Frame2_));
    tpagefrom_ = new zvTextBox(Frame2_);
    tpagefrom_->setObjectName(QStringLiteral("tpagefrom"));
    tpagefrom_->setIsNumeric(true);
    pages->addWidget(tpagefrom_);
    pages->addWidget(new QLabel(QStringLiteral("to"), Frame2_));
    tpageto_ = new zvTextBox(Frame2_);
    tpageto_->setObjectName(QStringLiteral("tpageto"));
    tpageto_->setIsNumeric(true);
    pages->addWidget(tpageto_);
    // The toggled handler of chkprinall_ further down is what brings the range into view.
    Frame2_->setVisible(false);
    options->addWidget(Frame2_, 2, 0, 1, 2);
    chkconfirmpage_ = new QCheckBox(QStringLiteral("Confirm after Each Page"), frame1);
    chkconfirmpage_->setObjectName(QStringLiteral("chkconfirmpage"));
    options->addWidget(chkconfirmpage_, 3, 0, 1, 2);
    chkenablepagelen_ = new QCheckBox(QStringLiteral("Enable PageLength to 12 inches"), frame1);
    chkenablepagelen_->setObjectName(QStringLiteral("chkenablepagelen"));
    options->addWidget(chkenablepagelen_, 4, 0, 1, 2);
    layout->addWidget(frame1);

    Label1_ = new QLabel(QStringLiteral("Enter Filename :"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Command3_ = new QPushButton(QStringLiteral("&Ok"), this);
    Command3_->setObjectName(QStringLiteral("Command3"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Label1_);
    fileRow->addWidget(Text1_);
    fileRow->addWidget(Command3_);
    layout->addLayout(fileRow);
    // The file name row waits hidden until fileModeClicked() shows it in place of the other
    // buttons.
    Label1_->setVisible(false);
    Text1_->setVisible(false);
    Command3_->setVisible(false);

    auto* buttons = new QHBoxLayout;
    Command4_ = new QPushButton(QStringLiteral("&OK"), this);
    Command4_->setObjectName(QStringLiteral("Command4"));
    Command5_ = new QPushButton(QStringLiteral("&Cancel"), this);
    Command5_->setObjectName(QStringLiteral("Command5"));
    Command2_ = new QPushButton(QStringLiteral("&Save to file"), this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    cmdSetPrinter_ = new QPushButton(QStringLiteral("&Set Printer"), this);
    cmdSetPrinter_->setObjectName(QStringLiteral("cmdSetPrinter"));
    // In a QDialog push buttons are auto-default and Enter would press one. Enter is meant to move
    // to the next field here, as setEnterAsTab() asks below.
    for (QPushButton* b : {Command4_, Command5_, Command2_, cmdSetPrinter_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    Command3_->setAutoDefault(false);
    layout->addLayout(buttons);
    setTabOrder(Command4_, Command5_);

    ui::connectGuarded(Command4_, &QPushButton::clicked, this, [this] { okClicked(); });
    ui::connectGuarded(Command5_, &QPushButton::clicked, this, [this] {
        accepted = false;
        reject();
    });
    ui::connectGuarded(Command2_, &QPushButton::clicked, this, [this] { fileModeClicked(); });
    ui::connectGuarded(Command3_, &QPushButton::clicked, this, [this] { fileOkClicked(); });
    ui::connectGuarded(cmdSetPrinter_, &QPushButton::clicked, this,
                       [this] { setPrinterClicked(); });
    // The page range shows once the box is unticked, and then stays.
    connect(chkprinall_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) Frame2_->setVisible(true);
    });
    // A field left blank becomes report.txt as soon as editing ends. The lpt1 of fileOkClicked()
    // therefore applies only when the field is still blank at the moment "&Ok" is handled.
    connect(Text1_, &QLineEdit::editingFinished, this, [this] {
        if (Text1_->text().trimmed().isEmpty()) Text1_->setText(QStringLiteral("report.txt"));
    });

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);

    Combo1_->setCurrentIndex(0);
    // The stored setting, "N" when there is none, only gives the box its starting state. A tick
    // changed by the user reaches the print through options() and is not written back to
    // sypg12inch.
    sypg12inch = core::ToBool(core::GetSetting(QStringLiteral("sypg12inch"), QStringLiteral("N")));
    chkenablepagelen_->setChecked(sypg12inch);
    showPrinterLabel();
    Command4_->setFocus();
}

// Called at construction and again after "&Set Printer", because the choice can change both the
// name and the notice. The notice label is hidden while it has no text, so it takes no room in the
// layout.
void fileName::showPrinterLabel() {
    Label8_->setText(QStringLiteral("Current Printer :") + ui::ProgramPrinter::effectiveName());
    const QString notice = RolePrinting::notice();
    printerNotice_->setText(notice);
    printerNotice_->setVisible(!notice.isEmpty());
}

// Mixes two sources: filname and alternatefile are what the closing button left in the members,
// the rest is what the widgets hold now. It describes a wanted print only after a handler has set
// accepted. The page numbers are passed on even when all pages are ticked, so printAll has to be
// looked at along with them.
TextPrintOptions fileName::options() const {
    TextPrintOptions o;
    o.filname = filname;
    o.alternatefile = alternatefile;
    o.printAll = chkprinall_->isChecked();
    o.pageFrom = wholeNumber(tpagefrom_->text());
    o.pageTo = wholeNumber(tpageto_->text());
    o.copies = wholeNumber(Combo1_->currentText());
    o.confirmPage = chkconfirmpage_->isChecked();
    o.pageLength12 = chkenablepagelen_->isChecked();
    return o;
}

// Despite its name, alternatefile is true for the spooler and false for a named port or file.
// filname keeps its starting value "lpt1" on this path.
void fileName::okClicked() {
    alternatefile = true;
    accepted = true;
    accept();
}

// A one-way switch: nothing shows the three hidden buttons again, so from here the dialog ends
// with "&Ok" or by being closed, which abandons the print. "&Set Printer" stays in view.
void fileName::fileModeClicked() {
    Command4_->setVisible(false);
    Command5_->setVisible(false);
    Command2_->setVisible(false);
    Command3_->setVisible(true);
    Label1_->setVisible(true);
    Text1_->setVisible(true);
    Text1_->setFocus();
}

// Ends the file mode. The name is trimmed, so " a.txt " becomes "a.txt", and a blank one stands
// for the port lpt1. The members are set only after the question about replacing has been passed,
// so a refusal leaves the dialog open with accepted still false.
void fileName::fileOkClicked() {
    const QString typed = Text1_->text().trimmed();
    const QString name = typed.isEmpty() ? QStringLiteral("lpt1") : typed;
    // A typed name may be any file the user can write: one that is there already
    // (other than the report's own work file) is replaced only when the user says so.
    // Ports and devices are no files and are written as always.
    const QString path = printclass::outputPathFor(name);
    // The check needs the full path, but filname below gets the name as typed. isFile() is false
    // for a name with no file behind it, so a new name raises no question.
    const QFileInfo target(path);
    if (target.isFile() &&
        target.absoluteFilePath() != QFileInfo(printclass::workFile()).absoluteFilePath() &&
        ui::msgBox(QStringLiteral("The file ") + path +
                       QStringLiteral(" already exists. Do you want to replace it?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes) {
        // The refused name stays selected, so that typing replaces it at once.
        Text1_->setFocus();
        Text1_->selectAll();
        return;
    }
    filname = name;
    alternatefile = false;
    accepted = true;
    accept();
}

// An empty answer means no printer was chosen, and the present one stays. The label is refreshed
// in both cases.
void fileName::setPrinterClicked() {
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::effectiveName());
    if (!chosen.isEmpty()) RolePrinting::userChose(chosen);
    showPrinterLabel();
}

// The window's close box must count as a cancel, whatever was set before; ask() looks at accepted
// and not at the result of exec().
void fileName::closeEvent(QCloseEvent* event) {
    accepted = false;
    QDialog::closeEvent(event);
}

// The dialog lives on the stack, so its widgets must be read by options() before this returns.
std::optional<TextPrintOptions> fileName::ask() {
    fileName dialog;
    dialog.exec();
    if (!dialog.accepted) return std::nullopt;
    return dialog.options();
}

// With Frame1_ hidden its widgets still hold values, for example a page length ticked from the
// stored setting. Only the destination is copied, and the other options keep the defaults of
// TextPrintOptions. options() would carry the hidden values into the print.
std::optional<TextPrintOptions> fileName::askForDraft() {
    fileName dialog;
    dialog.Frame1_->setVisible(false);
    // Shrinks the window to what is left after the options frame is hidden.
    dialog.adjustSize();
    dialog.exec();
    if (!dialog.accepted) return std::nullopt;
    TextPrintOptions o;
    o.filname = dialog.filname;
    o.alternatefile = dialog.alternatefile;
    return o;
}

}  // namespace printing
