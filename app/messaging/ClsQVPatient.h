#pragma once
#include <QDateTime>
#include <QString>

namespace messaging {

// One patient's record as the hospital administration product keeps it, and
// the two letters it fills: bracket tags ("[xpatname]") and the panel remark
// letter's double-angle tags ("<<patname>>"). Tags match in any letter case and
// are filled one after another. A date never set gives an empty text. Nothing
// in the system creates it yet, and no template for these letters is stored.
class ClsQVPatient {
public:
    QString patno, labno;
    bool Isprintable = false;
    QString cardno, pcode, Patname, PatAge, Patsex, patpre, GName, motherName;
    double balance = 0;
    QString approvalno;
    double approvalamt = 0;
    QString Source, billno, typ;
    QDateTime admdatetime, disdatetime;
    QString LastRoom;
    bool isdischarged = false;
    QString PanelName, panel, RTYPE, opdType, refbycode, refbyname, panelidno;
    double billamt = 0;
    QDateTime opddate;
    QString Roomno, Consultant, consultantcode, addr1, addr2, addr3, city, pin, agemon, ageday,
        phone1, phone2, mobile, religion, emailid;
    QDateTime dob;
    QString occupation, ssno, effective_panel;
    bool effectivePanelisDeductiononAmt = false;
    qint16 IsServiceCard = 0;
    double ServiceCharge = 0;
    QString Emergencyletterno, Emergencycode, Sumptomsdeatil, CardHolderName,
        RelationwithcardHolder, ccno, card_Id_No, designation;
    QDateTime billdate;
    QString State, patientclass, username, CollectedBy, CollectionAgncy, PatientWardName, Patfpre;

    QString replacestringvalue(const QString& strReplaceString) const;
    QString ForPanelRemarkLetterreplacestringvalue(const QString& strReplaceString) const;
};

}  // namespace messaging
