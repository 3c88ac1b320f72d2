#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "platform/base/DateTime.h"

// The records of a booking that the booking screen and the save share.
namespace booking {

// The patient details of the booking on screen. The booking screen starts an
// empty one for each new or loaded booking; the patient import fills it, the
// patient details dialog edits it, the save reads its address, guardian and phone.
struct clsLabPatient {
    QString code;
    QString sex;
    QString prefix;
    QString Name;
    QString NameRegion;
    QString Address1;
    QString Address2;
    QString Address3;
    QString GName;
    QString phone1;
    QString mobile;
    double ageyr = 0;
    double agemon = 0;
    double ageday = 0;
    QString nationality;
    QString email;
    base::DateTime dateofbirth;
    // True once the record holds a stored patient's details (the import filled
    // it) or the dialog was confirmed: only then does the save write the address,
    // guardian and phone, so that an empty record never blanks a stored patient.
    bool detailsKnown = false;
};

// One booked test as the save engine writes it: a member test of a booked item,
// carrying the item's code, department, group, rate, discounts and tax.
struct clstestbook {
    QString scode;  // the test
    double rate = 0;
    QString STCODE;  // the code as booked
    QString DEPCODE;
    QString GCODE;
    int booksno = 0;  // order within the booking
    double CONSA = 0;
    double consp = 0;
    double ttax = 0;
    double ttaxamt = 0;
};

// One row of the test grid fg1, its cells as they stand.
struct BookingGridRow {
    QString testId;    // column 0 "Test ID": the code as booked
    QString testName;  // column 1 "Test Name"
    QString rate;      // column 2 "Rate"
    QString dept;      // column 3 "Dept"
    QString discPerc;  // column 4 "Disc %"
    QString discAmt;   // column 5 "Discount Amount"
    QString taxPerc;   // column 6 "Tax(%)"
    QString taxAmt;    // column 7 "Tax Amt"
};

// What the booking screen frmAcceptTest holds when it saves: its state and the
// header controls by their names, texts as they stand in the controls (numbers
// too: the save reads them as the screen shows them). The screen fills it before
// SaveBtn and reads back what the save changed: the numbers it drew (txtlabno,
// trectno, TxtPatientID, oldPatCounter), tpanel and pmode of a free booking,
// frmstatus and entrySaved.
struct BookingEntry {
    // Screen state.
    QString frmstatus = QStringLiteral("M");  // "A" adding, "M" showing or editing
    QString dcodeforSelection;                // the department the screen is kept to
    bool entrySaved = false;                  // set only by a committed save
    bool bookingLoaded = false;               // the booking was loaded from the database
    bool postAccounts = true;                 // post the bill and payment vouchers
    QString oldPatCounter;                    // PAT before this screen last drew from it
    QString drawnPatCode;                     // the code Add drew from PAT
    clsLabPatient patientDetails;

    // Advance information, named after the LABM columns they fill.
    QString diagnosis, treatdoc, mscheme, mplan, moptionn, mmainmember, mmemberno, mauthorisation,
        depno;

    // Patient.
    QString txtlabno;
    // The lab number the screen showed as proposed from its series, and that series.
    // A new booking saved with txtlabno left blank takes the series' next free
    // number, drawn under the save lock (so another desk's booking that took the
    // proposed one meanwhile changes nothing but the number); a number the clerk
    // typed is his own and is asked for again when it is in use.
    QString proposedLabNo;
    bool proposedDepartmentWise = false, proposedDayWise = false;
    QString TxtPatientID;
    QString precombo;
    QString Text3;  // name
    QString txtregion;
    QString SEXCOMBO;                // "MALE" or "FEMALE"
    QString txtage, txtmon, txtday;  // age in years, months, days
    base::DateTime zvdob;            // date of birth (written with syspatdob on)
    bool zvdobKnown = true;          // false: no date of birth is known, none is written
    QString txtmobileno;
    QString txtemail;
    QString txtNationality;

    // Booking header.
    base::DateTime zvDate1;  // booking date
    bool zvhoursVisible = true;
    QString zvhours, zvminutes;
    QString Text4;  // referring consultant code
    QString lreff;  // referring consultant name
    QString Text5;  // sample collected by
    QString tpanel;
    QString txtpanelid;
    QString Label25;  // MRD kind
    QString Text6;    // MRD number
    QString TREGNO;
    bool combcollcentreVisible = false;
    QString combcollcentre;
    QString txtinvetdet;  // clinical details

    // Payment.
    QString pmode = QStringLiteral("CASH");  // CASH, CREDIT or FREE
    QString cmbpaymode = QStringLiteral("CASH");
    QString TCHQNO, TBANK, TDATE;
    QString trectno;
    QString Testamt, amttot, balamt;  // captions
    QString tamtPAID;
    // The payments taken after the booking, as the screen counted them in its
    // balance; when given, the save of a stored booking stops if another desk took
    // a payment meanwhile, and gives the new figure back here.
    std::optional<double> laterPayments;
    QString tconcp, tconcamt, tconcauth, tconcdescr;
    QString texamt;

    std::vector<BookingGridRow> fg1;  // booked rows, from grid row 1
};

}  // namespace booking
