/*
 * Lets the user choose a picture file and place it, in inches, over a preview of the stored report
 * text. The base window does the work and asks two virtual methods for the table and the RFORMAT
 * column, so loading waits for the first show, when the derived object is complete and its flag is
 * set. Choosing a file and leaving a box both end in showFileinIamgeBox, which gets the picture
 * from loadPicture and lays it out from the boxes. Saving reads the boxes alone, so they are the
 * state that counts and the preview only follows them.
 */
#include "frmLogoSettings.h"

#include <QFile>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>

#include "ReportLayoutRows.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/report/Units.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace labreport {

namespace {
// The size of the preview's text area: at 1440 twips to the inch, about 7.43 by 1.68 inches.
constexpr int kBackdropWidth = 10695;  // twips
constexpr int kBackdropHeight = 2415;

// Reads a box through its text, so the preview and save work from the same number.
double boxInches(const zvTextBox* box) {
    return core::ToDbl(base::Value(box->text()));
}

// Keeps up to 15 significant digits: a stored 0.75 becomes "0.75" here, where inchesText would
// give ".750".
QString storedNumberText(const base::Value& v) {
    return QString::number(core::ToDbl(v), 'g', 15);
}
}  // namespace

// Only builds and connects the widgets. It must not load data, because table() and
// backdropColumn() are pure virtual and a call from this constructor would not reach the derived
// class.
LogoPlacementWindow::LogoPlacementWindow(const QString& caption, const QString& title,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("lblTitle"));
    heading->setAutoFillBackground(true);
    heading->setStyleSheet(
        QStringLiteral("background: #1f4e79; color: white; font-weight: bold; padding: 4px"));
    // Numbers only: a typed letter would be stored as 0 and hide the picture.
    zvleft = testlib::NewNumberBox(this, "zvleft", 3, QString());
    zvlenht = testlib::NewNumberBox(this, "zvlenht", 3, QString());
    zvlentop = testlib::NewNumberBox(this, "zvlentop", 3, QString());
    zvlentwid = testlib::NewNumberBox(this, "zvlentwid", 3, QString());
    txtLogoFile = testlib::NewTextBox(this, "txtLogoFile");
    txtLogoFile->setMaxLength(200);
    cmdSelfile = testlib::NewButton(this, "cmdSelfile", QStringLiteral("&Select File"));
    cmdOk = testlib::NewButton(this, "cmdOk", QStringLiteral("&Ok"));
    cmdCancel = testlib::NewButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto* preview = new QWidget;
    preview->setObjectName(QStringLiteral("previewArea"));
    txtrtbox = new rtf::RichTextBox(preview);
    txtrtbox->setObjectName(QStringLiteral("txtrtbox"));
    txtrtbox->setReadOnly(true);
    txtrtbox->setGeometry(0, 0, ui::twipsToPixels(kBackdropWidth),
                          ui::twipsToPixels(kBackdropHeight));
    // Created after txtrtbox on the same parent, so it stacks above it and the picture covers the
    // text.
    picFrame = new QWidget(preview);
    picFrame->setObjectName(QStringLiteral("Picture1"));
    imgLogo = new QLabel(picFrame);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The pixmap is stretched to the label, so the preview shows the width and height from the
    // boxes even where they distort the picture.
    imgLogo->setScaledContents(true);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setText(QStringLiteral("Logo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    // Until a picture is loaded, a frame of 96 by 48 pixels with the word "Logo" marks the corner.
    picFrame->setGeometry(0, 0, 96, 48);
    imgLogo->setGeometry(0, 0, 96, 48);
    // The scroll area does not resize its widget by default, so the size is set by hand here and
    // again after each layout.
    preview->resize(txtrtbox->size());
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("previewScroll"));
    scroll->setWidget(preview);
    scroll->setMinimumSize(ui::twipsToPixels(kBackdropWidth) + 24,
                           ui::twipsToPixels(kBackdropHeight) + 24);

    auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    auto* grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 6);
    grid->addWidget(label("Left (inches)"), 1, 0);
    grid->addWidget(zvleft, 1, 1);
    grid->addWidget(label("Height (inches)"), 1, 2);
    grid->addWidget(zvlenht, 1, 3);
    grid->addWidget(cmdOk, 1, 4);
    grid->addWidget(cmdCancel, 1, 5);
    grid->addWidget(label("Top (inches)"), 2, 0);
    grid->addWidget(zvlentop, 2, 1);
    grid->addWidget(label("Width (inches)"), 2, 2);
    grid->addWidget(zvlentwid, 2, 3);
    grid->addWidget(label("File Name"), 3, 0);
    grid->addWidget(txtLogoFile, 3, 1, 1, 4);
    grid->addWidget(cmdSelfile, 3, 5);
    grid->addWidget(scroll, 4, 0, 1, 6);
    grid->setRowStretch(4, 1);

    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    // Leaving a box lays the preview out again with the boxes' values.
    for (zvTextBox* box : {zvleft, zvlenht, zvlentop, zvlentwid})
        connect(box->textBox(), &QLineEdit::editingFinished, this,
                [this] { showFileinIamgeBox(false); });
    ui::connectGuarded(cmdSelfile, &QPushButton::clicked, this, [this] { selectFile(); });
    ui::connectGuarded(cmdOk, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads at the first show only, so a window that is hidden and shown again keeps what was typed.
// The flag is set before the call, so a failed load is not repeated by the next show.
void LogoPlacementWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    ui::guarded(this, [this] { load(); });
}

void LogoPlacementWindow::load() {
    // Set here too because load is public: a caller that loads before showing keeps showEvent from
    // reading again over its changes.
    loaded_ = true;
    db::Connection& conn = core::SharedConnection();
    // The values are read by position, so the order lft, ht, wid, tp, flname has to match the
    // indexes 0 to 4 below.
    db::Recordset rs =
        conn.query(QStringLiteral("select lft, ht, wid, tp, flname from %1").arg(table()));
    if (!rs.eof()) {
        zvleft->setText(storedNumberText(rs.value(0)));
        zvlenht->setText(storedNumberText(rs.value(1)));
        zvlentwid->setText(storedNumberText(rs.value(2)));
        zvlentop->setText(storedNumberText(rs.value(3)));
        txtLogoFile->setText(core::ToStr(rs.value(4)));
    }
    db::Recordset text = conn.query(QStringLiteral("select %1 from RFORMAT").arg(backdropColumn()));
    if (!text.eof()) txtrtbox->setTextRTF(core::ToStr(text.value(0)));
    // Passing false keeps the stored width and height; true would replace them with the picture's
    // own size.
    showFileinIamgeBox(false);
}

// 0.75 is first formatted as "0.750" and then loses its zero to give ".750"; -0.5 gives "-.500",
// and 1.25 stays "1.250".
QString LogoPlacementWindow::inchesText(double inches) {
    QString s = QString::number(inches, 'f', 3);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

// Fills problem only when it returns false. A failed load leaves picture_ and picturePath_ alone,
// so the two always belong together.
bool LogoPlacementWindow::loadPicture(QString* problem) {
    const QString path = txtLogoFile->text();
    // Each box the user leaves leads here, so the picture is kept while the path stays the same. A
    // file rewritten under the same name is therefore not read again.
    if (path == picturePath_ && !picture_.isNull()) return true;
    if (!QFile::exists(path)) {
        *problem = QStringLiteral("File not found: ") + path;
        return false;
    }
    QImageReader reader(path);
    // The format is taken from the file's content and not from its extension, so a JPEG named .bmp
    // still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        *problem = QStringLiteral("Invalid picture: ") + path;
        return false;
    }
    picture_ = std::move(image);
    picturePath_ = path;
    return true;
}

bool LogoPlacementWindow::showFileinIamgeBox(bool fromFile) {
    // A blank name counts as success: nothing is drawn again and the preview stays as it was.
    if (txtLogoFile->text().trimmed().isEmpty()) return true;
    QString problem;
    if (!loadPicture(&problem)) {
        ui::msgBox(problem, ui::OkOnly);
        return false;
    }
    // The boxes are filled first because the layout below reads the size back from them. A picture
    // of 2160 by 1080 twips puts "1.500" in Width and ".750" in Height.
    if (fromFile) {
        const QSize own = report::naturalSizeInTwips(picture_);
        zvlentwid->setText(inchesText(own.width() / double(report::kTwipsPerInch)));
        zvlenht->setText(inchesText(own.height() / double(report::kTwipsPerInch)));
    }
    imgLogo->setText(QString());
    imgLogo->setPixmap(QPixmap::fromImage(picture_));
    // Inches become twips and then pixels: at 96 dots to the inch, 1.5 inches are 2160 twips or
    // 144 pixels. A negative size counts as 0, and a zero size hides the frame below.
    const int width = std::max(0, ui::twipsToPixels(boxInches(zvlentwid) * 1440));
    const int height = std::max(0, ui::twipsToPixels(boxInches(zvlenht) * 1440));
    imgLogo->setGeometry(0, 0, width, height);
    // Left and Top are measured from the corner of the text box. The label fills the frame, so
    // moving the frame moves the picture.
    picFrame->setGeometry(txtrtbox->x() + ui::twipsToPixels(boxInches(zvleft) * 1440),
                          txtrtbox->y() + ui::twipsToPixels(boxInches(zvlentop) * 1440), width,
                          height);
    picFrame->setVisible(width > 0 && height > 0);
    // The scrolled widget grows for a picture that reaches past the text and shrinks back when it
    // no longer does. right() is the last pixel inside, hence the + 1: x 100 and width 50 give
    // 149, and 150 pixels are needed.
    QWidget* area = picFrame->parentWidget();
    area->resize(std::max(txtrtbox->width(), picFrame->geometry().right() + 1),
                 std::max(txtrtbox->height(), picFrame->geometry().bottom() + 1));
    return true;
}

void LogoPlacementWindow::selectFile() {
    const QString chosen = ui::prompter().openFile(QString(), QString(), QString());
    // Closing the dialog without a choice keeps the file there was.
    if (chosen.isEmpty()) return;
    txtLogoFile->setText(chosen);
    // A new file brings its own size and replaces Width and Height, while Left and Top stay as
    // they are.
    showFileinIamgeBox(true);
}

void LogoPlacementWindow::save() {
    ReplaceWithOneRow(table(), {{QStringLiteral("lft"), base::Value(boxInches(zvleft))},
                                {QStringLiteral("ht"), base::Value(boxInches(zvlenht))},
                                {QStringLiteral("wid"), base::Value(boxInches(zvlentwid))},
                                {QStringLiteral("tp"), base::Value(boxInches(zvlentop))},
                                {QStringLiteral("flname"), base::Value(txtLogoFile->text())}});
    ui::msgBox(QStringLiteral("Saved Successfully"), ui::OkOnly);
    accept();
}

frmLogoSettings::frmLogoSettings(QWidget* parent)
    : LogoPlacementWindow(QStringLiteral("Logo Settings"), QStringLiteral("Logo Settings"),
                          parent) {
    setObjectName(QStringLiteral("frmLogoSettings"));
}

// chk is read at each call, for load and again for save. Changing it in between would store the
// values of one logo in the table of the other.
QString frmLogoSettings::table() const {
    return chk ? QStringLiteral("LogoSettingsRcpt") : QStringLiteral("LogoSettings");
}

// Follows the same flag as table(), so each logo is previewed over its own header text.
QString frmLogoSettings::backdropColumn() const {
    return chk ? QStringLiteral("RctWnHD") : QStringLiteral("RepWnHD");
}

frmLogoSettingFooter::frmLogoSettingFooter(QWidget* parent)
    : LogoPlacementWindow(QStringLiteral(" Digital Signature Setting"),
                          QStringLiteral("Digital Signature Setting"), parent) {
    setObjectName(QStringLiteral("frmLogoSettingFooter"));
}

// The table is fixed, so nothing has to be set before this window is shown.
QString frmLogoSettingFooter::table() const {
    return QStringLiteral("LogoSettingsFooter");
}

QString frmLogoSettingFooter::backdropColumn() const {
    return QStringLiteral("RepWnFT");
}

void OpenLogoSettings(bool receipt, QWidget* parent) {
    frmLogoSettings window(parent);
    // Has to come before exec, which shows the window and so starts the load that depends on chk.
    window.chk = receipt;
    window.exec();
}

void OpenFooterImageSettings(QWidget* parent) {
    // Created on the heap because show returns at once. WA_DeleteOnClose destroys the window when
    // it closes, so the pointer must not be kept.
    auto* window = new frmLogoSettingFooter(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
}

}  // namespace labreport
