/*
 * Splits a text into words and keeps the shared word list that the spell check looks them up in.
 * The constructor settles the connection, has the table ensured and loads its words into a set;
 * lookups then touch only that set, while an added word goes to the table and the set. Words are
 * put in small letters both on the way into the set and at lookup, and the two must keep the same
 * folding.
 */
#include "SpellDictionary.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace printing {

namespace {

bool isWordLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

db::Connection* connectionOr(db::Connection* conn) {
    if (conn) return conn;
    if (!core::app().sharedConnection)
        throw base::Error(3704, QStringLiteral("There is no open database connection."));
    return core::app().sharedConnection.get();
}

// The table is declared at start-up; a database that missed that step gets it
// here, as the schema declares it, once per check rather than at every opening.
void ensureDictionary(db::Connection* conn) {
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare(QLatin1String("SPELLCHECK"), Qt::CaseInsensitive) == 0)
            core::EnsureTable(t.fields, t.name, conn);
}

}  // namespace

std::vector<SpellWord> SpellWords(const QString& text) {
    std::vector<SpellWord> out;
    qsizetype start = -1;
    // Runs one step past the last character, so a word at the very end is closed too: "ab 12 cd"
    // gives "ab" at 0 and "cd" at 6.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool letter = i < text.size() && isWordLetter(text[i]);
        if (letter && start < 0) start = i;
        if (!letter && start >= 0) {
            out.push_back({start, text.mid(start, i - start)});
            start = -1;
        }
    }
    return out;
}

SpellDictionary::SpellDictionary(db::Connection* conn) : conn_(connectionOr(conn)) {
    ensureDictionary(conn_);
    db::Recordset rs = conn_->query(QStringLiteral("select code from SPELLCHECK"));
    for (; !rs.eof(); rs.moveNext()) words_.insert(core::ToStr(rs.value(0)).trimmed().toLower());
}

bool SpellDictionary::knows(const QString& word) const {
    return words_.contains(word.toLower());
}

bool SpellDictionary::add(const QString& word) {
    if (word.size() > kWordWidth) return false;
    // The table comes first: if the statement throws, the set stays without the word.
    conn_->execute(QStringLiteral("insert into SPELLCHECK (code) values (?)"), {word});
    words_.insert(word.toLower());
    return true;
}

}  // namespace printing
