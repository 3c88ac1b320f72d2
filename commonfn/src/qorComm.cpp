/*
 * Turns loosely typed values into text, numbers, flags and dates, lays text out in fixed widths,
 * appends to the error and query logs, and builds one-row insert and update statements. For a
 * save, addupdatedata files each column under its upper-case name; updateDataTable then asks the
 * database for the columns' types and sizes, setupdatedata puts them on the entries, and
 * updateValueText writes each value as a literal for the final statement. mycstr underlies
 * padding, settings and literals alike, and answers a failed conversion with empty text after
 * logging it. updateDataTable likewise logs its errors and answers False, while the width
 * functions throw Overflow to their caller.
 */
#include "qorComm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/base/NumberText.h"
#include "platform/base/WholeCharacters.h"
#include "platform/ui/Prompter.h"

namespace {

using base::Error;
using base::Value;
namespace err = base::err;

// Marks the errors raised in this code, so that a log line shows where they came from. The text is
// made on first use and shared afterwards.
const QString& librarySource() {
    static const QString s = QStringLiteral("QORDLL");
    return s;
}

// Trims blanks only, as the stored texts are compared: a tab or line end is
// part of the value.
QString trimBlanks(const QString& s) {
    // The b < e and e > b guards stop a text of blanks alone at b == e, which gives an empty
    // result.
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// Measures what trimBlanks would leave without building the string. A lone tab counts as one
// character, so such a text is not blank.
int trimmedLength(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return e - b;
}

// Widths are 16-bit: anything outside that range overflows, as it always did.
int shortWidth(double w) {
    // Written as a negated range so that NaN, which fails every comparison, overflows too. The
    // bounds follow the rounding half to even: -32768.5 still becomes -32768, while 32767.5 would
    // become 32768 and is refused.
    if (!(w >= -32768.5 && w < 32767.5)) throw Error::standard(err::Overflow, librarySource());
    return int(base::roundHalfEven(w));
}

// Appends one line ended by CR LF; on failure fills `failure` and answers False.
bool appendLine(const QString& path, const QString& line, Error* failure) {
    QFile f(path);
    // Append creates a missing file but not a missing folder. Without the Text flag the CR LF goes
    // out as written on every platform.
    if (path.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // An empty path counts as a missing folder; a folder that exists but whose file cannot be
        // opened gives the file access error instead.
        const bool folderMissing = path.isEmpty() || !QFileInfo(path).absoluteDir().exists();
        if (failure)
            *failure = Error::standard(folderMissing ? err::PathNotFound : err::PathFileAccess,
                                       librarySource());
        return false;
    }
    const QByteArray bytes = (line + QLatin1String("\r\n")).toUtf8();
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    // QFile buffers its writes, so a full disk may show only when close flushes them. The byte
    // count alone would miss that, hence the look at error() after closing.
    if (!ok || f.error() != QFileDevice::NoError) {
        if (failure) *failure = Error::standard(err::PathFileAccess, librarySource());
        return false;
    }
    return true;
}

QString nowText() {
    return base::DateTime::now().wholeSeconds().toText();
}

}  // namespace

// ---- conversions ----

QString qorComm::mycstr(const Value& chkstr, const Value& chkstr1) const {
    try {
        // Null goes straight to the fallback, and two Nulls give empty text. An empty text also
        // takes the fallback further down, but a text of blanks is not empty and is returned as it
        // is.
        if (chkstr.isNull()) {
            if (!chkstr1.isNull()) return chkstr1.toText();
            return QString();
        }
        if (chkstr.isText() && !chkstr.asText().isEmpty()) return chkstr.asText();
        QString s = chkstr.toText();
        if (s.isEmpty() && !chkstr1.isNull()) s = chkstr1.toText();
        return s;
    } catch (const Error& e) {
        // A conversion error raised here comes from the library.
        Error handled = e;
        // A source that is already set is kept, so an error from deeper down still names its
        // origin in the log.
        if (handled.source().isEmpty()) handled.setSource(librarySource());
        logError({}, 1, QStringLiteral("|in mycstr()"), &handled);
        return QString();
    }
}

double qorComm::myCdbl(const Value& num) const {
    switch (num.kind()) {
        case Value::Kind::Null:
        case Value::Kind::Empty:
        case Value::Kind::Boolean:  // "True" and "False" are no numbers
        case Value::Kind::Date:
            return 0;
        case Value::Kind::Integer:
            return double(num.asInteger());
        case Value::Kind::Double: {
            // Read back from its 15-digit text form, so that binary noise such as
            // 0.1 + 0.2 comes back as the 0.3 that the text shows.
            const double d = num.asDouble();
            if (!std::isfinite(d)) return 0;
            // Whole numbers below 1e15 have at most 15 digits, so the trip through text could not
            // change them and is skipped.
            if (d == std::trunc(d) && std::fabs(d) < 1e15) return d;
            char buf[40];
            // snprintf and strtod follow the same C locale, so the decimal sign written here is
            // the one read back.
            std::snprintf(buf, sizeof buf, "%.15G", d);
            return std::strtod(buf, nullptr);
        }
        case Value::Kind::Text:
            // Text that is no number gives 0 rather than an error, so a caller cannot tell "abc"
            // from "0".
            return base::parseNumber(num.asText()).value_or(0);
        default:
            return base::parseNumber(num.toText()).value_or(0);
    }
}

bool qorComm::myCbool(const Value& num) const {
    // Only Null is settled here; an error that toBool raises for another value reaches the caller.
    if (num.isNull()) return false;
    return num.toBool();
}

bool qorComm::mycboolean(QString& varval) const {
    // The caller's own variable is rewritten: " yes " comes back as "YES" with the answer True.
    // Other spellings, such as "1" or "T", answer False but are trimmed and upper-cased as well.
    varval = trimBlanks(varval).toUpper();
    return varval == QLatin1String("Y") || varval == QLatin1String("YES") ||
           varval == QLatin1String("TRUE");
}

base::DateTime qorComm::mycdate(const Value& expr, base::DateTime ndate) const {
    if (expr.isDate()) return expr.asDate();
    if (expr.isText()) {
        if (auto d = base::DateTime::parse(expr.asText())) return *d;
    }
    // Null, numbers and text that does not parse all end here; a number is not taken for a date.
    return ndate;
}

// ---- tests ----

bool qorComm::isnumtype(int t) const {
    // Decides in updateValueText which columns get a bare number. A type that is neither listed
    // here nor one of the date kinds is written as quoted text.
    return (t >= 2 && t <= 6) || t == 131;
}

bool qorComm::isFloattype(int t) const {
    return t >= 4 && t <= 6;
}

bool qorComm::isDatetype(int t) const {
    return t == 135;
}

bool qorComm::isAccess(const QString& type) const {
    return type.compare(QLatin1String("ACCESS"), Qt::CaseInsensitive) == 0;
}

bool qorComm::isSQL(const QString& type) const {
    return type.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
}

bool qorComm::isOracle(const QString& type) const {
    // Blanks around the type are ignored here, whereas isAccess and isSQL compare it as given.
    return trimBlanks(type).compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0;
}

// ---- text layout ----

QString qorComm::Spac(int lens) const {
    if (lens > 32767 || lens < -32768) throw Error::standard(err::Overflow, librarySource());
    return lens > 0 ? QString(lens, QLatin1Char(' ')) : QString();
}

// The text stands at the left and the blanks follow: "abc" in width 5 becomes "abc" and two
// blanks, "abcdef" becomes "abcde". Null gives blanks only, through mycstr.
QString qorComm::padl(const Value& pstr1, int plen) const {
    if (plen > 32757 || plen < -32768) throw Error::standard(err::Overflow, librarySource());
    if (plen <= 0) return QString();
    QString s = mycstr(pstr1);
    if (s.size() >= plen) return s.left(plen);
    return s + QString(plen - s.size(), QLatin1Char(' '));
}

QString qorComm::padr(const QString& pstr1, int plen) const {
    if (plen > 32767 || plen < -32768) throw Error::standard(err::Overflow, librarySource());
    if (plen < 1) return QString();
    // The text stands at the right, so a long one loses its beginning: "12345" in width 3 becomes
    // "345".
    if (pstr1.size() >= plen) return pstr1.right(plen);
    return QString(plen - pstr1.size(), QLatin1Char(' ')) + pstr1;
}

QString qorComm::padc(const Value& pstr1, int plen) const {
    if (plen > 32757 || plen < -32768) throw Error::standard(err::Overflow, librarySource());
    if (plen <= 0) return QString();
    const QString s = pstr1.toText();  // Null: error 94, unlike padl
    // Both halves round half to even, so the sum can miss the width by one and padl evens it out.
    // "abc" in 10 gives 5 - 2 = 3 blanks a side, 9 characters, and padl adds one; "ab" in 7 gives
    // 4 - 1 = 3 a side, 8 characters, and padl cuts one. A text wider than plen gets no blanks and
    // loses its end.
    const int n = int(base::roundHalfEven(plen / 2.0) - base::roundHalfEven(s.size() / 2.0));
    const QString side = n > 0 ? QString(n, QLatin1Char(' ')) : QString();
    return padl(side + s + side, plen);
}

QString qorComm::replapwithap(const QString& inp) const {
    // What this returns is pasted between quotes into a statement.
    base::refuseNul(inp);
    QString s = inp;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return s;
}

// ---- collections and settings ----

bool qorComm::chkCollItem(const base::Collection& COLL, const QString& varn) const {
    const int i = COLL.indexOf(varn);
    // Positions count from 1, so 0 means that the name is absent. An item that is present but is
    // no object raises an error instead of answering False.
    if (i == 0) return false;
    if (!COLL.item(i).isObject()) throw Error::standard(err::CollectionItem, librarySource());
    return true;
}

QString qorComm::gettunvar(const QString& varname1, const QString& defval,
                           base::Collection* shownvarcoll) const {
    QString result;
    // Without a settings collection, or without the name in it, the result stays empty and the
    // default below applies.
    if (sysvars_ && chkCollItem(*sysvars_, varname1)) {
        if (shownvarcoll) shownvarcoll->add(varname1);
        const base::ObjectPtr& o = sysvars_->item(varname1).asObject();
        // An item can be of the object kind and still hold no object; this check keeps the member
        // call below from a null pointer.
        if (!o) throw Error::standard(err::ObjectNotSet, librarySource());
        result = mycstr(o->member(QStringLiteral("varval")), QString());
    }
    // A stored value of blanks counts as missing: "  " with the default "N" gives "N". If the
    // default is blank too, the stored text is returned with its blanks.
    if (trimmedLength(defval) > 0 && trimmedLength(result) == 0) return defval;
    return result;
}

// ---- log lines ----

QString qorComm::errorLogLine(const QString& user, int level, const Error* handled,
                              const QString& message) {
    QString line = nowText();
    line += QLatin1String(" : ");
    line += user;
    line += QLatin1Char(' ');
    line += QString::number(level);
    line += QLatin1Char(':');
    // Without a handled error the source and description stay empty and the number is 0, so the
    // line keeps the same separators either way.
    if (handled) line += handled->source();
    line += QLatin1String(" | ");
    line += QString::number(handled ? handled->number() : 0);
    line += QLatin1String(" | ");
    if (handled) line += handled->description();
    // The source line of the failure is not known to a C++ error.
    line += QLatin1String(" |test 0 | ");
    line += message;
    return line;
}

QString qorComm::queryLogLine(const QString& user, const QString& query, const QString& note) {
    return nowText() + QLatin1String(" : ") + user + QLatin1String(" : ") + query +
           QLatin1String(" | ") + note;
}

void qorComm::logError(const Value& /*callForm*/, int severity, const QString& errtxt,
                       const Error* handled) const {
    QString logfile, user;
    {
        // The lock covers only the copying. Writing the file and showing the window happen outside
        // it, so no other thread waits for a slow disk or an open message.
        std::lock_guard lock(logged_);
        logfile = logfile_;
        user = user_;
    }
    Error failure(0, QString());
    if (appendLine(logfile, errorLogLine(user, severity, handled, errtxt), &failure)) return;
    const QString src = handled ? handled->source() : QString();
    const QString num = QString::number(handled ? handled->number() : 0);
    const QString desc = handled ? handled->description() : QString();
    // The log could not take the original error, so the message carries it after the reason for
    // the failed write.
    const QString text = QStringLiteral("Error while writing to logfile [") +
                         QString::number(failure.number()) + QLatin1String("] ") +
                         failure.description() + QLatin1Char(':') + src + QLatin1String(" | ") +
                         num + QLatin1String(" | ") + desc + QLatin1String(" | ") + errtxt;
    // A window is shown by the program's thread only: a conversion on another
    // thread has it shown there, once that thread looks at its events.
    QCoreApplication* program = QCoreApplication::instance();
    if (program && QThread::currentThread() != program->thread()) {
        // The text is captured by value because this call returns before the window is shown. With
        // the application object as context, Qt drops the queued call if that object is gone by
        // then.
        QMetaObject::invokeMethod(
            program, [text] { ui::msgBox(text, ui::OkOnly); }, Qt::QueuedConnection);
        return;
    }
    ui::msgBox(text, ui::OkOnly);
}

// Every path returns the query unchanged, so the call can stand around a statement on its way to
// the database.
QString qorComm::LOGQUERY(const QString& query, const QString& txt) const {
    QString enabled;
    try {
        enabled = gettunvar(QStringLiteral("syqryrq"));
    } catch (const Error&) {
        return query;
    }
    // Only "N", in either case and with blanks around it, turns the query log off; a missing
    // setting gives empty text and leaves it on.
    if (trimBlanks(enabled).toUpper() == QLatin1String("N")) return query;
    // A query line that cannot be written is passed over: the statement matters more.
    QString user;
    {
        std::lock_guard lock(logged_);
        user = user_;
    }
    appendLine(queryfile_, queryLogLine(user, query, txt), nullptr);
    return query;
}

// ---- one-row insert and update ----

void qorComm::setupdatedata(base::Collection& COLL, const QString& colname, double maxlen,
                            int datatype) const {
    // The entry is changed in place through a shared pointer, so updateDataTable sees the type and
    // size in the list it made earlier.
    auto entry = COLL.item(colname.toUpper()).objectAs<updateData>();
    if (!entry) throw Error::standard(err::TypeMismatch, librarySource());
    entry->Maxlength = maxlen;
    entry->datatype = datatype;
}

void qorComm::addupdatedata(base::Collection& COLL, const QString& colname,
                            const Value& colval) const {
    const QString name = colname.toUpper();
    // The upper-case name is also the key, which lets setupdatedata find the entry whatever letter
    // case the database reports for the column.
    COLL.add(std::make_shared<updateData>(name, colval), name);
}

QString qorComm::updateValueText(const updateData& entry) const {
    // Null, empty and unreadable values all go through myCdbl as 0, so a numeric column never
    // receives a NULL from here.
    if (isnumtype(entry.datatype)) return base::numberText(myCdbl(entry.colval));
    // Every date kind is written as a date literal. Written as text, a date reached
    // the old database as text that the database turned into a date; the local
    // database keeps text as it is given, so a text form would store a date that
    // no longer sorts or compares as one.
    if (isDatetype(entry.datatype) || entry.datatype == 7 || entry.datatype == 133 ||
        entry.datatype == 134) {
        // The format has no seconds, so they are not stored. A value that is no date is written as
        // mycdate's default date.
        const QString d = mycdate(entry.colval).format(QStringLiteral("dd/MMM/yyyy H:mm"));
        return isAccess(dbtype_) ? QLatin1Char('#') + d + QLatin1Char('#')
                                 : QLatin1Char('\'') + d + QLatin1Char('\'');
    }
    QString s = mycstr(entry.colval, QString());
    // The defined size of a Boolean column counts bytes, not characters: cutting
    // "True" to it would write "Tr".
    if (entry.datatype != db::ado::Boolean && trimmedLength(s) > entry.Maxlength)
        // MariaDB counts a character outside the BMP once, the others twice.
        s = base::leftWhole(
            s, shortWidth(entry.Maxlength),
            trimBlanks(dbtype_).compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0);
    // Quotes are doubled after the cut, so the cut cannot split a doubled pair and the added
    // quotes do not use up the column's width.
    return QLatin1Char('\'') + replapwithap(s) + QLatin1Char('\'');
}

bool qorComm::updateDataTable(const QString& tabName, const QString& updtype,
                              base::Collection& tmpcollval, const QString& wherecond,
                              db::Connection* othconn) const {
    // Declared outside the try so that the handler can log how far the save came: an empty
    // statement means that it failed before the final text was built.
    QString probe, statement;
    try {
        // A connection passed in takes precedence over the object's own, but brackets and literals
        // follow dbtype_ in both cases.
        db::Connection* c = othconn ? othconn : conn_.get();
        if (!c) throw Error::standard(err::ObjectNotSet, librarySource());
        const bool brackets = isAccess(dbtype_) || isSQL(dbtype_);
        auto quoted = [brackets](const QString& name) {
            return brackets ? QLatin1Char('[') + name + QLatin1Char(']') : name;
        };

        // These pointers share the collection's objects and fix one order, on which the pairing of
        // column i with value i below depends.
        std::vector<std::shared_ptr<updateData>> entries;
        entries.reserve(size_t(tmpcollval.count()));
        for (const Value& item : tmpcollval) {
            auto e = item.objectAs<updateData>();
            if (!e) throw Error::standard(err::TypeMismatch, librarySource());
            entries.push_back(std::move(e));
        }

        QStringList columns;
        for (const auto& e : entries) columns << quoted(e->colname);
        const QString columnList = columns.join(QLatin1Char(','));
        // The condition is never true, so no row is read, yet the result still describes the type
        // and size of each column.
        probe = QLatin1String("select ") + columnList + QLatin1String(" from ") + tabName +
                QLatin1String(" where 1=2 ");
        LOGQUERY(probe, QString());
        {
            db::Recordset rs = c->query(probe);
            for (const db::Field& f : rs.fields())
                setupdatedata(tmpcollval, f.name, double(f.definedSize), f.type);
            rs.close();
        }

        QStringList values;
        // This has to follow the probe: until setupdatedata has run, the entries lack the type and
        // size that choose and cut the literals.
        for (const auto& e : entries) values << updateValueText(*e);

        // Only an exact capital "U" updates; anything else, "u" included, inserts.
        if (updtype == QLatin1String("U")) {
            QStringList sets;
            for (size_t i = 0; i < entries.size(); ++i)
                sets << quoted(entries[i]->colname) + QLatin1String(" = ") + values[qsizetype(i)];
            statement = QLatin1String("update ") + tabName + QLatin1String(" set ") +
                        sets.join(QLatin1Char(','));
            // With a blank condition the update has no where clause and changes every row of the
            // table.
            if (trimmedLength(wherecond) > 0) statement += QLatin1String(" where ") + wherecond;
        } else {
            statement = QLatin1String("insert into ") + tabName + QLatin1String(" (") + columnList +
                        QLatin1String(") values ( ") + values.join(QLatin1Char(',')) +
                        QLatin1String(" )");
        }

        // Logged before it runs, so a statement that the database refuses is in the query log as
        // well.
        LOGQUERY(statement, QStringLiteral("Final Query Of UpdatedataTable"));
        c->execute(statement);
        return true;
    } catch (const Error& e) {
        logError({}, 1,
                 QLatin1String("Error inside updatedatatable ") + probe +
                     QLatin1String(" ::updtquery ") + statement,
                 &e);
        // The user is told which table was not saved; what the database said, and
        // the statement, are in the error log.
        ui::msgBox(
            QLatin1String("Error in saving ") + tabName.trimmed() +
                QLatin1String(". The details are in the error log") +
                (logfile_.isEmpty() ? QString()
                                    : QLatin1Char(' ') + QFileInfo(logfile_).absoluteFilePath()) +
                QLatin1Char('.'),
            ui::OkOnly);
        // The error ends here, so the result is the caller's only sign of a failed save. No
        // transaction is begun or rolled back in this method; one that the caller has open remains
        // the caller's to end.
        return false;
    }
}
