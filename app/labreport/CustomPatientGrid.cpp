/*
 * Prints the patient block of a lab report as a grid laid out by stored settings, where each
 * stored cell names a side and a field number. customheadernew() reads the cells, GridItems turns
 * each number into a caption and a value, and the pairs are gathered in four columns: left
 * caption, left value, right caption, right value. Only then are the lines drawn, because the
 * width of a left value depends on whether its line also has a right pair. The frame comes last,
 * when the number of lines is settled.
 */
#include "CustomPatientGrid.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "HeaderCells.h"
#include "LabReport.h"
#include "PatientBlocks.h"
#include "PatientGrid.h"
#include "PatientParticulars.h"
#include "ReportSettingValues.h"
#include "app/core/Conversions.h"

namespace labreport {

namespace {

// Gives the setting with its outer blanks, which some captions keep; the others go through
// Trimmed().
QString Stored(const char* key) {
    return ReportValue(QLatin1String(key));
}
QString Trimmed(const char* key) {
    return Stored(key).trimmed();
}

// The items of one report, each worked out once however many cells show it.
class GridItems {
public:
    // Keeps references to both arguments, so the report and the particulars must outlive this
    // object.
    GridItems(LabReport& lab, const PatientParticulars& p) : lab_(lab), p_(p) {}

    CustomGridItem item(int number) {
        // Empty items are remembered too, so a field without a value does not repeat its database
        // lookups when another cell names it.
        auto found = done_.constFind(number);
        if (found != done_.constEnd()) return *found;
        const CustomGridItem it = workOut(number);
        done_.insert(number, it);
        return it;
    }

private:
    QString booking(const char* column) const { return p_.bookingText(QLatin1String(column)); }
    QString patient(const char* column) const { return p_.patientText(QLatin1String(column)); }
    db::Connection& conn() const { return lab_.connection(); }

    // The case numbers are the field numbers of CustomHeaderFieldName(). A blank value makes
    // customheadernew() leave the pair out, whatever the caption is.
    CustomGridItem workOut(int number) const {
        switch (number) {
            case 2:
                return {Stored("lbasregno"), lab_.state.request.labno.trimmed()};
            case 3:
                return {Stored("pdateas"), PrintDateText(conn())};
            case 4:
                // With both parts empty the value is a single blank, which still counts as nothing
                // to show.
                return {Stored("lbasname"),
                        patient("pre").trimmed() + QLatin1Char(' ') + patient("name").trimmed()};
            case 5: {
                QString name = ReferrerName(p_, conn());
                const QString more = ReferrerAdditionalText(p_, conn());
                // The additional text goes on a line of its own inside the same cell.
                if (!more.isEmpty()) name += QStringLiteral("\r\n") + more;
                // Tested before ReferrerWithPrefix() is called, so a booking without a referrer
                // gives an empty item and takes no line.
                if (name.trimmed().isEmpty()) return {};
                return {Stored("lbasreffby"), ReferrerWithPrefix(name)};
            }
            case 6:
                return ageAndSex();
            case 7:
                return {Trimmed("lbasPanel"), BookingPanelName(p_, conn())};
            case 8: {
                // The numbers there are, joined; never a dangling separator.
                QStringList numbers;
                for (const char* column : {"phone1", "mobile"})
                    if (!patient(column).trimmed().isEmpty()) numbers << patient(column).trimmed();
                return {QStringLiteral("Contact No"), numbers.join(QStringLiteral(" , "))};
            }
            case 9:
                return {QStringLiteral("Image No."), booking("imageno").trimmed()};
            case 10:
                // Here the caption comes from the booking row as well, not from the settings.
                return {booking("RepoTimeCap"), booking("RepoTiMeVal")};
            case 11:
                return {lab_.state.sampleByCaption, booking("samcon").trimmed()};
            case 12:
                return {booking("MRDTYPE").trimmed(), booking("MRDNO").trimmed()};
            case 13:
                return {Trimmed("lbasrctno"), booking("RCTNO").trimmed()};
            case 14:
                return {Stored("lbasfname"), patient("GName").trimmed()};
            case 15:
                return {Stored("lbaspatno"), booking("patno").trimmed()};
            case 16:
                return {QStringLiteral("Status"), booking("CASHVAL").trimmed()};
            case 17:
                // The booking's Performby value is the key for the lookup; the printed name comes
                // from consmast.
                return {QStringLiteral("Perf. By"),
                        MasterColumn(QStringLiteral("consmast"), QStringLiteral("name"),
                                     booking("Performby"), conn())
                            .trimmed()};
            case 18:
                return {QStringLiteral("Room No."), booking("Roomno")};
            case 20: {
                // The catalogue has no caption of its own for the address.
                QString caption = Stored("lbasaddres");
                if (caption.trimmed().isEmpty()) caption = QStringLiteral("Address");
                // Two blanks part the address lines. When both are empty these blanks are all that
                // is left, and the pair is dropped.
                return {caption, patient("addr1").trimmed() + QStringLiteral("  ") +
                                     patient("addr2").trimmed()};
            }
            case 21:
                return {Stored("lbasPatno"), patient("code").trimmed()};
            case 22:
                return {Trimmed("typsampas"),
                        MasterColumn(QStringLiteral("LAB_Sample_type"), QStringLiteral("name"),
                                     booking("sampletype"), conn())};
            case 23:
                return {Trimmed("bloodsoras"),
                        MasterColumn(QStringLiteral("LAB_Blood_Source"), QStringLiteral("name"),
                                     booking("Bloodsource"), conn())};
            case 30:
                // The centre the booking came from (samcon is who took the sample).
                return {QStringLiteral("Collect.Center"), booking("collcent").trimmed()};
            case 31:
                return {QStringLiteral("DateOfBirth"),
                        ReportDateText(p_.patient.value(QStringLiteral("DOB")))};
            case 32:
                return {Stored("lbasnation"), patient("nation").trimmed()};
            case 33:
                return {Stored("lbassamtme"), booking("sampledate")};
            case 34:
                return {Stored("lbASpfl"), BookedProfileNames(lab_.state.request.labno, conn())};
            case 35:
                // The count is turned into digits, so this item has a value even when it is 0 and
                // is not dropped as blank.
                return {Stored("lbastotal"),
                        QString::number(BookedCodeCount(lab_.state.request.labno, conn()))};
            case 36:
                return {Stored("lbasdate"),
                        ReportDateText(p_.booking.value(QStringLiteral("TDATE")))};
            case 37:
                return {QStringLiteral("Investigation"), booking("investigation")};
            default:
                // 1, 19, 24 to 29 and numbers outside the list print nothing.
                return {};
        }
    }

    // With age "30" and sex "M" the value is "30 / M" under the joined caption. Without an age
    // both the caption and the value leave out the separator and show the sex alone.
    CustomGridItem ageAndSex() const {
        const QString age = PatientAgeText(p_);
        const QString sex = patient("sex").trimmed();
        if (age.trimmed().isEmpty()) return {Trimmed("lbassex"), age + sex};
        return {Trimmed("lbasage") + QStringLiteral(" / ") + Trimmed("lbassex"),
                age + QStringLiteral(" / ") + sex};
    }

    LabReport& lab_;
    const PatientParticulars& p_;
    QHash<int, CustomGridItem> done_;
};

// The one look shared by all captions and values of the grid, filled from the settings in
// customheadernew().
struct CellStyle {
    double colour = 0;
    QString font;
    double size = 0;
    bool bold = false;
};

// A cell ends at the printable width, as in the other blocks: the factory fourth
// column (7200 + 4000) and a widened value (1700 + 9200) would run past it.
void Draw(LabReport& lab, const CustomHeaderCells& cells, const clsHeaderCap& cell, int left,
          int width) {
    // A body width of 0 or less sets no limit. With a body of 10000, a cell at 7200 that is 4000
    // wide is cut to 2800; a cell starting beyond the body gets width 0, not a negative one.
    const int body = int(std::nearbyint(lab.state.bodyWidth));
    if (body > 0 && left + width > body) width = std::max(0, body - left);
    DrawTextBoxinHeaderPartNew(lab.labReport(), cells, cell.capval, cell.capcolor, cell.capfontname,
                               cell.capfontsize, cell.capfontbold, left, 0, width);
}

}  // namespace

// Works out a single item with a store of its own, so nothing is remembered between calls. For
// many cells of one report a shared GridItems, as in customheadernew(), saves the repeated
// lookups.
CustomGridItem CustomGridItemOf(LabReport& lab, const PatientParticulars& p, int number) {
    return GridItems(lab, p).item(number);
}

void customheadernew(LabReport& lab) {
    CellStyle style;
    style.bold = ReportSwitch(QStringLiteral("lbrqblhdr"), SwitchTest::ReadsTrue);
    // Read once and kept in a local that lives until the end of the function, as items refers to
    // it.
    const PatientParticulars p = ReadPatientParticulars(lab.state.request.labno, lab.connection());
    report::Report& r = lab.labReport();
    // Empty: the grid's lines start after it.
    r.pageHeader().addSection().setHeight(0);
    style.font = Stored("lbfnthd");
    style.size = core::ToDbl(base::Value(Stored("lbszehd")));
    style.colour = core::ToDbl(base::Value(Stored("lbclhd")));

    CustomHeaderCells cells;
    GridItems items(lab, p);
    // The sort order decides the layout: pairs are appended to their side as they are read, and
    // rowsno is not used as a line number afterwards.
    db::Recordset rs = lab.connection().query(QStringLiteral(
        "SELECT ROWSNO,COLSNO,VALUETOPRINT FROM LABCustomReportSetting order by rowsno,colsno "));
    for (; !rs.eof(); rs.moveNext()) {
        // Column 0 fills columns 0 and 1 of the collection, any other number fills 2 and 3.
        const short side = core::ToDbl(rs.value(1)) == 0 ? 0 : 2;
        const CustomGridItem it = items.item(int(core::ToDbl(rs.value(2))));
        // An item with nothing to show leaves no gap: the side's next pair moves up.
        if (it.value.trimmed().isEmpty()) continue;
        // Caption and value are added together, because the drawing loop uses the same index for
        // both columns of a side.
        addtoCollection(cells, side, it.caption, style.colour, style.font, style.size, style.bold,
                        0, 0, 0);
        addtoCollection(cells, short(side + 1), it.value, style.colour, style.font, style.size,
                        style.bold, 0, 0, 0);
    }

    const auto& col = lab.state.captionColumns;  // left and width of columns 1 to 4
    // The caption columns alone give the number of pairs on each side.
    const size_t left = cells.columns[0].size(), right = cells.columns[2].size();
    // The first line goes one past the sections present now, the empty one included. Draw() passes
    // cells on, so this has to be set before the first cell is drawn.
    cells.rowSection = r.pageHeader().count() + 1;
    // The sides can differ in length: five left pairs and three right ones give five lines, the
    // last two with a left pair only.
    for (size_t k = 0; k < std::max(left, right); ++k) {
        if (k < left) {
            Draw(lab, cells, cells.columns[0][k], col[0], col[1]);
            // A line without a right pair lends its value the whole rest of the line.
            Draw(lab, cells, cells.columns[1][k], col[2],
                 k < right ? col[3] : col[3] + col[5] + col[7]);
        }
        if (k < right) {
            Draw(lab, cells, cells.columns[2][k], col[4], col[5]);
            Draw(lab, cells, cells.columns[3][k], col[6], col[7]);
        }
        // Moves on once a line, after both sides, so that the two pairs of a line share one
        // section number.
        ++cells.rowSection;
    }
    // The frame runs over the empty fifth section and every line; the sections are
    // not dropped when blank.
    PatientBlockBorder(lab, r.pageHeader().section(r.pageHeader().count()));
}

}  // namespace labreport
