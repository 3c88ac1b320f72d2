/*
 * Lets the user pick which of four patient header layouts the lab report draws, and stores the
 * choice as a number in the lbHeadtype setting. The constructor builds the radio buttons and the
 * two push buttons, then loadType() checks the button for the stored number. Save writes the
 * number back through SAVEDATAtun() and closes the dialog, while Cancel closes it without writing.
 * Apart from that, an event filter on the push buttons moves a highlight colour between them.
 * OpenReportingStyles() puts a password check in front of the dialog.
 */
#include "frmReportingStyles.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/settings/frmPassform.h"
#include "platform/report/Units.h"
#include "platform/ui/ErrorBarrier.h"

namespace labreport {

namespace {
// Red sits in the lowest byte of these numbers: 249 + 187 * 256 + 119 * 65536 = 7846905.
constexpr qint64 kResting = 12632256;   // grey 192, 192, 192
constexpr qint64 kHighlight = 7846905;  // 249, 187, 119

void paint(QPushButton* b, qint64 colour) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, report::colourFromRgbNumber(colour));
    b->setPalette(pal);
    b->setAutoFillBackground(true);
}
}  // namespace

frmReportingStyles::frmReportingStyles(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReportingStyles"));
    setWindowTitle(QStringLiteral("Report Style Settings"));
    auto* frame = new QGroupBox(QStringLiteral("Header Settings"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(frame);
    auto option = [&](const char* name, const char* caption) {
        auto* o = new QRadioButton(QString::fromLatin1(caption), frame);
        o->setObjectName(QLatin1String(name));
        options->addWidget(o);
        return o;
    };
    Option1 = option("Option1", "Labno,Date,Name,Age");
    Option2 = option("Option2", "Name,Age");
    Option3 = option("Option3", "Date,LabNo,Name Age");
    Option4 = option("Option4", "Custom Header");
    Command2 = new QPushButton(QStringLiteral("&Save"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    for (QPushButton* b : {Command2, Command1}) b->installEventFilter(this);
    Defaultcolor();
    // If saving throws, accept() is not reached and the dialog stays open with the choice still
    // checked.
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] {
        SAVEDATAtun();
        accept();
    });
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    loadType();
}

// Halves round to the even number under the default rounding mode, so "2.5" checks Option2 and
// "3.5" checks Option4.
void frmReportingStyles::loadType() {
    // "4.0" is type 4; "7", "" or text that is no number show the first type,
    // which is what the header draws for them.
    const double type = std::nearbyint(
        core::ToDbl(base::Value(core::GetSetting(QStringLiteral("lbHeadtype"), QString()))));
    QRadioButton* checked = type == 2   ? Option2
                            : type == 3 ? Option3
                            : type == 4 ? Option4
                                        : Option1;
    checked->setChecked(true);
}

void frmReportingStyles::SAVEDATAtun() {
    // loadType() checks one button on opening and radio buttons in one frame exclude each other,
    // so 0 is only a fallback.
    const int type = Option1->isChecked()   ? 1
                     : Option2->isChecked() ? 2
                     : Option3->isChecked() ? 3
                     : Option4->isChecked() ? 4
                                            : 0;
    core::SaveSetting(QStringLiteral("lbHeadtype"), base::Value(QString::number(type)));
    core::LoadSettings();
}

void frmReportingStyles::Defaultcolor() {
    paint(Command2, kResting);
    paint(Command1, kResting);
}

bool frmReportingStyles::eventFilter(QObject* watched, QEvent* event) {
    auto* b = qobject_cast<QPushButton*>(watched);
    if (b && (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter)) {
        // Both buttons go back to grey first, so at most one is highlighted even when the mouse
        // enters one button while the other has the focus.
        Defaultcolor();
        paint(b, kHighlight);
    } else if (b && (event->type() == QEvent::FocusOut || event->type() == QEvent::Leave)) {
        Defaultcolor();
    }
    // The filter only watches: the event still goes on to the button, which could not be clicked
    // or focused otherwise.
    return QDialog::eventFilter(watched, event);
}

void OpenReportingStyles(QWidget* parent) {
    if (!core::ManagerOrSettingsPassword()) return;
    frmReportingStyles window(parent);
    window.exec();
}

}  // namespace labreport
