/*
 * Edits the margins, header and footer heights and page size used for printed receipts. load()
 * fills the boxes from the stored report values and remembers in loaded_ what each one amounts to.
 * On Ok, save() checks that the lengths leave room on the page, stores only the settings that
 * differ from loaded_, and closes the dialog if that worked. Lengths are typed and stored in
 * inches but compared with the page in twips.
 */
#include "frmreceiptsettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "ReceiptPage.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/testlib/LibraryScreens.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/report/Units.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace labreport {
namespace {

// Ties the object name of a text box to the code its length is stored under. load() and
// changedSettings() both walk the table, so a row added here is loaded and saved without further
// code, provided a box of that name exists.
struct ReceiptLength {
    const char* control;
    const char* code;
    const char* label;
};

// In the order the dialog reads them.
constexpr ReceiptLength kLengths[] = {
    {"txttopmargin", "lblrectop", "Top Margin"},
    {"txtleftmargin", "lblrecleft", "Left Margin"},
    {"txtRightMargin", "lblrecrht", "Right Margin"},
    {"txtBottomMargin", "lblrecbot", "Bottom Margin"},
    {"txthdht", "lblrechedh", "Header Height"},
    {"txtftht", "lblrecfoth", "Footer Height"},
};
const QString kPageStyle = QStringLiteral("reppagesty");

// As the receipts take a length: inches to whole twips, rounded half to even.
int twips(double inches) {
    return report::toTwips(inches * 1440);
}

// Turns twips into inches with at most two decimals for the messages. Dividing by 14.4 gives
// hundredths of an inch: 11906 twips are 826.8, rounded to 827, shown as 8.27.
QString inchesText(int twips) {
    return QString::number(std::round(twips / 14.4) / 100.0);
}

}  // namespace

frmreceiptsettings::frmreceiptsettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmreceiptsettings"));
    setWindowTitle(QStringLiteral("Receipt Settings"));
    // Numbers only, none below 0: a typed letter was stored as 0 and a negative
    // margin pushed the receipt off its page.
    auto number = [this](const char* name) {
        zvTextBox* box = testlib::NewNumberBox(this, name, 3);
        box->setMinimumWidth(ui::twipsToPixels(975));
        // The name is the key for later lookups and must match the one in kLengths letter for
        // letter; an unknown name would give a null box, which load() and inches() use without a
        // check.
        boxes_.insert(QLatin1String(name), box);
        return box;
    };
    txttopmargin = number("txttopmargin");
    txtleftmargin = number("txtleftmargin");
    txtRightMargin = number("txtRightMargin");
    txtBottomMargin = number("txtBottomMargin");
    txthdht = number("txthdht");
    txtftht = number("txtftht");
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Opta4 = new QRadioButton(QStringLiteral("A4"), frame);
    Opta4->setObjectName(QStringLiteral("Opta4"));
    opta5 = new QRadioButton(QStringLiteral("A5"), frame);
    opta5->setObjectName(QStringLiteral("opta5"));
    Opt4inch = new QRadioButton(QStringLiteral("4 inch"), frame);
    Opt4inch->setObjectName(QStringLiteral("Opt4inch"));
    auto* options = new QHBoxLayout(frame);
    for (QRadioButton* o : {Opta4, opta5, Opt4inch}) options->addWidget(o);
    cmdok = testlib::NewButton(this, "cmdok", QStringLiteral("Ok"));
    cmdcancel = testlib::NewButton(this, "cmdcancel", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    auto label = [this](const char* text) { return new QLabel(QLatin1String(text), this); };
    auto place = [&](int row, int column, const char* text, zvTextBox* box) {
        grid->addWidget(label(text), row, column);
        grid->addWidget(box, row, column + 1);
    };
    place(0, 0, "Top Margin", txttopmargin);
    place(0, 2, "Bottom Margin", txtBottomMargin);
    place(1, 0, "Left Margin", txtleftmargin);
    place(1, 2, "Right Margin", txtRightMargin);
    place(2, 0, "Header Height", txthdht);
    place(2, 2, "Footer Height", txtftht);
    grid->addWidget(label("Report Page Size"), 3, 0);
    grid->addWidget(frame, 3, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    grid->addLayout(buttons, 4, 0, 1, 4);

    QWidget* order[] = {txttopmargin, txtBottomMargin, txtleftmargin, txtRightMargin,
                        txthdht,      txtftht,         cmdok,         cmdcancel,
                        Opta4,        opta5,           Opt4inch};
    // Chains the controls pair by pair in the order they are seen on screen, across each row,
    // since they were created in a different one.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes into the boxes and radio buttons made above.
    load();
}

void frmreceiptsettings::load() {
    loaded_.clear();
    for (const ReceiptLength& l : kLengths) {
        QString description;
        const QString value = core::GetReportValue(QLatin1String(l.code), &description);
        zvTextBox* box = boxes_.value(QLatin1String(l.control));
        // The box text and the remembered value go through the same conversion, so a number that
        // was merely stored in another spelling does not count as changed.
        box->setText(base::numberText(core::ToDbl(value)));
        box->setToolTip(description);
        // What the receipts read: a stored text the box cannot show (a negative
        // length) counts as changed, so "Ok" stores what the box shows.
        loaded_.insert(QLatin1String(l.code), base::numberText(core::ToDbl(value)));
    }
    // Case and outer spaces do not matter: " a5 " checks A5 and "4inch" checks 4 inch. Everything
    // else, including an empty value, falls to A4.
    const QString style = core::GetReportValue(kPageStyle).trimmed().toUpper();
    if (style == QLatin1String("A5"))
        opta5->setChecked(true);
    else if (style == QLatin1String("4INCH"))
        Opt4inch->setChecked(true);
    else
        Opta4->setChecked(true);
    // Remembers the checked button and not the stored text, so it must follow the checks above. An
    // unknown stored style, shown as A4, is therefore left as it is until the user picks another
    // size.
    loaded_.insert(kPageStyle, pageStyle());
}

QString frmreceiptsettings::pageStyle() const {
    if (opta5->isChecked()) return QStringLiteral("A5");
    if (Opt4inch->isChecked()) return QStringLiteral("4inch");
    return QStringLiteral("A4");
}

double frmreceiptsettings::inches(const char* control) const {
    return core::ToDbl(boxes_.value(QLatin1String(control))->text());
}

int frmreceiptsettings::lengthTwips(const char* control) const {
    return twips(inches(control));
}

// Gives code and value pairs in table order with the page style last, and an empty list when
// nothing was changed. Values are compared as text, in the form load() remembered them.
QList<QPair<QString, QString>> frmreceiptsettings::changedSettings() const {
    QList<QPair<QString, QString>> changed;
    for (const ReceiptLength& l : kLengths) {
        const QString now = base::numberText(inches(l.control));
        if (now != loaded_.value(QLatin1String(l.code)))
            changed.append({QLatin1String(l.code), now});
    }
    if (pageStyle() != loaded_.value(kPageStyle)) changed.append({kPageStyle, pageStyle()});
    return changed;
}

// Returns an empty string when the receipt has room, otherwise the message for the user. The width
// is checked before the height, so only the first problem is told. atFault may be null; when
// given, it is set only if there is a problem.
QString frmreceiptsettings::layoutProblem(zvTextBox** atFault) const {
    // The narrowest page these values print on: the 4-inch receipt when the
    // laboratory prints that one, whatever the page style.
    const bool fourInch =
        Opt4inch->isChecked() ||
        core::GetSetting(QStringLiteral("lbrcprnstyl")).trimmed().toUpper() == QLatin1String("R");
    const ReceiptPage page = fourInch             ? kReceiptFourInch
                             : opta5->isChecked() ? kReceiptA5
                                                  : kReceiptA4;
    // Each length is rounded to whole twips before the sum, and nothing left counts as a problem:
    // on a page 5760 twips wide, margins of 2 and 2 inches take 2880 each and leave 0, which is
    // refused.
    if (page.width - lengthTwips("txtleftmargin") - lengthTwips("txtRightMargin") <= 0) {
        if (atFault) *atFault = txtleftmargin;
        return QStringLiteral(
                   "The left and right margins leave no printable width on the receipt: the "
                   "page is %1 inches wide, and the two margins together must be less.")
            .arg(inchesText(page.width));
    }
    if (page.height - lengthTwips("txttopmargin") - lengthTwips("txtBottomMargin") -
            lengthTwips("txthdht") - lengthTwips("txtftht") <=
        0) {
        if (atFault) *atFault = txttopmargin;
        return QStringLiteral(
                   "The margins, the header height and the footer height leave no room on the "
                   "receipt: the page is %1 inches high, and the four together must be less.")
            .arg(inchesText(page.height));
    }
    return {};
}

// Checks, stores and closes, in that order, and returns true only when all three were done. After
// a false result the dialog is still open with everything the user typed.
bool frmreceiptsettings::save() {
    zvTextBox* atFault = nullptr;
    const QString problem = layoutProblem(&atFault);
    if (!problem.isEmpty()) {
        ui::msgBox(problem, ui::OkOnly + ui::Exclamation);
        // Not null here, because each path in layoutProblem() that returns a message also sets the
        // box.
        atFault->textBox()->setFocus();
        return false;
    }
    try {
        // All changes go in one call. The message below tells the user that every setting kept its
        // stored value, so it relies on that call storing either all of them or none.
        core::SaveReportSettingValues(changedSettings());
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("The receipt settings were not saved; every setting keeps its "
                                  "stored value.\n") +
                       core::ShownText(e, QStringLiteral("Receipt Settings: saving")),
                   ui::OkOnly + ui::Critical);
        return false;
    }
    accept();
    return true;
}

// Runs modally and returns once the dialog is closed; callers are not told whether anything was
// saved.
void OpenReceiptSettings(QWidget* parent) {
    frmreceiptsettings dialog(parent);
    dialog.exec();
}

}  // namespace labreport
