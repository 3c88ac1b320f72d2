/*
 * Fills two patient letters, one with square-bracket tags and one with double-angle tags. Each
 * public method turns the record's fields into printed texts with the small helpers for text,
 * dates and amounts, then passes the tag and value pairs to fill, which applies them in list order
 * to a copy of the template. Tags not in the chosen list stay in the letter, and the record itself
 * is not changed.
 */
#include "app/messaging/ClsQVPatient.h"

#include <QLocale>

#include "app/core/Formatting.h"

namespace messaging {

namespace {

QString text(const QString& value) {
    return value.trimmed();
}

QString date(const QDateTime& value) {
    // An unset QDateTime is invalid, and this test turns it into an empty text.
    if (!value.isValid()) return {};
    // The C locale keeps the month names English whatever the user's settings. The time is
    // dropped: 5 March 2024 14:30 becomes "05/Mar/2024".
    return QLocale::c().toString(value.date(), QStringLiteral("dd/MMM/yyyy"));
}

QString amount(double value) {
    // A double has no blank state, so an amount never set goes through the formatter as 0.
    return core::FormatAmount(base::Value(value), core::DecimalForm).trimmed();
}

QString fill(QString text, std::initializer_list<std::pair<const char*, QString>> tags) {
    // Each pass searches the result of the one before, so a patient name holding "[xpatno]" has
    // that tag filled by the next pair. The closing bracket is part of the tag, which keeps
    // "[xpanel]" from matching inside "[xpanelid]".
    for (const auto& [tag, value] : tags)
        text.replace(QLatin1String(tag), value, Qt::CaseInsensitive);
    return text;
}

}  // namespace

QString ClsQVPatient::replacestringvalue(const QString& strReplaceString) const {
    // The values are all computed before the first replacement, whether or not the template uses
    // their tags.
    return fill(strReplaceString, {
                                      {"[xpatname]", text(Patname)},
                                      {"[xpatno]", text(patno)},
                                      {"[xAddress]", text(addr1)},
                                      {"[XGaurdianName]", text(GName)},
                                      {"[xroomno]", text(Roomno)},
                                      {"[xcons]", text(Consultant)},
                                      {"[xpanel]", text(panel)},
                                      {"[xpanelid]", text(panelidno)},
                                      {"[xdoa]", date(admdatetime)},
                                      {"[xEmergencyletterno]", text(Emergencyletterno)},
                                      {"[xEmergencycode]", text(Emergencycode)},
                                      {"[xSymptoms]", text(Sumptomsdeatil)},
                                  });
}

QString ClsQVPatient::ForPanelRemarkLetterreplacestringvalue(
    const QString& strReplaceString) const {
    // Amounts and dates need their own helpers here; the other fields are only trimmed. The
    // address tag takes addr1 alone.
    return fill(strReplaceString, {
                                      {"<<patname>>", text(Patname)},
                                      {"<<patno>>", text(patno)},
                                      {"<<BillNo>>", text(billno)},
                                      {"<<approvalNo>>", text(approvalno)},
                                      {"<<approvalamt>>", amount(approvalamt)},
                                      {"<<panel>>", text(panel)},
                                      {"<<panelid>>", text(panelidno)},
                                      {"<<Billamt>>", amount(billamt)},
                                      {"<<balance>>", amount(balance)},
                                      {"<<CCNO>>", text(ccno)},
                                      {"<<RelationwithCardHolder>>", text(RelationwithcardHolder)},
                                      {"<<cardHolderName>>", text(CardHolderName)},
                                      {"<<Card_ID_No>>", text(card_Id_No)},
                                      {"<<Designation>>", text(designation)},
                                      {"<<Address>>", text(addr1)},
                                      {"<<Billdate>>", date(billdate)},
                                      {"<<AdmissionDate>>", date(admdatetime)},
                                      {"<<DischargeDate>>", date(disdatetime)},
                                  });
}

}  // namespace messaging
