#pragma once
#include <QString>

namespace messaging {

// Fills a message template about one ward or counter event from the values the
// caller sets. Tags ("<<PatientName>>") match in any letter case and are filled
// one after another, so a value holding a later tag is filled in turn. A date
// property that holds no date gives an empty text. Nothing in the system creates
// it yet; the template editor offers the same tags.
class ClsInstantMessage {
public:
    QString patno, pcode, Patname, admissiondate, dischargedate, ConsinchCode, ConsinchName,
        PatientMobileNo, panel, Roomno, FloorName, Extension, amount, username, rectno, creditnote,
        Refundno, remark, oldname, newname, opdno, ipdno, concessionamt, Rectamt, refundamt,
        rectdate, refunddate, bdate, linkno, roomtrasferdate, oldroomno, newroomno, oldclass,
        Newclass, PaidAmt, balance;

    QString ReplaceMessageString(const QString& strReplaceString) const;
    QString ForIPDRegistation(const QString& strReplaceString) const;
    QString ForDischargePatient(const QString& strReplaceString) const;
    QString ForRefundExternalTest(const QString& strReplaceString) const;
    QString ForRoomTransfer(const QString& strReplaceString) const;
    QString ForChangePatientName(const QString& strReplaceString) const;
    QString ForIPDConcession(const QString& strReplaceString) const;
    QString ForCancelAdmission(const QString& strReplaceString) const;
    QString ForTransferService(const QString& strReplaceString) const;
    QString ForOPDConcession(const QString& strReplaceString) const;
    QString ForOPDRefundNo(const QString& strReplaceString) const;
    QString ForIPDRefundNo(const QString& strReplaceString) const;
    QString ForReceiptCancel(const QString& strReplaceString) const;
    QString ForDischargeWithoutRegisattion(const QString& strReplaceString) const;
    QString ForDischargeOrderIssue(const QString& strReplaceString) const;
    QString ForCancelRefundExternalTest(const QString& strReplaceString) const;
    QString ForCreditLimitCross(const QString& strReplaceString) const;
    QString ForAdvanceRegistation(const QString& strReplaceString) const;

    // How a tag is filled from its property.
    enum class Form { Text, Date, DateTime, Amount, Number, Phrase, AsSet };
    struct Tag {
        const char* tag;
        QString ClsInstantMessage::*property;
        Form form;
        const char* leadIn = "";
        bool blankVanishes = false;  // a blank property removes the tag
    };

private:
    QString fill(QString text, std::initializer_list<Tag> tags) const;
};

}  // namespace messaging
