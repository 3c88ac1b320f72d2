#pragma once
// The tables of the accounting side that the program expects in the connected
// database and does not declare: the ledgers (client) with their locks, the items
// and the bill lines. Fixtures on the lab database of the test.
#include <QStringList>

#include "support/LabDatabase.h"

namespace testsupport {

inline void CreateAccountingTables(LabDatabase& lab) {
    lab.conn->execute(
        "create table client (code char(10), Name varchar(50), grp char(10), sgrp char(10), "
        "balance float)");
    lab.conn->execute("create table clientlock (acode char(10), lockdt datetime)");
    lab.conn->execute(
        "create table item (code char(10), grp char(10), unit char(5), balance float, "
        "balance2 float, balance3 float)");
    lab.conn->execute(
        "create table billtr (icode char(10), BILLNO char(10), acode char(10), Date date, "
        "`desc` varchar(50), rate float, qty float, qty2 float, qty3 float, amt float, "
        "amtbfrdiscount float, disc float, RI char(1), discp float, addp float, tc char(2), "
        "fld1 varchar(10), fld2 varchar(10), fld3 varchar(10), saleac char(10), subcode "
        "char(10), TAXP float, codefld1 varchar(10), codefld2 varchar(10), codefld3 varchar(10), "
        "narr varchar(50), active char(1), Cancel char(1), saleman char(10), efsabillno "
        "char(10), efpubillno char(10), Username char(10), sitem char(10), sno float, manfdate "
        "date, expdt date, freewith varchar(10), isfree char(1), WARRANTY varchar(10), CHLNO "
        "varchar(10), vchrtype char(10), scheme varchar(10), igrp char(10), unit char(5), "
        "orderno varchar(10), qtyperpack float, typepack varchar(10), purcbillno char(10), "
        "itemmrp float, godown char(10))");
}

// Every row of the table by the columns named, in a stable order, as one text:
// to show that a refused posting changed nothing.
inline QString TableText(LabDatabase& lab, const QString& table, const QString& columns) {
    db::Recordset rs =
        lab.conn->query(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table +
                        QStringLiteral(" order by ") + columns);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) cells << core::ToStr(rs.value(i)).trimmed();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

}  // namespace testsupport
