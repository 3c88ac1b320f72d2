/*
 * Fills message templates by swapping tags for values read from the object through pointers to
 * members. One table pairs the tags with a property and a form. ReplaceMessageString walks the
 * whole table, while the event methods hand fill a short list built from it by the as helpers, at
 * times with another form or property. valueOf turns the raw property into the printed text. Each
 * replacement works on the result of the one before, so list order matters, and tags outside the
 * list stay in the text. Set the properties before the call; filling changes none of them.
 */
#include "app/messaging/ClsInstantMessage.h"

#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "platform/base/NumberText.h"

namespace messaging {

namespace {

using C = ClsInstantMessage;
using F = ClsInstantMessage::Form;

// The text comes in by value because QString::replace edits in place; the caller's template stays
// as it was.
QString replaceAnyCase(QString text, const QString& tag, const QString& value) {
    return text.replace(tag, value, Qt::CaseInsensitive);
}

QString dateText(const QString& value, const char* pattern) {
    // The value is trimmed before the date test, so spaces around a date do not matter and a text
    // of spaces alone counts as empty.
    const base::Value v(value.trimmed());
    // A text that is no date gives nothing, not the zero date.
    if (value.trimmed().isEmpty() || !v.isDateLike()) return {};
    return core::ToDate(v).format(QLatin1String(pattern));
}

// Turns one raw property into its printed text. Text trims and AsSet keeps outer spaces, so " 12 "
// gives "12" or " 12 ". leadIn is read for Phrase alone: "Floor is " with "2 " gives "Floor is 2".
// A blank property is not treated specially here, so a Phrase would return its bare lead-in;
// callers that want nothing must test for blank first.
QString valueOf(const QString& property, F form, const char* leadIn) {
    switch (form) {
        case F::Text:
            return property.trimmed();
        case F::AsSet:
            return property;
        case F::Date:
            return dateText(property, "dd/MMM/yyyy");
        case F::DateTime:
            return dateText(property, "dd/MMM/yyyy hh:mm");
        case F::Amount:
            return core::FormatAmount(base::Value(core::ToDbl(base::Value(property.trimmed()))),
                                      core::DecimalForm);
        case F::Number:
            return base::numberText(core::ToDbl(base::Value(property.trimmed())));
        case F::Phrase:
            return QLatin1String(leadIn) + property.trimmed();
    }
    return {};
}

// Every tag of the class, in the order ReplaceMessageString fills them.
const C::Tag kAll[] = {
    {"<<PatientName>>", &C::Patname, F::Text},
    {"<<Patno>>", &C::patno, F::Text},
    {"<<AdmissionDate>>", &C::admissiondate, F::DateTime},
    {"<<PatientMobileNoString>>", &C::PatientMobileNo, F::Phrase, "Patient Mobile No is ", true},
    {"<<Consultant Incharge>>", &C::ConsinchCode, F::Text},
    {"<<Consultant Incharge Name>>", &C::ConsinchName, F::Text},
    {"<<PanelString>>", &C::panel, F::Phrase, " With Panel ", true},
    {"<<RoomNo>>", &C::Roomno, F::Text},
    {"<<FloorString>>", &C::FloorName, F::Phrase, "Floor is ", true},
    {"<<ExtensionString>>", &C::Extension, F::Phrase, "Floor Extension No is ", true},
    {"<<Amount>>", &C::amount, F::Amount},
    {"<<AdmissionAmount>>", &C::amount, F::Text},
    {"<<BalanceAmount>>", &C::balance, F::Amount},
    {"<<CancelRedundNo>>", &C::linkno, F::Text},
    {"<<Concession Amount>>", &C::concessionamt, F::Text},
    {"<<Credit Note No>>", &C::creditnote, F::Text},
    {"<<DischargeDate>>", &C::dischargedate, F::Date},
    {"<<DischargeOrderIssueDate>>", &C::bdate, F::Date},
    {"<<DischargeTime>>", &C::dischargedate, F::DateTime},
    {"<<IPDNo>>", &C::ipdno, F::Text},
    {"<<NewClass>>", &C::Newclass, F::Text},
    {"<<NewName>>", &C::newname, F::Text},
    {"<<NewRoomNo>>", &C::newroomno, F::Text},
    {"<<OldName>>", &C::oldname, F::Text},
    {"<<OPDNo>>", &C::opdno, F::Text},
    {"<<PaidAmount>>", &C::PaidAmt, F::Amount},
    {"<<PatientCode>>", &C::pcode, F::Text},
    {"<<PreviosClass>>", &C::oldclass, F::Text},
    {"<<PreviousRoomNo>>", &C::oldroomno, F::Text},
    {"<<Receipt Amount>>", &C::Rectamt, F::Number},
    {"<<Receipt No>>", &C::rectno, F::Text},
    {"<<ReceiptDate>>", &C::rectdate, F::Date},
    {"<<Refund Amount>>", &C::refundamt, F::Number},
    {"<<Refund No>>", &C::Refundno, F::Text},
    {"<<RefundDate>>", &C::refunddate, F::Date},
    {"<<Registation No>>", &C::opdno, F::Text},
    {"<<Remark>>", &C::remark, F::Text},
    {"<<RoomtrasferTime>>", &C::roomtrasferdate, F::DateTime},
    {"<<User>>", &C::username, F::AsSet},
};

// The tag of the table, as ReplaceMessageString fills it.
C::Tag as(const char* tag) {
    // The search compares letter case exactly, although the later replacement does not. The copy
    // it returns has blankVanishes cleared even where the table sets it, so a caller that wants a
    // blank phrase removed must set the flag again. A tag the table lacks is filled from remark as
    // trimmed text.
    for (const C::Tag& t : kAll)
        if (qstrcmp(t.tag, tag) == 0) return {t.tag, t.property, t.form, t.leadIn, false};
    return {tag, &C::remark, F::Text};
}
// Keeps the table's property but prints it in another form, for events that show the same value
// differently.
C::Tag as(const char* tag, F form) {
    C::Tag t = as(tag);
    t.form = form;
    return t;
}
// Replaces both property and form, so only the tag text is left from the table entry.
C::Tag as(const char* tag, QString C::*property, F form) {
    C::Tag t = as(tag);
    t.property = property;
    t.form = form;
    return t;
}
// The table prints the user name as set; the events that use this entry print it trimmed.
const C::Tag kUser{"<<User>>", &C::username, F::Text};

}  // namespace

QString ClsInstantMessage::fill(QString text, std::initializer_list<Tag> tags) const {
    for (const Tag& t : tags) {
        const QString& property = this->*t.property;
        // The blank test applies only where the entry asks for it. Otherwise a blank property
        // still goes through valueOf and the outcome depends on its form.
        const QString value = t.blankVanishes && property.trimmed().isEmpty()
                                  ? QString()
                                  : valueOf(property, t.form, t.leadIn);
        // The tag is matched with its brackets, so "<<Amount>>" does not hit "<<BalanceAmount>>"
        // and "<<Consultant Incharge>>" does not hit "<<Consultant Incharge Name>>". A tag missing
        // from the template changes nothing.
        text = replaceAnyCase(text, QLatin1String(t.tag), value);
    }
    return text;
}

QString ClsInstantMessage::ReplaceMessageString(const QString& s) const {
    QString text = s;
    // Table order decides which inserted tags are filled in turn: a remark holding "<<User>>" gets
    // the user name, because that entry comes later, but a remark holding "<<PatientName>>" keeps
    // the tag.
    for (const Tag& t : kAll) {
        const QString& property = this->*t.property;
        text = replaceAnyCase(
            text, QLatin1String(t.tag),
            property.trimmed().isEmpty() ? QString() : valueOf(property, t.form, t.leadIn));
    }
    return text;
}

QString ClsInstantMessage::ForIPDRegistation(const QString& s) const {
    // Restores the flag that as clears. Without it a blank panel would leave " With Panel " in the
    // message with nothing after it.
    auto phrase = [](const char* tag) {
        C::Tag t = as(tag);
        t.blankVanishes = true;
        return t;
    };
    return fill(s, {as("<<PatientName>>"), as("<<Patno>>"), as("<<AdmissionDate>>"),
                    phrase("<<PatientMobileNoString>>"), as("<<Consultant Incharge>>"),
                    as("<<Consultant Incharge Name>>"), phrase("<<PanelString>>"), as("<<RoomNo>>"),
                    phrase("<<FloorString>>"), phrase("<<ExtensionString>>")});
}

QString ClsInstantMessage::ForDischargePatient(const QString& s) const {
    // The first four values keep their outer spaces here; the date and the amounts use the table's
    // forms.
    return fill(s, {as("<<PatientName>>", F::AsSet), as("<<Patno>>", F::AsSet),
                    as("<<RoomNo>>", F::AsSet), as("<<User>>", F::AsSet), as("<<DischargeTime>>"),
                    as("<<Amount>>"), as("<<PaidAmount>>"), as("<<BalanceAmount>>")});
}

QString ClsInstantMessage::ForRefundExternalTest(const QString& s) const {
    // Amount is printed as a plain number here, where the table would format it as an amount.
    return fill(s, {as("<<Receipt No>>"), as("<<Patno>>"), as("<<Credit Note No>>"),
                    as("<<Amount>>", F::Number), as("<<Refund No>>"), as("<<Remark>>"), kUser});
}

QString ClsInstantMessage::ForRoomTransfer(const QString& s) const {
    return fill(
        s, {as("<<PatientName>>"), as("<<Patno>>"), as("<<NewRoomNo>>"), as("<<PreviousRoomNo>>"),
            as("<<PreviosClass>>"), as("<<NewClass>>"), as("<<RoomtrasferTime>>"), kUser});
}

QString ClsInstantMessage::ForChangePatientName(const QString& s) const {
    return fill(s, {as("<<NewName>>"), as("<<OldName>>"), as("<<Remark>>"), kUser});
}

QString ClsInstantMessage::ForIPDConcession(const QString& s) const {
    // The table prints the concession as trimmed text; here it is converted to a number first.
    return fill(s, {as("<<IPDNo>>"), as("<<Concession Amount>>", F::Number), kUser});
}

QString ClsInstantMessage::ForCancelAdmission(const QString& s) const {
    return fill(s, {as("<<IPDNo>>"), as("<<Remark>>"), kUser});
}

QString ClsInstantMessage::ForTransferService(const QString& s) const {
    return fill(s, {as("<<IPDNo>>"), as("<<OPDNo>>"), as("<<Remark>>"), kUser});
}

QString ClsInstantMessage::ForOPDConcession(const QString& s) const {
    return fill(s, {as("<<OPDNo>>"), as("<<Concession Amount>>", F::Number), kUser});
}

QString ClsInstantMessage::ForOPDRefundNo(const QString& s) const {
    return fill(s, {as("<<Receipt No>>"), as("<<Registation No>>", &C::opdno, F::Text),
                    as("<<PatientName>>"), as("<<Amount>>", F::Number), as("<<Remark>>"), kUser});
}

QString ClsInstantMessage::ForIPDRefundNo(const QString& s) const {
    // The registration tag takes ipdno here, while the table and ForOPDRefundNo take opdno.
    return fill(s, {as("<<Receipt No>>"), as("<<Registation No>>", &C::ipdno, F::Text),
                    as("<<PatientName>>"), as("<<Amount>>", F::Number), as("<<Remark>>"), kUser});
}

QString ClsInstantMessage::ForReceiptCancel(const QString& s) const {
    // The two dates are filled last, so a remark holding "<<ReceiptDate>>" has that tag filled as
    // well.
    return fill(s, {as("<<Receipt No>>"), as("<<PatientName>>"), as("<<Refund No>>"),
                    as("<<Receipt Amount>>"), as("<<Refund Amount>>"), as("<<Remark>>"), kUser,
                    as("<<RefundDate>>"), as("<<ReceiptDate>>")});
}

QString ClsInstantMessage::ForDischargeWithoutRegisattion(const QString& s) const {
    return fill(s, {as("<<PatientName>>"), as("<<Patno>>"), as("<<DischargeDate>>"), kUser});
}

QString ClsInstantMessage::ForDischargeOrderIssue(const QString& s) const {
    return fill(s, {as("<<Patno>>"), as("<<DischargeOrderIssueDate>>")});
}

QString ClsInstantMessage::ForCancelRefundExternalTest(const QString& s) const {
    // The first entry is written out in full because it reads patno, whereas the table's
    // "<<IPDNo>>" reads ipdno. As replacement ignores case, either spelling in the template
    // receives patno here.
    return fill(s, {{"<<IPDNO>>", &C::patno, F::Text},
                    as("<<CancelRedundNo>>"),
                    as("<<Credit Note No>>"),
                    as("<<Amount>>", F::Number),
                    as("<<Refund No>>"),
                    as("<<Remark>>"),
                    kUser});
}

QString ClsInstantMessage::ForCreditLimitCross(const QString& s) const {
    return fill(s, {as("<<Patno>>"), as("<<PatientName>>")});
}

QString ClsInstantMessage::ForAdvanceRegistation(const QString& s) const {
    // The admission date loses its time of day here. AdmissionAmount and Amount share one
    // property, but AdmissionAmount prints it as trimmed text, without amount formatting.
    return fill(s, {as("<<PatientName>>"), as("<<PatientCode>>"), as("<<AdmissionDate>>", F::Date),
                    as("<<AdmissionAmount>>")});
}

}  // namespace messaging
