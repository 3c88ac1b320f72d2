/*
 * Shows and edits the signature picture of one department, with its position, its size in inches
 * and whether it is stretched. OpenDigitalSignatory sets dcode and runs the window; the first
 * showEvent then loads the stored row into the boxes. A change of picture or stretch option goes
 * through ApplyStretchOption, which may refill the size boxes and ends in ResizePreview. Save and
 * Delete clear quit once they succeed, and that flag decides whether the caller gets a result or
 * nothing.
 */
#include "frmDigitalSignatory.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "DigitalSignatures.h"
#include "app/core/Logs.h"
#include "app/core/settings/frmPassform.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace labreport {

namespace {

// Inches on screen as the department master shows them: whole twips, whole
// screen pixels.
int pixelsOfInches(double inches) {
    // Both roundings come before an integer division, which drops the remainder. At 1440 twips to
    // the inch and 15 to the pixel, 1.5 inches is 2160 / 15 = 144 pixels, and 1.01 inches is 1454
    // / 15 = 96.
    return int(std::lround(inches * ui::kTwipsPerInch) / std::lround(ui::kTwipsPerPixel));
}

// A picture's own size in inches, from its resolution (96 dots per inch when
// it names none).
double naturalInches(int pixels, int dotsPerMeter) {
    // One inch is 0.0254 metres. A picture 600 pixels wide at 11811 dots per metre has 299.9994
    // dots per inch, which gives 2.000004 inches and, after rounding, 2.
    const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
    // The boxes hold three decimals; a file's resolution is whole dots per metre.
    return base::roundHalfAway(pixels / dpi, 3);
}

zvTextBox* inchBox(QWidget* parent, const char* name) {
    auto* box = new zvTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setIsNumeric(true);
    box->setDecimalPlaces(3);
    box->setAllowNegative(false);
    box->setAlignment(1);
    // A box left at 0 counts as no size in ResizePreview, so a department without a stored row
    // shows a picture at its own size.
    box->setText(QStringLiteral("0"));
    box->setMinimumSize(90, box->textBox()->sizeHint().height());
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A push button in a dialog is auto-default unless told otherwise and would react to Enter,
    // which this window uses to move between fields.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmDigitalSignatory::frmDigitalSignatory(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDigitalSignatory"));
    setWindowTitle(QStringLiteral("Digital Signatory"));
    setModal(true);

    Label4 = new QLabel(QStringLiteral("Digital Signature"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont heading = Label4->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label4->setFont(heading);

    Picture1 = new QScrollArea(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumSize(360, 200);
    Picture1->setBackgroundRole(QPalette::Base);
    Picture1->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    Picture1->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    // Created without a parent because the scroll area takes ownership of it in setWidget.
    picdigital = new QLabel;
    picdigital->setObjectName(QStringLiteral("picdigital"));
    picdigital->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setWidget(picdigital);
    // The label must keep the size ResizePreview gives it; a resizable widget would be fitted to
    // the scroll area instead.
    Picture1->setWidgetResizable(false);

    zvleft = inchBox(this, "zvleft");
    zvlentop = inchBox(this, "zvlentop");
    zvlentwid = inchBox(this, "zvlentwid");
    zvlenht = inchBox(this, "zvlenht");

    auto* sizeFrame = new QGroupBox(QStringLiteral("Picture"), this);
    sizeFrame->setObjectName(QStringLiteral("Frame1"));
    optasitis = new QRadioButton(QStringLiteral("As It Is"), sizeFrame);
    optasitis->setObjectName(QStringLiteral("optasitis"));
    optStrech = new QRadioButton(QStringLiteral("Strech"), sizeFrame);
    optStrech->setObjectName(QStringLiteral("optStrech"));
    // This is the state for a department with no stored row, since LoadSignatureRow sets the
    // option only when it finds one.
    optasitis->setChecked(true);
    auto* options = new QHBoxLayout(sizeFrame);
    options->addWidget(optasitis);
    options->addWidget(optStrech);

    cmdPhoto = button(this, "cmdPhoto", QStringLiteral("Change Picture"));
    cmdsave = button(this, "cmdsave", QStringLiteral("Save"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete"));
    cmdcancel = button(this, "cmdcancel", QStringLiteral("Exit"));
    lblPhoto = new QLabel(QStringLiteral("File Name"), this);
    lblPhoto->setObjectName(QStringLiteral("lblPhoto"));
    lblPhoto->setWordWrap(true);
    lblCode = new QLabel(this);
    lblCode->setObjectName(QStringLiteral("lblCode"));

    auto* boxes = new QGridLayout;
    const std::pair<const char*, zvTextBox*> rows[] = {{"Left (inches)", zvleft},
                                                       {"Top (inches)", zvlentop},
                                                       {"Width (inches)", zvlentwid},
                                                       {"Height (inches)", zvlenht}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(box->textBox());
        boxes->addWidget(label, r, 0);
        boxes->addWidget(box, r, 1);
        ++r;
    }
    boxes->addWidget(sizeFrame, r++, 0, 1, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Code"), this), r, 0);
    boxes->addWidget(lblCode, r++, 1);
    // The empty last row takes the spare height, which keeps the boxes together at the top.
    boxes->setRowStretch(r, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPhoto);
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdcancel);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Picture1, 1);
    middle->addLayout(boxes);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(middle, 1);
    layout->addWidget(lblPhoto);
    layout->addLayout(buttons);
    resize(640, 360);

    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    ui::connectGuarded(cmdPhoto, &QPushButton::clicked, this, &frmDigitalSignatory::changePicture);
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this,
                       &frmDigitalSignatory::SaveSignatureRow);
    ui::connectGuarded(cmdDelete, &QPushButton::clicked, this, &frmDigitalSignatory::deleteClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user and not from setChecked, so LoadSignatureRow has to
    // call ApplyStretchOption itself after setting the option.
    ui::connectGuarded(optasitis, &QRadioButton::clicked, this,
                       &frmDigitalSignatory::ApplyStretchOption);
    ui::connectGuarded(optStrech, &QRadioButton::clicked, this,
                       &frmDigitalSignatory::ApplyStretchOption);
    // Leaving a size box shows the new size at once.
    for (zvTextBox* box : {zvlentwid, zvlenht})
        ui::connectGuarded(box, &zvTextBox::Change, this, &frmDigitalSignatory::ResizePreview);
}

// Loading waits for the first show because dcode is assigned after construction. A later show must
// not load again, as that would overwrite what the user has typed.
void frmDigitalSignatory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_) return;
    // Set before the load, so a load that fails is not tried again at the next show.
    loaded_ = true;
    ui::guarded(this, [this] { LoadSignatureRow(); });
}

// Both accept and reject pass through here, so the stretch choice is recorded whichever way the
// window ends.
void frmDigitalSignatory::done(int result) {
    ISSTRECH = optStrech->isChecked();
    QDialog::done(result);
}

// Gives the preview's size in screen pixels, as ResizePreview last set it, and not the pixel size
// of the image itself.
QSize frmDigitalSignatory::pictureSize() const {
    return picdigital->size();
}

void frmDigitalSignatory::LoadSignatureRow() {
    pictureChanged_ = false;
    // A stored size must survive loading: with IsFrist set, ApplyStretchOption would replace it by
    // the picture's natural size.
    IsFrist = false;
    const std::optional<SignatureRow> row = ReadSignatureRow(dcode);
    if (row) {
        lblCode->setText(row->Code);
        zvleft->setText(base::numberText(row->lft));
        zvlenht->setText(base::numberText(row->ht));
        zvlentwid->setText(base::numberText(row->wid));
        zvlentop->setText(base::numberText(row->tp));
        // Not shown in the window; it is kept so that a save writes back the value that was read.
        locawithsignatory_ = row->locawithsignatory;
        (row->IsStrechable ? optStrech : optasitis)->setChecked(true);
        // Empty or undecodable bytes give a null image, which showPicture turns into the words "No
        // picture".
        picture_ = QImage::fromData(row->Digitalimage);
    }
    ApplyStretchOption();
}

void frmDigitalSignatory::showPicture() {
    if (picture_.isNull()) {
        picdigital->setPixmap(QPixmap());
        picdigital->setText(QStringLiteral("No picture"));
    } else {
        picdigital->setPixmap(QPixmap::fromImage(picture_));
    }
}

void frmDigitalSignatory::ApplyStretchOption() {
    const bool stretched = optStrech->isChecked();
    // Scaling makes the picture fill the label. Without it the pixels keep their size, and a label
    // of another size crops the picture or leaves a margin.
    picdigital->setScaledContents(stretched);
    // Natural sizes are filled in once for a newly chosen picture, after which the user's own
    // figures stand. If Strech is on when the picture is chosen, IsFrist stays set and the sizes
    // are filled in at the first change to As It Is.
    if (!stretched && IsFrist && !picture_.isNull()) {
        zvlentwid->setText(
            base::numberText(naturalInches(picture_.width(), picture_.dotsPerMeterX())));
        zvlenht->setText(
            base::numberText(naturalInches(picture_.height(), picture_.dotsPerMeterY())));
        IsFrist = false;
    }
    showPicture();
    ResizePreview();
}

void frmDigitalSignatory::ResizePreview() {
    // The picture is shown at the size it prints at; with no size yet, at its own.
    const double wid = base::leadingNumber(zvlentwid->text());
    const double ht = base::leadingNumber(zvlenht->text());
    // This size holds unless both boxes have a value above 0: a width of 2 with a height of 0
    // still shows the picture at its own pixel size.
    QSize size = picture_.isNull() ? QSize(96, 48) : picture_.size();
    if (wid > 0 && ht > 0 && !zvlentwid->text().trimmed().isEmpty() &&
        !zvlenht->text().trimmed().isEmpty())
        size = QSize(pixelsOfInches(wid), pixelsOfInches(ht));
    picdigital->resize(size);
}

void frmDigitalSignatory::changePicture() {
    // Lets ApplyStretchOption at the end of this method take the sizes from the new picture.
    IsFrist = true;
    const QString path = ui::prompter().openFile(
        QStringLiteral("Find Digital Signature Photo"),
        QStringLiteral("All Graphic Files (*.gif *.jpg *.jpeg *.bmp *.png)"), QString());
    if (path.trimmed().isEmpty()) return;
    QString error;
    const std::optional<QImage> chosen = ReadSignaturePicture(path, &error);
    if (!chosen) {
        ui::msgBox(error, ui::OkOnly + ui::Exclamation);
        return;
    }
    // Reached only after a successful read, so a cancelled choice or an unreadable file leaves the
    // current picture and pictureChanged_ as they were.
    picture_ = *chosen;
    pictureChanged_ = true;
    lblPhoto->setText(path);
    ApplyStretchOption();
}

void frmDigitalSignatory::SaveSignatureRow() {
    SignatureRow row;
    // The code label is blank when no row was loaded; the department's code then serves as the
    // signature's code too.
    row.Code = lblCode->text().trimmed().isEmpty() ? dcode : lblCode->text().trimmed();
    row.DeptCode = dcode;
    row.lft = base::leadingNumber(zvleft->text());
    row.ht = base::leadingNumber(zvlenht->text());
    row.wid = base::leadingNumber(zvlentwid->text());
    row.tp = base::leadingNumber(zvlentop->text());
    row.IsStrechable = optStrech->isChecked();
    row.locawithsignatory = locawithsignatory_;
    // The image is encoded only when it was replaced. For an untouched picture the bytes stay
    // empty, and the flag passed along with the row tells that case from a new picture.
    if (pictureChanged_) row.Digitalimage = SignatureBytes(picture_);
    try {
        // The namespace is needed because the method of the same name hides the free function
        // inside this class.
        labreport::SaveSignatureRow(row, pictureChanged_);
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Error in saving Image || ") +
                   core::ShownText(e, QStringLiteral("frmDigitalSignatory save")));
        // The window stays open with pictureChanged_ still set, so another Save sends the new
        // picture again.
        return;
    }
    lblCode->setText(row.Code);
    pictureChanged_ = false;
    ui::msgBox(QStringLiteral("Data Saved"));
    // Cleared before accept, which ends the exec call whose caller then reads quit.
    quit = false;
    accept();
}

// Deletes by department code after a confirmation. On an error the window stays open with its
// picture, and neither quit nor deleted is touched.
void frmDigitalSignatory::deleteClicked() {
    if (ui::msgBox(QStringLiteral("Do you want to delete Digital Signature Settings ? "),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    try {
        DeleteSignatureRow(dcode);
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Error in deleting the digital signature || ") +
                   core::ShownText(e, QStringLiteral("frmDigitalSignatory delete")));
        return;
    }
    picture_ = QImage();
    ui::msgBox(QStringLiteral("Data Deleted Successfully"));
    quit = false;
    // Tells the caller that this result stands for a removed signature and not for a saved one.
    deleted = true;
    accept();
}

// Gives nothing both when the password is refused and when the window is left without a successful
// save or delete, so the caller cannot tell these apart.
std::optional<testlib::DepartmentServices::Signature> OpenDigitalSignatory(QWidget* parent,
                                                                           const QString& dcode) {
    if (!core::ManagerOrSettingsPassword()) return std::nullopt;
    frmDigitalSignatory window(parent);
    // Must come before exec, because showing the window starts the load that uses this code.
    window.dcode = dcode;
    window.exec();
    if (window.quit) return std::nullopt;
    return testlib::DepartmentServices::Signature{window.ISSTRECH, window.picture(),
                                                  window.pictureSize(), window.deleted};
}

}  // namespace labreport
