/*
 * Fills the caption values of a Word document for one lab number from its booking and patient
 * records. Both records are read together first, and each is checked before the first value is
 * assigned, so a failed lookup leaves the caller's structure untouched. The values then come from
 * three places: booking columns, patient columns, and helpers that work out age, referrer, panel
 * and performer over the same connection.
 */
#include "WordPatientDetails.h"

#include "PatientParticulars.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/ui/Prompter.h"

namespace labreport {

bool FillWordEditorPatientDetails(const QString& labno, printing::WordPatientDetails& d) {
    db::Connection& conn = core::SharedConnection();
    const PatientParticulars p = ReadBookingAndPatient(labno, conn);
    if (p.booking.isEmpty()) {
        ui::msgBox(QStringLiteral("Sorry no record found for ") + labno);
        return false;
    }
    if (p.patient.isEmpty()) {
        ui::msgBox(QStringLiteral("Cannot Replace Patient Details."));
        return false;
    }
    // The two short readers trim what they return; the report time, sample date and room number
    // below bypass them and are not trimmed here.
    auto booking = [&p](const char* column) {
        return p.bookingText(QString::fromLatin1(column)).trimmed();
    };
    auto patient = [&p](const char* column) {
        return p.patientText(QString::fromLatin1(column)).trimmed();
    };
    const QString age = PatientAgeText(p);
    d.XCAPLABDATE = ReportDateText(p.booking.value(QStringLiteral("TDATE"), base::Value::null()));
    d.XCAPLABNO = labno;
    d.XCAPNAME = patient("pre") + QLatin1Char(' ') + patient("name");
    d.XCAPAGE = age;
    d.XCAPSEX = patient("sex");
    // The separator appears only after a filled age: "45 Years" and "M" give "45 Years / M", while
    // a blank age leaves just the sex.
    d.XCAPAGESEX = (age.trimmed().isEmpty() ? age : age + QStringLiteral(" / ")) + d.XCAPSEX;
    d.XCAPPATNO = booking("patno");
    d.XCAPREFERBY = ReferrerName(p, conn);
    d.XCAPREFERBY2 = booking("consname1");
    d.XCAPREFERBY3 = booking("consname2");
    d.XCAPGNAME = patient("gname");
    d.XCAPTELNO = patient("phone1");
    d.XCAPMRDNO = booking("mrdno");
    d.XCAPMRDTYPE = booking("mrdtype");
    d.XCAPPATIENTCODE = patient("code");
    d.XCAPRECTNO = booking("rctno");
    d.XCAPPANEL = BookingPanelName(p, conn);
    d.XCAPCASHCREDIT = booking("cashval");
    d.XCAPIMAGENO = booking("imageno");
    d.XCAPPERFORMBY = MasterColumn(QStringLiteral("consmast"), QStringLiteral("name"),
                                   p.bookingText(QStringLiteral("performby")), conn)
                          .trimmed();
    d.XCAPREPORTTIME = p.bookingText(QStringLiteral("RepoTiMeVal"));
    d.XCAPSAMPLEDATE = p.bookingText(QStringLiteral("sampledate"));
    d.XCAPROOMNO = p.bookingText(QStringLiteral("Roomno"));
    return true;
}

}  // namespace labreport
