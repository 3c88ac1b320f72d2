#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/db/Connection.h"

namespace testlib {

// One row of table dept: a department's reporting type, numbering switches,
// tax percent, report texts (RTF), web texts (plain), page set-up, column
// widths and digital-signature switch.
struct Department {
    QString code;
    QString name;
    QString Signatory;  // RTF
    QString eor;        // RTF
    double sno = 0;     // print order
    QString Dsno;       // "Y": day-wise serial lab numbers
    QString Dno;
    bool hasspecifysetting = false;
    double hasheaderh = 0;
    double hasfooterh = 0;
    QString hasheader;  // RTF
    QString hasfooter;  // RTF
    double hasleft = 0, hasright = 0, hasbottom = 0, hastop = 0;
    double haspageh = 0, haspagew = 0;
    double webheaderh = 0, webfooterH = 0;
    QString webhead, webfoot, webeor, websignatory;  // plain text
    bool isSepWidth = false;
    double Namewid = 0, Resultwid = 0, UnitWid = 0, NorRange = 0;
    bool notinuse = false;
    QString Dtyp = QStringLiteral("L");  // "L" tabular, "X" paragraph
    bool hasdigtsign = false;
    double Taxperc = 0;

    bool isParagraph() const { return Dtyp.trimmed().toUpper() == QLatin1String("X"); }
};

// The department of the code, or nothing when there is none.
std::optional<Department> ReadDepartment(const QString& code, db::Connection* conn = nullptr);

// The largest code, the one just below or just above a code ("" when none).
QString LastDepartmentCode(db::Connection* conn = nullptr);
QString DepartmentCodeBefore(const QString& code, db::Connection* conn = nullptr);
QString DepartmentCodeAfter(const QString& code, db::Connection* conn = nullptr);

// Tests and test heads of the department.
int DepartmentUsage(const QString& code, db::Connection* conn = nullptr);

// Delete as the department screens offer it: the masters' delete right, a
// department no test or test head names, and a Yes to the question. True when
// the department is gone; the user was told why otherwise.
bool DeleteDepartmentAsked(const QString& code, const QString& screen);

// The department's stored signature picture (QV_DigtSign).
struct DepartmentSignature {
    QByteArray picture;
    double heightInches = 0;
    double widthInches = 0;
    bool stretched = false;
};
std::optional<DepartmentSignature> ReadDepartmentSignature(const QString& code,
                                                           db::Connection* conn = nullptr);

}  // namespace testlib
