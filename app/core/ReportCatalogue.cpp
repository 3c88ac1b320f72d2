/*
 * Keeps the report settings in step across three places: the factory catalogue built into the
 * code, the reposettings table and the cache in memory. DefineReportSettings fills the table from
 * the catalogue, and LoadReportSettings then turns the table into the cache. Restoring and saving
 * change the table inside a transaction and reload the cache afterwards, while
 * DefineReportSettings and AddReportSettingIfMissing leave the cache as it was until the next
 * load. Codes are compared trimmed and upper-cased, because the catalogue spells them in mixed
 * case and the table may hold them with blanks.
 */
#include "ReportCatalogue.h"

#include <QSet>
#include <algorithm>

#include "AppState.h"
#include "Conversions.h"
#include "InTransaction.h"
#include "Indexes.h"
#include "ReportValues.h"
#include "ValueTests.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WholeCharacters.h"

namespace core {

namespace {

// Marks for factory values that are worked out when asked for. ReportFactoryValue recognises them
// by comparing a row's value with these constants, so a catalogue row has to name the constant and
// not repeat its text. Code that reads the value of a row directly would get the mark itself.
const char* const kProgramFolder = "\x01program folder";
const char* const kHyphens = "\x01hyphens";

// The longest code AddReportSettingIfMissing accepts: 15 characters pass, 16 throw.
constexpr int kCodeWidth = 15;
// Descriptions are cut to this width on insert. The catalogue has longer ones: that of lbrqreffby
// runs to 56 characters, so its last word does not reach the table whole.
constexpr int kDescriptionWidth = 50;

}  // namespace

// The rows are built once, on the first call, and the reference stays good for the rest of the
// run. Each row gives a code, a factory value and a description. Values are text even where they
// stand for numbers ("0.5", "11"), as they go into the val column unchanged. A row added here
// reaches existing databases through DefineReportSettings; a changed factory value does not, since
// codes already stored are skipped.
const std::vector<ReportSettingRow>& ReportSettingCatalogue() {
    static const std::vector<ReportSettingRow> rows{
        {"lbrqbrdsha", "N", "Require Shadow with Border"},
        {"lbrqhd", "Y", "Require Header In The Report"},
        {"lbrqhfpg", "N", "Require Header only in first page"},
        {"lbrqft", "Y", "Require Footer In The Report"},
        {"lbrqftbot", "Y", "Require Auth Signatory at Bottom In The Report"},
        {"rembrnorm", "N", "Remove the Brakets in Normal Range"},
        {"lbrqbrd", "Y", "Require Border Around Report"},
        {"lbrqlogo", "N", "Require Logo With Header"},
        {"Chktestto", "N", "Transfer Test Comments To Next Page (If Excessive)"},
        {"lbrqname", "Y", "Require To Print Name In Report"},
        {"lbnamebold", "Y", "Require To Print Bold Name In Report"},
        {"lbrqreffby", "Y", "Require Name Of Consultant Who has Refferred The Patient"},
        {"IsprSampby", "N", "Print Sample By"},
        {"lbreqmethd", "Y", "Require To Print Method In Report"},
        {"lbmethodwd", "0.5", "Set the Width of Method"},
        {"SamplCap", "Sample By", "Sample By Show As"},
        {"lbasmethod", "Method", "Print Method As"},
        {"lbreqtotal", "N", "Require To Print Total No Of Tests In Report"},
        {"lbastotal", "Total No Of Tests", "Print Total Test As"},
        {"lbrqdate", "Y", "Require Date In Report"},
        {"lbrqdob", "N", "Require Date Of Birth"},
        {"lbrqregno", "Y", "Require Lab No. In Report"},
        {"lbrqfname", "Y", "Require Father's Name In Report"},
        {"lbrqsex", "Y", "Require Sex In Report"},
        {"lbrqtelno", "N", "Require Telephone No. In Report"},
        {"lbrqrctno", "N", "Require Reciept No. In Report"},
        {"lbrqpfl", "N", "Require Profile In Report"},
        {"lbrqage", "Y", "Require Age In Report"},
        {"lbasname", "Name", "The Way Name Will be Printed In Report"},
        {"lbasage", "Age", "The Way Age Will be Printed In Report"},
        {"lbasreffby", "Reffered By", "The Way Reff. By Will be Printed In Report"},
        {"lbasdate", "Date", "The Way Date Will be Printed In Report"},
        {"lbasregno", "LAB No.", "The Way Regn. No. Will be Printed In Report"},
        {"lbasfname", "Father's/Husband's Name", "The Way Father's Name Will be Printed In Report"},
        {"lbassex", "Sex", "The Way Sex Will be Printed In Report"},
        {"lbastelno", "Tel. No.", "The Way Tel. No. Will be Printed In Report"},
        {"lbasrctno", "Rect. No.", "The Way Rect. No. Will be Printed In Report"},
        {"lbaspfl", "Profile", "The Way Profile Will be Printed In Report"},
        {"lbnoclr", "0", "Set Colour of Normal Results in report"},
        {"lbnobold", "N", "Set Boldness of Normal Results in report"},
        {"lbnoul", "N", "underline Normal Results in report"},
        {"lbabclr", "255", "Set Colour of AbNormal Results in report"},
        {"lbabbold", "Y", "Set Boldness of abNormal Results in report"},
        {"lbabul", "Y", "underline abNormal Results in report"},
        {"lbabast", "N", "Mark * For ABNormal Results in report"},
        {"lbrqtname", "Y", "Require To Print Test Name In Report"},
        {"lbrqresult", "Y", "Require To Print Result In Report"},
        {"lbrqunits", "Y", "Require To Print Units In Report"},
        {"lbrqnorng", "Y", "Require To Print Normal Range In Report"},
        {"headrepete", "Y", "Require To Repeate Test Head In Report"},
        {"MergeUnit", "N", "Merge Units In Test Results"},
        {"lbastname", "Test Name", "Print Test Name In Report As"},
        {"lbasresult", "Result", "Print Result In Report As"},
        {"lbasunits", "Units", "Print Units In Report As"},
        {"lbasnorng", "Normal Range", "Print Normal Range In Report As"},
        {"lbcltname", "0", "Colour of The Test Name "},
        {"lbclunits", "0", "Colour of The Test units "},
        {"lbclnorng", "0", "Colour of The Test Normal Range "},
        {"lbrqhdsppg", "N", "Require Each Test On A Seperate Page"},
        {"lbrqexrp", "Y", "Require Excessive Report On Next Page"},
        {"lbrqXrPg", "N", "Require Each Xray On Seperate Page"},
        {"lbrqblhdr", "N", "Should Header Be Bold"},
        {"lbrqbltst", "N", "Should Test Name Be Bold"},
        {"lbrqblunt", "N", "Should Test units Be Bold "},
        {"lbrqblnrg", "N", "Should Test Normal Range Be Bold"},
        {"ispriMobil", "N", "Print Mobile No"},
        {"mobileas", "Mobile No", "Print Mobile No As"},
        {"lbrqBloSor", "N", "Require To Print Blood Source In Report"},
        {"bloodsoras", "Blood Source", "Blood Source Print as"},
        {"lbrqInv", "N", "Require To Print Investigation In Report"},
        {"InvestiCap", "Investigation", "Investigation Print as"},
        {"lbrqsamtyp", "N", "Require To Print Sample Type"},
        {"typsampas", "Type Of Sample", "Type of Sample Print as"},
        {"lbrqpdate", "N", "Show  Print Date in Header"},
        {"pdateas", "Show Printed Date", "Show Printed Date as"},
        {"pdflocapat", kProgramFolder, "Location Of PDF File"},
        {"PageNofM", "1", "Set the Page No Field"},
        {"lbtopmrgn", "1", "Set Top Margin Of Report"},
        {"lblftmrgn", "1", "Set Left Margin Of Report"},
        {"lbrtmrgn", "0.2", "Set Right Margin of Report"},
        {"lbbotmrgn", "0.0", "Set Bottom Margin of Report"},
        {"lbpght", "11", "Set Page Height Of Report"},
        {"lbpgwd", "8", "Set Page Width Of Report"},
        {"lbhdht", "1", "Set Header Height Of Report"},
        {"lbftht", "1", "Set footer Height Of Report"},
        {"lblrechedh", "1", "Set Header Height Of Receipt"},
        {"lblrecfoth", "1", "Set footer Height Of Receipt"},
        {"lblrectop", "1", "Set Top Margin Of Receipt"},
        {"lblrecleft", "1", "Set Left Margin Of Receipt"},
        {"lblrecrht", "0.2", "Set Right Margin of Receipt"},
        {"lblrecbot", "0.0", "Set Bottom Margin of Receipt"},
        {"lbprnthd", kHyphens, "Print After Each Test Head"},
        {"lbrqinvest", "Y", "Require Investigations In the Report"},
        {"lbaboveinv", kHyphens, "Line To Be Printed Just Above The Investigation"},
        {"lbbelowinv", kHyphens, "Line To Be Printed Just Below The Investigation"},
        {"lbbdpname", "Y", "Require Border Around Detail's Caption"},
        {"reppagesty", "A4", "Receipt Page Style"},
        {"lbfntdt", "Arial", "Font Of Detail Part"},
        {"lbfntpname", "Arial", "Font Of Patient Name"},
        {"lbfntint", "Arial", "Font Of Interpretaion"},
        {"lbfntcmnt", "Arial", "Font Of comments"},
        {"lbfntsh", "Arial", "Font Of SubHead"},
        {"lbfntft", "Arial", "Font Of Footer"},
        {"lbfntpfl", "Arial", "Font Of Profile"},
        {"lbfntrb", "Arial", "Font Of Reff By"},
        {"lbfnteor", "Arial", "Font Of End Of Report"},
        {"lbfntps", "Arial", "Font Of Result"},
        {"lbfnttname", "Comic Sans MS", "Font Of Test Name"},
        {"lbfntinv", "Arial", "Font Of Investigations"},
        {"lbfnthd", "Arial", "Font Of Header"},
        {"lbszehd", "10", "size Of Header Part"},
        {"lbszedt", "10", "size Of Detail Part"},
        {"lbszepname", "10", "size Of Patient Name"},
        {"lbszeint", "10", "size Of Interpretaion"},
        {"lbszecmnt", "10", "size Of comments"},
        {"lbszesh", "10", "size Of SubHead"},
        {"lbszeft", "10", "size Of Footer"},
        {"lbszepfl", "10", "size Of Profile"},
        {"lbszerb", "10", "size Of Reff By"},
        {"lbszeeor", "10", "size Of End Of Report"},
        {"lbszeps", "10", "size Of Result"},
        {"lbszetname", "16", "size Of Test Name"},
        {"lbszeinv", "10", "size Of Investigations"},
        {"lbclthname", "0", "Colour of Test Head Name"},
        {"luhname", "N", "underline Test Head Name In Report"},
        {"lbclpname", "0", "Colour of PATIENT Name"},
        {"lbclhd", "0", "Colour of Header"},
        {"lbhntop", "0.1", "Top of Testheadname"},
        {"lbinvbtop", "0.1", "Top of investigation border"},
        {"lbdettop", "0.1", "Top of details"},
        {"lbreswd", "1", "Width of result"},
        {"lbtUNITwd", "0.56", "Width of result"},
        {"lbNORwd", "2", "Width of result"},
        {"lbrqpatno", "0", "Require Patient No."},
        {"lbaspatno", "Patient No.", "Print Patient No. As"},
        {"lbtnamewd", "2.08", "Set Width of Test Name"},
        {"LBDISBETTS", "0.1", "Set DISTANCE BETWEEN TWO TEST Name"},
        {"LBrqpanel", "Y", "Require panel name in report"},
        {"LBaspanel", "PANEL", "Print panel name as in report"},
        {"lbclRB", "0", "Colour of Reffered By"},
        {"lbclsh", "0", "Colour of Subhead"},
        {"lbrqulsh", "N", "Underline SubHead"},
        {"lbrqqvpat", "N", "Require To Print QV Regn No."},
        {"lbasqvpat", "Regn. No.", "Print QV Regn No. as"},
        {"lbaspf", "N", "Print Auth. Signatory at Page Footer"},
        {"lbfstlft", "100", "Left of First Caption of Header"},
        {"lbfstwd", "1200", "Width of First Caption of Header"},
        {"lbscdlft", "1700", "Left of Second Caption of Header"},
        {"lbscdwd", "4000", "Width of Second Caption of Header"},
        {"lbthdlft", "6000", "Left of Third Caption of Header"},
        {"lbthdwd", "1200", "Width of Third Caption of Header"},
        {"lbfthlft", "7200", "Left of Fourth Caption of Header"},
        {"lbfthwd", "4000", "Width of Fourth Caption of Header"},
        {"lbrfatline", "-1", "Report Footer to be printed From Line No in Dos"},
        {"lbbrdclr", "9736828", "Color of border"},
        {"lbrqpgno", "Y", "Req. Page Nos At footer"},
        {"lbwkdyoff", "SUNDAY", "Week day off in Lab"},
        {"lbcrcpcap", "CASH RECEIPT", ""},
        {"lbchkrcft", "Y", ""},
        {"lbrcpdoubl", "N", ""},
        {"lbshowhias", "Highly Sensitive", "Show Highly Sensitive As"},
        {"lshowmodas", "Moderately Sensitive", "Show Moderately Sensitive As"},
        {"lshowsenas", "Slightly Sensitive", "Show Slightly Sensitive As"},
        {"lshowresas", "Resistant", "Show Resistant As"},
        {"lculsenfnt", "Arial", "Default font for Culture Sensitivity Heading"},
        {"lculmedfnt", "Arial", "Default font for Culture Medicine"},
        {"lbculhdfnt", "Arial", "Default font for Culture Tests"},
        {"lculresfnt", "Arial", "Default font for Culture tests results"},
        {"lculsensiz", "10", "Default font size for Culture Sensitivity Heading"},
        {"lculmedsiz", "10", "Default font size for Culture Medicine"},
        {"lbculhdsiz", "10", "Default font size for Culture Tests"},
        {"lculressiz", "10", "Default font size for Culture tests results"},
        {"lculsencol", "0", "Default font colour for Culture Sensitivity Heading"},
        {"lculmedcol", "0", "Default font colour for Culture Medicine"},
        {"lbculhdcol", "0", "Default font colour for Culture Tests"},
        {"lculrescol", "0", "Default font colour for Culture tests results"},
        {"lbrqdptsno", "N", "Require Department Sno in report"},
        {"lbasdptsno", "Dept. Sno.", "Show Department Sno as"},
        {"lbrqnation", "N", "Require Nationality in report"},
        {"lbasnation", "Nationality", "Show Nationality as"},
        {"lbrqdifgsi", "N", "Require Digital signature"},
        {"lbpnllfn", "Arial", "Panel Line Default Font"},
        {"lbpnllfsz", "10", "Panel Line Default Font Size"},
        {"lbpnllfcol", "0", "Panel Line Default Font Color"},
        {"lbpnllftyp", "N", "Panel Line Default Font Type"},
        {"lbrqsmptm", "N", "Require panel name in report"},
        {"lbassamtme", "Sample Coll Date", "Print Sample name as in report"},
        {"lbmthdfn", "Arial", "Method  Default Font"},
        {"lbmthdfsz", "10", "Method Default Font Size"},
        {"lbmthdfcol", "0", "Method Default Font Color"},
        {"lbmthdftyp", "N", "Method Default Font Type"},
        {"reqadhdr", "N", "Require Additional header"},
    };
    return rows;
}

// Gives the text to store for a catalogue row. The marks are resolved on each call and not when
// the catalogue is built, so the program folder is the one in force when the row is inserted.
QString ReportFactoryValue(const ReportSettingRow& row) {
    if (row.value == kProgramFolder) return base::ProgramFolder::path();
    // A ruled line of 100 hyphens, used for the three settings that print a separator.
    if (row.value == kHyphens) return QString(100, QLatin1Char('-'));
    return QString::fromUtf8(row.value);
}

namespace {

// The form in which codes are compared: " lbrqhd " and "LBRQHD" both become "LBRQHD". Anything
// looked up in the set from storedCodes must be put in the same form first.
QString storedCode(const base::Value& v) {
    return ToStr(v).trimmed().toUpper();
}

// Reads the codes in one query, so that checking the whole catalogue does not take a query per
// row. Codes that differ only in case or outer blanks fall together into one entry. The set is a
// snapshot: rows inserted later have to be added to it by hand, as insertMissing does.
QSet<QString> storedCodes(db::Connection& conn) {
    QSet<QString> codes;
    db::Recordset rs = conn.query(QStringLiteral("select code from reposettings"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) codes.insert(storedCode(rs.value(0)));
    return codes;
}

// Inserts the rows whose codes are not in `stored`, inside the caller's transaction.
void insertMissing(db::Connection& conn, QSet<QString>& stored) {
    db::Statement insert;
    bool prepared = false;
    // Tells leftWhole how to count a character that takes two QChars (a surrogate pair): as one on
    // MySql, as two on other databases.
    const bool pairCountsAsOne = conn.dialect() == db::Dialect::MySql;
    for (const ReportSettingRow& row : ReportSettingCatalogue()) {
        const QString code = QString::fromUtf8(row.code).toUpper();
        // A stored code is left alone whatever its value, so the laboratory's own choices survive
        // a new start. "lbrqhd" is looked up as "LBRQHD", the form the set holds.
        if (stored.contains(code)) continue;
        // Prepared at the first missing row and reused for the rest; with nothing missing, no
        // statement is prepared.
        if (!prepared) {
            insert = conn.prepare(QStringLiteral(
                "insert into reposettings (code, val, descr, isUploaded) values (?, ?, ?, 0)"));
            prepared = true;
        }
        const QString descr =
            base::leftWhole(QString::fromUtf8(row.description), kDescriptionWidth, pairCountsAsOne);
        // The code goes in upper-cased, so a row written here reads "CHKTESTTO" where the
        // catalogue says "Chktestto".
        insert.execute({code, ReportFactoryValue(row), descr});
        // Recorded only after the insert went through. It also means that a code listed twice in
        // the catalogue would be inserted once, with the values of its first row.
        stored.insert(code);
    }
}

// One row per code from here on. A table that already holds a code twice (an
// older import) cannot take the index: the readers still take the first row,
// and the failure is logged for the maintenance command to mend.
void ensureCodeKey(db::Connection& conn) {
    EnsureUniqueColumn(conn, QStringLiteral("reposettings"), QStringLiteral("code"),
                       QStringLiteral("The report setting codes cannot be made unique"));
}

}  // namespace

// Adds one setting that need not be in the catalogue. The code is changed in the caller's own
// variable to upper case, even when the call then throws or finds the row present. An existing row
// keeps its value and description.
void AddReportSettingIfMissing(QString& code, const QString& value, const QString& description,
                               db::Connection* connArg) {
    code = code.toUpper();
    // A code of blanks alone is refused like an empty one. The length is taken with any outer
    // blanks included.
    if (code.trimmed().isEmpty() || code.size() > kCodeWidth)
        throw base::Error(base::err::InvalidCall,
                          QStringLiteral("Following code is not valid ") + code,
                          QStringLiteral("AddReportSettingIfMissing"));
    db::Connection& conn = ConnOr(connArg);
    // Compared in the program against the trimmed codes, so a row stored as " ABC" also stops a
    // second "ABC" from being added.
    if (storedCodes(conn).contains(code.trimmed())) return;
    const bool pairCountsAsOne = conn.dialect() == db::Dialect::MySql;
    // A single insert, so it opens no transaction of its own, and it does not refresh the cache:
    // the new setting is seen there after the next LoadReportSettings.
    conn.execute(QStringLiteral("insert into reposettings (code, val, descr, isUploaded) "
                                "values (?, ?, ?, 0)"),
                 {code, value, base::leftWhole(description, kDescriptionWidth, pairCountsAsOne)});
}

// Brings the table up to the catalogue without changing a row already there; codes the catalogue
// does not know stay too. Calling it again is harmless, as the second call finds nothing missing.
void DefineReportSettings(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    QSet<QString> stored = storedCodes(conn);
    const auto& rows = ReportSettingCatalogue();
    // Looks for a gap before writing, so that a complete table costs one read and no transaction.
    const bool missing = std::any_of(rows.begin(), rows.end(), [&](const ReportSettingRow& row) {
        return !stored.contains(QString::fromUtf8(row.code).toUpper());
    });
    // The set read above is passed on, which saves a second query; insertMissing extends it as it
    // goes.
    if (missing) InTransaction(conn, [&] { insertMissing(conn, stored); });
    // Comes after the transaction because creating an index on MySQL commits whatever transaction
    // is open. It runs even when no row was missing, so a table filled earlier gets its index as
    // well.
    ensureCodeKey(conn);
}

// Replaces the whole cache with what the table holds now; settings changed in memory but not saved
// are lost from it.
void LoadReportSettings(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    // Filled apart from the cache in use. Should the query or the loop throw, the previous
    // settings remain in place.
    auto cache = std::make_shared<base::Collection>();
    db::Recordset rs = conn.query(QStringLiteral("select code,descr,val from reposettings "));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        auto item = std::make_shared<clsrepoValue>();
        // Trimmed because this is also the key in the cache: a code stored with outer blanks must
        // be found under its plain form. The value and the description keep their blanks.
        item->code = ToStr(rs.value(0)).trimmed();
        item->tooltiptext = ToStr(rs.value(1));
        item->codevalue = ToStr(rs.value(2));
        // Where a code is stored twice, the first row read wins and later ones are dropped. The
        // query names no order, so which row that is rests with the database.
        if (!CollHasObjectKey(*cache, item->code)) cache->add(base::Value(item), item->code);
    }
    // The finished collection takes the place of the old one in a single assignment, so the cache
    // is not seen half filled through this call.
    ReportSettingsCache() = cache;
}

// Puts every setting back to its factory value. Settings outside the catalogue, such as those
// added by AddReportSettingIfMissing, are removed with the rest.
void RestoreFactoryReportSettings(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    // The delete and the inserts share one transaction, since the table is empty between them and
    // must not be left so if an insert fails.
    InTransaction(conn, [&] {
        conn.execute(QStringLiteral("delete from reposettings"));
        // An empty set makes insertMissing treat each catalogue row as missing. The codes read
        // before the delete would make it skip the rows just removed.
        QSet<QString> none;
        insertMissing(conn, none);
    });
    // Reloaded on the same connection once the transaction is over; a failure that leaves
    // InTransaction as an exception skips this and leaves the cache as it was.
    LoadReportSettings(&conn);
}

// Writes the given pairs of code and value in one transaction, so that a screen's changes go in
// together, then reloads the cache. When a code appears twice in the list, the later value ends up
// stored.
void SaveReportSettingValues(const QList<QPair<QString, QString>>& values,
                             db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    // With no pairs there is neither a transaction nor a reload of the cache.
    if (values.isEmpty()) return;
    const bool pairCountsAsOne = conn.dialect() == db::Dialect::MySql;
    InTransaction(conn, [&] {
        // Matched as the cache matches (trimmed, any case): a code stored with a
        // leading blank by older or imported data would otherwise match nothing,
        // and the row inserted beside it would never be read.
        db::Statement update = conn.prepare(QStringLiteral(
            "update reposettings set val = ?, isUploaded = 0 where upper(trim(code)) = ?"));
        for (const auto& [codeArg, value] : values) {
            // Must take the same form as upper(trim(code)) in the statement: " lbrqhd" becomes
            // "LBRQHD" and so meets a row stored as "lbrqhd".
            const QString code = codeArg.trimmed().toUpper();
            // A count above 0 means a row took the value and the pair is done; at 0 the insert
            // below follows.
            if (update.execute({value, code}) > 0) continue;
            // A row someone deleted since the start: written again with its description,
            // rather than a change that silently goes nowhere.
            QString descr;
            // A code that is not in the catalogue is still saved, only without a description.
            for (const ReportSettingRow& row : ReportSettingCatalogue())
                if (code == QString::fromUtf8(row.code).toUpper())
                    descr = base::leftWhole(QString::fromUtf8(row.description), kDescriptionWidth,
                                            pairCountsAsOne);
            // Stored trimmed and upper-cased, so the next save of this code finds the row by the
            // update.
            conn.execute(QStringLiteral("insert into reposettings (code, val, descr, isUploaded) "
                                        "values (?, ?, ?, 0)"),
                         {code, value, descr});
        }
    });
    // Comes last so that the cache shows the saved values as the table holds them, along with
    // changes made there by others since the last load.
    LoadReportSettings(&conn);
}

}  // namespace core
