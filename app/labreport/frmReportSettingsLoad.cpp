// Loading the report settings window: every control from the settings in
// memory, the rich texts and the text-mode heading from their tables, and the
// layout sample grid of the header positions.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <functional>

#include "ColourSwatch.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ReportValues.h"
#include "frmReportSettings.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/report/Units.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "zvTextBox.h"

namespace labreport {
namespace {

// The stored names, whatever the workstation's language: the report compares
// the week day off with these.
const char* const kDayNames[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                 "FRIDAY", "SATURDAY", "SUNDAY"};

// Rotates the Monday-first table so the list opens on the system's first day of the week. With
// Sunday (7), i = 0 gives (7 - 1 + 0) % 7 = 6, SUNDAY, and i = 1 gives 7 % 7 = 0, MONDAY. Only the
// order follows the locale; the names themselves stay the stored ones.
QStringList weekDaysFromFirstDay() {
    const int first = int(QLocale::system().firstDayOfWeek());  // 1 Monday .. 7 Sunday
    QStringList days;
    for (int i = 0; i < 7; ++i) days << QLatin1String(kDayNames[(first - 1 + i) % 7]);
    return days;
}

const QColor kGrey = report::colourFromRgbNumber(12632256);

}  // namespace

// The order matters: the sample grid takes its column widths from the header-position boxes, so
// these must be loaded first. A factory restore runs this again on the same window, so each step
// has to replace what is shown rather than add to it.
void frmreportsettings::openWindow() {
    SSTab1->setCurrentIndex(0);
    loadexistingdata();
    fillSampleGrid();
    limitLineBoxes();
}

// Works in two passes over the binding table: the first puts the stored values into the controls,
// the second reads them back as the baseline that changedSettings() compares with.
void frmreportsettings::loadexistingdata() {
    // One message for the whole opening, however many steps fail.
    QStringList problems;
    loadRichTexts(problems);
    for (const SettingBinding& b : ReportSettingBindings()) {
        QString description;
        const QString value = core::GetReportValue(QString::fromUtf8(b.code), &description);
        // A refused value does not stop the loop; the remaining settings are still shown and the
        // refusal joins the single message below.
        if (!showValue(b, value))
            problems << QStringLiteral(
                            "The colour stored for %1 (%2) is no colour; its swatch keeps its "
                            "colour and the stored value stays until another colour is chosen.")
                            .arg(QString::fromUtf8(b.code), value);
        QWidget* w = control(QString::fromUtf8(b.control));
        if (b.tooltip) w->setToolTip(description);
    }
    if (!problems.isEmpty())
        ui::msgBox(problems.join(QLatin1Char('\n')), ui::OkOnly + ui::Exclamation);
    // The baseline is what valueOf() gives for the filled control, not the raw stored text. A
    // check box always reads back as Y or N and a number box as formatted number text, so a value
    // stored in another spelling does not count as a change merely because it was shown.
    loaded_.clear();
    for (const SettingBinding& b : ReportSettingBindings())
        loaded_.insert(QString::fromUtf8(b.control), valueOf(b));
}

bool frmreportsettings::showValue(const SettingBinding& b, const QString& value) {
    QWidget* w = control(QString::fromUtf8(b.control));
    switch (b.kind) {
        case SettingKind::CheckBox:
            static_cast<QCheckBox*>(w)->setChecked(Ticks(b.tick, value));
            captionBoxFollows(b);
            break;
        case SettingKind::TextBox:
            static_cast<QLineEdit*>(w)->setText(value);
            // setText() leaves the cursor at the end, which would scroll a long text out of view;
            // this shows its beginning.
            static_cast<QLineEdit*>(w)->setCursorPosition(0);
            break;
        case SettingKind::NumberBox:
        case SettingKind::SizeBox:
            // With asNumber the box shows the value as formatted number text, otherwise the stored
            // text as it is. valueOf() turns both into a number.
            static_cast<zvTextBox*>(w)->setText(b.asNumber ? base::numberText(core::ToDbl(value))
                                                           : value);
            break;
        case SettingKind::Swatch:
            return static_cast<ColourSwatch*>(w)->setStoredText(value);
        case SettingKind::FontSample: {
            // valueOf() reads this property back, so the name that is saved is the one set here
            // and does not depend on the widget's font.
            w->setProperty("fontName", value);
            QFont f = w->font();
            f.setFamily(value);
            w->setFont(f);
            break;
        }
        case SettingKind::WeekDay: {
            auto* combo = static_cast<QComboBox*>(w);
            // Loading can run more than once in the same window, and without clearing the seven
            // days would be listed again each time.
            combo->clear();
            combo->addItems(weekDaysFromFirstDay());
            // Only its own entries: a stored name it lacks leaves the list blank and
            // is kept as stored unless the user picks a day.
            combo->setCurrentIndex(combo->findText(value.trimmed().toUpper()));
            // findText() gives -1 for a name that is not listed; valueOf() then returns this text,
            // untrimmed and in its stored case.
            w->setProperty("stored", value);
            break;
        }
    }
    return true;
}

// Enables the companion box only while the check box is ticked. A binding without a companion, or
// one whose companion has no control, is left alone; a binding that names one must itself be a
// check box.
void frmreportsettings::captionBoxFollows(const SettingBinding& b) {
    if (!b.captionBox) return;
    if (QWidget* box = control(QString::fromUtf8(b.captionBox)))
        box->setEnabled(
            static_cast<QCheckBox*>(control(QString::fromUtf8(b.control)))->isChecked());
}

// Reads the two layout tables independently, so a failure in one still lets the other fill its
// boxes. Failures are collected and added to problems as one entry.
void frmreportsettings::loadRichTexts(QStringList& problems) {
    QStringList failed;
    auto read = [&](const QString& sql, const std::function<void(const db::Recordset&)>& use) {
        try {
            // Only the first row is used. An empty table is not an error: its boxes stay blank.
            // The callback runs inside the try, so a base::Error raised while the boxes are being
            // filled is logged and collected as well.
            db::Recordset rs = core::SharedConnection().query(sql);
            if (!rs.eof()) use(rs);
        } catch (const base::Error& e) {
            core::LogError(QStringLiteral("Report Settings: ") + sql, false, 1, &e);
            failed << e.description();
        }
    };
    // Cleared before reading, so that after a failed read or an empty table the boxes do not go on
    // showing texts from an earlier load.
    for (rtf::RichTextBox* box : {headerBox, Footerbox, rtb1, rtb2, adhdrbox}) box->clear();
    doshead->clear();
    read(QStringLiteral("select * from rformat"), [&](const db::Recordset& rs) {
        headerBox->setTextRTF(core::ToStr(rs.value(QStringLiteral("RepWnHD"))));
        Footerbox->setTextRTF(core::ToStr(rs.value(QStringLiteral("RepWnFT"))));
        rtb1->setTextRTF(core::ToStr(rs.value(QStringLiteral("RctWnHD"))));
        rtb2->setTextRTF(core::ToStr(rs.value(QStringLiteral("RctWnFT"))));
        adhdrbox->setTextRTF(core::ToStr(rs.value(QStringLiteral("RepWnAdHD"))));
    });
    read(QStringLiteral("select * from Dosformat"), [&](const db::Recordset& rs) {
        doshead->setPlainText(core::ToStr(rs.value(QStringLiteral("doshead"))));
    });
    if (!failed.isEmpty())
        problems << QStringLiteral(
                        "Some report texts could not be read; the settings are shown "
                        "without them.\n") +
                        failed.join(QLatin1Char('\n'));
}

// The condition 1=2 matches no row; the query is run only for the defined size of the val column.
void frmreportsettings::limitLineBoxes() {
    int size = 0;
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("Select val from reposettings where 1=2"));
        if (rs.fieldCount() > 0) size = int(rs.field(0).definedSize);
    } catch (const base::Error&) {
        size = 0;  // no limit rather than no window
    }
    // A size from 1 to 255 becomes the limit. Anything else, such as 0 after a failed query or
    // 256, gives 32767, which is QLineEdit's own default, so a limit set earlier is lifted too.
    const int limit = (size > 0 && size <= 255) ? size : 32767;
    for (const char* name : {"txtprnteachHd", "txtabovinv", "txtbelowInv"})
        static_cast<QLineEdit*>(control(QLatin1String(name)))->setMaxLength(limit);
}

namespace {
// The name must belong to a zvTextBox in controls_, since neither the lookup nor the cast is
// checked.
double boxNumber(const frmreportsettings& w, const char* name) {
    return core::ToDbl(static_cast<zvTextBox*>(w.control(QLatin1String(name)))->text());
}
}  // namespace

void frmreportsettings::fillSampleGrid() {
    // The widths come from the boxes as they stand now, whatever the grid's own
    // cell events do meanwhile.
    const double l1 = boxNumber(*this, "txt1lft"), w1 = boxNumber(*this, "txt1wd");
    const double l2 = boxNumber(*this, "txt2lft"), w2 = boxNumber(*this, "txt2wd");
    const double l3 = boxNumber(*this, "txt3lft"), w3 = boxNumber(*this, "txt3wd");
    const double l4 = boxNumber(*this, "txt4lft"), w4 = boxNumber(*this, "txt4wd");
    fillingGrid_ = true;
    FG1->setCols(8);
    const char* heading[] = {"Space", "Caption", "Space", "Value",
                             "Space", "Caption", "Space", "Value"};
    const char* sample[] = {"Space", "Name", "Space", "Sample Patient",
                            "Space", "Date", "Space", "01/Jan/2005"};
    for (int c = 0; c < 8; ++c) {
        FG1->setTextMatrix(0, c, QLatin1String(heading[c]));
        FG1->setTextMatrix(1, c, QLatin1String(sample[c]));
        // Even columns are the gaps between the fields; they are shaded to set them apart from the
        // captions and values.
        if (c % 2 == 0) FG1->setCellBackColor(1, c, kGrey);
    }
    // A gap can come out negative (a left inside the column before it) or beyond
    // what a column holds: it shows as no gap, or as the widest column.
    auto width = [](double twips) {
        // Rounding comes before clamping, and an exact half goes to the even number: 2.5 becomes 2
        // and 3.5 becomes 4.
        const double whole = base::roundHalfEven(twips);
        return std::clamp(whole, 0.0, 1.0e6);
    };
    // Lefts are measured from one common edge, so a gap is a left minus the end of the column
    // before it. With l1 = 100, w1 = 900, l2 = 1200 and w2 = 2000 the first four columns are 100,
    // 900, 200 and 2000 wide. If l3 is 3000, its gap is 3000 - 2000 - 1200 = -200 and is shown as
    // 0.
    const double widths[] = {l1, w1, l2 - w1 - l1, w2, l3 - w2 - l2, w3, l4 - w3 - l3, w4};
    for (int c = 0; c < 8; ++c) FG1->setColWidth(c, width(widths[c]));
    fillingGrid_ = false;
    gridSource_ = headerPositions();
}

// Joins the texts of the eight boxes as typed, so a comparison with gridSource_ notices any edit,
// even one that leaves the number the same, such as 100 to 100.0.
QString frmreportsettings::headerPositions() const {
    QStringList v;
    for (const char* name : kHeaderPositionBoxes)
        v << static_cast<zvTextBox*>(control(QLatin1String(name)))->text();
    return v.join(QLatin1Char(' '));
}

// The reverse of fillSampleGrid(): each left is the sum of all columns before it. Columns of 100,
// 900, 200 and 2000 give txt1lft 100, txt1wd 900, txt2lft 1200 and txt2wd 2000. A gap that was
// clamped to 0 comes back as 0, so the lefts after it move accordingly.
void frmreportsettings::readSampleGrid() {
    std::int64_t w[8];
    // Each column is rounded before the sums are formed, so the lefts agree exactly with the whole
    // widths written beside them.
    for (int c = 0; c < 8; ++c) w[c] = std::int64_t(base::roundHalfEven(FG1->colWidth(c)));
    auto set = [this](const char* name, std::int64_t v) {
        static_cast<zvTextBox*>(control(QLatin1String(name)))->setText(QString::number(v));
    };
    set("txt1lft", w[0]);
    set("txt1wd", w[1]);
    set("txt2lft", w[0] + w[1] + w[2]);
    set("txt2wd", w[3]);
    set("txt3lft", w[0] + w[1] + w[2] + w[3] + w[4]);
    set("txt3wd", w[5]);
    set("txt4lft", w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + w[6]);
    set("txt4wd", w[7]);
    // The boxes have just been rewritten from the grid, so the two agree again and the record has
    // to follow.
    gridSource_ = headerPositions();
}

}  // namespace labreport
