// A stored booking brought back onto the second booking screen: its header, its
// amounts, its tests, its department numbers and its extra charges.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <vector>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/SqlDialect.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmnewAcceptTest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Grid.h"

namespace booking {

namespace {

// Fills the screen from one labm row and the rows that belong to it. The header comes first, with
// patinform() laying the patient's row over the booking's own details; then the labtest rows go
// into the test grid and the department numbers, and labexamt into the charge heads. loading_
// stays true throughout, and labNo_, taken from the row found, keys the later queries. updateamt()
// must come last, since it adds up the grid filled before it.
QString number(const base::Value& v) {
    return base::numberText(core::ToDbl(v));
}

// Holds the screen's validators off while the load fills the boxes.
struct LoadingGuard {
    // The former value is put back rather than false, so a guard made inside another leaves the
    // flag true until the outer one goes. The destructor also runs on the early return and on an
    // exception.
    explicit LoadingGuard(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~LoadingGuard() { flag_ = before_; }
    bool& flag_;
    bool before_;
};

}  // namespace

// A blank labNo brings the booking that sorts last by labno; another value must match a stored
// labno, and is passed on untrimmed.
void frmnewAcceptTest::LoadBooking(const QString& labNo) {
    LoadingGuard guard(loading_);
    // Starts both grids over: fg1 loses the tests shown before, and fg2 gets the heads that the
    // extra charges are matched against further down.
    Mshflexgridload();
    MSHFlexGrid1->clearCells();
    MSHFlexGrid1->setRows(1);
    db::Connection& conn = core::ConnOr(nullptr);
    const QString wanted = labNo.trimmed().isEmpty() ? QString() : labNo;
    db::Recordset rs =
        wanted.isEmpty()
            ? conn.query(
                  core::SqlFirstRows(QStringLiteral("select * from labm order by labno desc"), 1))
            : conn.query(QStringLiteral("select * from labm where labno = ?"), {wanted});
    bookedTests_.clear();
    if (rs.eof()) {
        // Nothing of the booking shown before stays on the screen.
        labNo_ = wanted;
        updateamt();
        return;
    }
    // Reads from rs by reference, so it can be used only until rs.close().
    auto text = [&rs](const char* column) { return core::ToStr(rs.value(QLatin1String(column))); };
    patientCode_ = text("pcode");
    // Taken from the row and not from wanted, which is empty when the last booking was asked for.
    labNo_ = text("labno");
    // The booking's own name, sex and age, which its patient's row (when there is
    // one) replaces: nothing of the patient shown before stays on the screen.
    precombo->setEditText(QString());
    Text3->clear();
    // "f " becomes F and shows FEMALE; everything else, a blank included, shows MALE.
    const QString sex = text("PatSex").trimmed().toUpper();
    SEXCOMBO->setCurrentText(sex == QLatin1String("F") ? QStringLiteral("FEMALE")
                                                       : QStringLiteral("MALE"));
    txtage->setText(number(rs.value(QStringLiteral("PatAge"))));
    txtmon->setText(number(rs.value(QStringLiteral("PatMons"))));
    txtday->setText(number(rs.value(QStringLiteral("Patdays"))));
    // Must follow the boxes filled above, because a patient row found here overwrites them. The
    // booking's Patname then serves only where the name is still blank.
    patinform(patientCode_, core::app().hospitalConnection.get());
    if (Text3->text().trimmed().isEmpty()) Text3->setText(text("Patname"));
    departmentCode_ = text("dcode");
    const base::Value& tdate = rs.value(QStringLiteral("TDATE"));
    zvDate1->setValue(core::ToDate(tdate).datePart());
    Text4->setText(text("refcon"));
    lreff->setText(text("Consname"));
    Text5->setText(text("samcon"));
    // A blank code has no collector to look up.
    lsample->setText(Text5->text().isEmpty()
                         ? QString()
                         : core::LookupByCode(Text5->text(), QStringLiteral("sampleby"), nullptr,
                                              nullptr, QStringLiteral("Name"))
                               .trimmed());
    Testamt->setText(number(rs.value(QStringLiteral("RAmt"))));
    tamtPAID->setText(number(rs.value(QStringLiteral("PAID"))));
    amttot->setText(number(rs.value(QStringLiteral("amt"))));
    tconcp->setText(number(rs.value(QStringLiteral("concp"))));
    tconcauth->setText(text("CONCAUTH"));
    tconcdescr->setPlainText(text("concdescr"));
    balamt->setText(number(rs.value(QStringLiteral("bal"))));
    // Needed before updateamt() runs: with a receipt number there, settle() leaves the stored paid
    // amount alone unless the pay type is CREDIT or FREE.
    trectno->setText(text("RCTNO"));
    tconcamt->setText(text("CONCA"));
    // updateamt() takes the concession from TOTCONC, not from tconcamt, so the two have to agree.
    TOTCONC->setText(tconcamt->text());
    tpanel->setText(text("panel"));
    if (!text("CASHVAL").trimmed().isEmpty()) pmode->setCurrentText(text("CASHVAL"));
    Trefby1->setText(text("REFCON1"));
    Trefby2->setText(text("REFCON2"));
    LREFF1->setText(text("CONSNAME1"));
    LREFF2->setText(text("CONSNAME2"));
    const bool home = core::ToBool(text("homecoll"));
    // setChecked() does not emit clicked, so the handler is called by hand, and only when the tick
    // really changes.
    if (home != Chome->isChecked()) {
        Chome->setChecked(home);
        Chome_Click();
    }
    // Has to come after Chome_Click(), which may put the standing charge into texamt; the
    // booking's own charge replaces it.
    if (home) texamt->setText(number(rs.value(QStringLiteral("HCOLLAMT"))));
    chksend->setChecked(core::ToBool(text("isend")));
    cmbcollcentre->setText(text("collcent"));
    combcollcentre->setEditText(text("collcent"));
    rs.close();

    // The test rows, read once for the tests and the department numbers.
    struct TestRow {
        // named is false when the join found no library name, and the grid then shows the code
        // instead.
        QString code, name, dept, group, dno;
        base::Value rate;
        bool named = false;
    };
    std::vector<TestRow> rows;
    // The left join keeps tests whose code is gone from testlib. The order by dcode matters too:
    // the department loop below expects the rows of one department side by side.
    db::Recordset tests = conn.query(
        QStringLiteral("select labtest.bcode, labtest.rate, labtest.dcode, labtest.gcode, "
                       "testlib.name, labtest.dno from labtest left join testlib on "
                       "testlib.code = labtest.bcode where labtest.labno = ? order by "
                       "labtest.dcode, labtest.bcode"),
        {labNo_});
    // The column numbers follow the select list and the values follow the order of TestRow's
    // fields; a change to either must be made here as well.
    for (; !tests.eof(); tests.moveNext())
        rows.push_back({core::ToStr(tests.value(0)), core::ToStr(tests.value(4)),
                        core::ToStr(tests.value(2)), core::ToStr(tests.value(3)),
                        core::ToStr(tests.value(5)), tests.value(1), !tests.value(4).isNull()});
    // One grid row per booked code in code order; a code the library lost names
    // itself.
    QMap<QString, const TestRow*> byCode;
    // The map sorts by code, and the first row of a repeated code wins. It points into rows, which
    // therefore must not grow from here on.
    for (const TestRow& r : rows)
        if (!byCode.contains(r.code)) byCode.insert(r.code, &r);
    int j = 0;
    for (const TestRow* r : std::as_const(byCode)) {
        ++j;
        // Keeps a blank row at the bottom: from two rows, three tests bring the grid to five, the
        // heading, the tests and one spare.
        if (j >= fg1->rows() - 1) fg1->setRows(fg1->rows() + 1);
        fg1->setTextMatrix(j, 0, r->code);
        fg1->setTextMatrix(j, 1, (r->named ? r->name : r->code).trimmed());
        fg1->setTextMatrix(j, 2, number(r->rate));
        fg1->setTextMatrix(j, 3, r->dept);
        fg1->setTextMatrix(j, 4, r->group);
    }
    // The department numbers in pairs, each department decided by its first row.
    int row = 0, col = 0;
    QString department;
    bool first = true;
    for (const TestRow& r : rows) {
        const QString key = r.dept.trimmed().toUpper();
        // An empty QString equals a null one, so without first a leading blank department would be
        // taken as already seen.
        if (!first && key == department) continue;
        first = false;
        department = key;
        // department is already set, so a blank number in the first row leaves the whole
        // department out, even if a later row has one.
        if (r.dno.trimmed().isEmpty()) continue;
        // Two pairs fill the four columns. The wrap waits for the next pair, so a third department
        // opens row 1 but two leave no empty row.
        if (col == 4) {
            col = 0;
            ++row;
            MSHFlexGrid1->setRows(row + 1);
        }
        MSHFlexGrid1->setTextMatrix(row, col, r.dept + QStringLiteral(" - "));
        MSHFlexGrid1->setTextMatrix(row, col + 1, r.dno);
        col += 2;
    }

    // The extra charges of each head.
    double extra = 0;
    if (Chome->isChecked()) {
        QHash<QString, double> stored;
        db::Recordset ex =
            conn.query(QStringLiteral("select icode, amt from labexamt where labno = ?"), {labNo_});
        // Codes are trimmed and upper-cased on both sides of the match; for a repeated icode the
        // last row read counts.
        for (; !ex.eof(); ex.moveNext())
            stored.insert(core::ToStr(ex.value(0)).trimmed().toUpper(), core::ToDbl(ex.value(1)));
        for (int r = 1; r < fg2->rows(); ++r) {
            const QString head = fg2->textMatrix(r, 0).trimmed();
            if (head.isEmpty()) continue;
            // A head without a stored charge gets 0, replacing the standing amount
            // Mshflexgridload() put there.
            const double amt = stored.value(head.toUpper(), 0);
            fg2->setTextMatrix(r, 2, base::numberText(amt));
            extra += amt;
        }
    }
    EXAMT->setText(base::numberText(extra));
    updateamt();
}

}  // namespace booking
