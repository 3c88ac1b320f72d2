#pragma once
#include <QHash>
#include <QString>

#include "platform/base/Value.h"
#include "platform/db/Connection.h"

// The booking and patient of a lab report as its patient blocks print them: the
// rows read once per report, and the items that more than one block prints.
namespace labreport {

struct PatientParticulars {
    QString labno;
    // Every column of the LABM and PATIENT rows by upper-cased name.
    QHash<QString, base::Value> booking, patient;
    // The booking's open balance on the patient account: bills less payments.
    double balance = 0;
    // The patient is registered in the hospital product (the booking's patno is
    // not blank): its row and its consultants are read on the hospital link.
    bool hospitalPatient = false;

    // Texts as stored (Null gives ""), numbers (0 for Null or not a number).
    QString bookingText(const QString& column) const;
    QString patientText(const QString& column) const;
    double patientNumber(const QString& column) const;
};

// Reads the booking of the lab number, its patient and its balance, every value
// bound. A report must never print without its patient, so this raises an error
// the user is shown when the booking is not there, when the patient's row is
// not found, or when it lives on the hospital link and that is not connected.
PatientParticulars ReadPatientParticulars(const QString& labno, db::Connection& conn);

// The booking and its patient, refusing nothing: a booking that is not there
// leaves both empty, a patient that is not there leaves the patient empty. A
// hospital patient is read on the hospital link, or on the shared connection
// while the link is closed (hospitalPatient then false).
PatientParticulars ReadBookingAndPatient(const QString& labno, db::Connection& conn);

// The lab number, trimmed; when LBSHOWBAL is on and the booking owes money, the
// number as held with the balance in brackets, a whole number: "LB0000123(450)".
// One form for every block.
QString LabNumberWithBalance(const QString& labno, const PatientParticulars& p);
// The print date: the database server's present date, "dd/mm/yyyy", with the time
// ("hh:mm", 24 hours) when systun isRepTime is on. One form for every block.
QString PrintDateText(db::Connection& conn);
// A stored date as "dd/MMM/yyyy" (English months); "" when there is no date, so
// that the item is left out instead of printing the zero date.
QString ReportDateText(const base::Value& value);
// "35Yrs", "2Mn" and "5Dy" joined by single blanks, a part empty where its
// number is not above 0: 35 years alone give "35Yrs" and two blanks.
QString PatientAgeText(const PatientParticulars& p);
// The referring consultant's name, trimmed: looked up by the booking's refcon (on the
// hospital link, with the consultant's own prefix, for a hospital patient), else the
// booking's typed name; a code no consultant has prints as the code.
QString ReferrerName(const PatientParticulars& p, db::Connection& conn);
// The consultant's additional text (CONSMAST addText, always of this database) as
// stored, printed on a second line under the name; "" when blank.
QString ReferrerAdditionalText(const PatientParticulars& p, db::Connection& conn);
// The doctor prefix (systun lbpreRefby, trimmed), a blank and the name; a name that
// already starts with the prefix gets it only once.
QString ReferrerWithPrefix(const QString& name);
// The name of the booking's panel (not the patient's present one); "" for a free
// booking; the code when no panel has it.
QString BookingPanelName(const PatientParticulars& p, db::Connection& conn);
// The names of the profiles booked on the lab number, by code, joined with ",".
QString BookedProfileNames(const QString& labno, db::Connection& conn);
// "Total No Of Tests": the number of codes booked on the lab number (a profile
// counts as one), whatever the block printing it.
int BookedCodeCount(const QString& labno, db::Connection& conn);
// One column of a master's row by its code, bound; the code itself when no row has
// it, "" for a blank code.
QString MasterColumn(const QString& table, const QString& column, const QString& code,
                     db::Connection& conn);

}  // namespace labreport
