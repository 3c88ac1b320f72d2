/*
 * Keeps the rows of systun and the in-memory cache of syprop objects in step. EnsureSettings
 * inserts the definitions whose code is missing, LoadSettings rebuilds the cache from the table,
 * and SaveSetting updates the table first and the cached object second. Reads go through
 * GetSetting, which uses the cache without a connection and the table with one; the report,
 * currency and password functions build on it. The cache has to be filled before SaveSetting is
 * called, since a code that is not cached is refused.
 */
#include "Settings.h"

#include <QDir>
#include <QSet>
#include <cmath>

#include "AppState.h"
#include "CommonFunctions.h"
#include "Conversions.h"
#include "Formatting.h"
#include "Logs.h"
#include "ProgramValues.h"
#include "ReadsTogether.h"
#include "SettingDefinition.h"
#include "SqlDialect.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WholeCharacters.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/Prompter.h"
#include "syprop.h"

namespace core {
namespace {

const QString settingsPasswordCode = QStringLiteral("sysetpwd");
const QString settingsPasswordDefault = QStringLiteral("TEMVOK");

// Applied both before hashing and before checking, which makes the settings password indifferent
// to case and outer blanks: " Abc " and "ABC" count as the same.
QString normalisedPassword(const QString& text) {
    return text.trimmed().toUpper();
}

// What a secret setting stores for a typed value: a blank stays blank (the
// reader's default applies), anything else its salted hash.
QString storedSecret(const QString& code, const QString& value) {
    if (value.trimmed().isEmpty()) return value;
    // Hashing a hash would store a password that the typed text no longer matches, so a value
    // already in hash form is kept.
    if (crypto::isPasswordHash(value)) return value.trimmed();
    const bool settingsPassword = code.compare(settingsPasswordCode, Qt::CaseInsensitive) == 0;
    // Only sysetpwd is normalised, because CheckSettingsPassword normalises what is typed; the
    // other secrets are hashed exactly as given.
    return crypto::hashPassword(settingsPassword ? normalisedPassword(value) : value);
}

struct ColumnWidths {
    int code = 12, descr = 50, value = 100, type = 1;
};

ColumnWidths widthsOf(db::Connection& conn) {
    ColumnWidths w;
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("systun"))) {
        // A size of zero or less, or one in the long text range, is no limit to cut by, so the
        // default width stays.
        if (c.size <= 0 || c.size >= db::ado::LongTextSize) continue;
        const QString n = c.name.toLower();
        if (n == QLatin1String("code"))
            w.code = int(c.size);
        else if (n == QLatin1String("descr"))
            w.descr = int(c.size);
        else if (n == QLatin1String("value"))
            w.value = int(c.size);
        else if (n == QLatin1String("type"))
            w.type = int(c.size);
    }
    return w;
}

int valueWidth(db::Connection& conn) {
    return widthsOf(conn).value;
}

// A 16-bit whole number as the system rounds it: halves to the even neighbour.
int toInt16(double x) {
    const double r = std::nearbyint(x);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and raises error 6.
    if (r < -32768 || r > 32767)
        throw base::Error::standard(6, QStringLiteral("LoadReportHeaderSettings"));
    return int(r);
}

// Oracle gets both sides upper-cased so that the code matches in any case; elsewhere the
// database's own comparison decides. Either form takes one parameter, the code.
QString codeWhere(db::Connection& conn) {
    return conn.dialect() == db::Dialect::Oracle ? QStringLiteral("upper(code)=upper(?)")
                                                 : QStringLiteral("code=?");
}

}  // namespace

void EnsureSettings(const QStringList& definitions, db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    QSet<QString> stored;
    ColumnWidths widths;
    // The stored codes are read once into a set, so each definition costs a lookup rather than a
    // query. If this read fails nothing is inserted, as it is then unknown which codes exist.
    try {
        db::Recordset rs = conn.query(QStringLiteral("select code from systun "));
        if (rs.fieldCount() > 0 && rs.field(0).definedSize > 0)
            widths.code = int(rs.field(0).definedSize);
        // Trimmed and upper-cased like key below, so a stored "SyTop " keeps out a definition of
        // "sytop".
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            stored.insert(ToStr(rs.value(0)).trimmed().toUpper());
        const ColumnWidths w = widthsOf(conn);
        widths.descr = w.descr;
        widths.value = w.value;
        widths.type = w.type;
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Error in Setting tunning variables ") + QStringLiteral("\n\r") +
                       e.description(),
                   ui::Critical);
        LogError(QStringLiteral(" Inside tunning vars "), false, 1, &e);
        return;
    }

    db::Statement insert;
    bool prepared = false;
    for (const QString& text : definitions) {
        const SettingDefinition d = SettingDefinition::parse(text);
        const QString key = d.code.toUpper();
        if (d.code.isEmpty() || stored.contains(key)) continue;
        // A code cut to the column would be a different setting, possibly one that
        // exists, so an over-long code is refused rather than stored cut.
        if (d.code.size() > widths.code) {
            ui::msgBox(QStringLiteral("Length for Code in systun [") + d.code +
                       QStringLiteral("] is greater than its length [") +
                       QString::number(widths.code) + QStringLiteral("]"));
            continue;
        }
        try {
            // Prepared at the first missing code and then reused; when nothing is missing, no
            // statement is prepared. If preparing fails the flag stays false and the next
            // definition tries again.
            if (!prepared) {
                insert =
                    conn.prepare(QStringLiteral("insert into systun (code, descr, value, type, "
                                                "pos, remarks) values (?, ?, ?, ?, ?, ?)"));
                prepared = true;
            }
            QString value = d.value;
            if (IsSecretSetting(d.code)) value = storedSecret(d.code, value);
            const bool pairCountsAsOne = conn.dialect() == db::Dialect::MySql;
            const QString caption = base::leftWhole(d.caption, widths.descr, pairCountsAsOne);
            value = base::leftWhole(value, widths.value, pairCountsAsOne);
            insert.execute(
                {d.code, caption, value, d.type.left(widths.type), d.groupNumber(), d.remarks});
            // Added at once, so a code declared twice in the list is inserted only with its first
            // definition.
            stored.insert(key);
            // A row added after the cache was filled (the general and printing
            // settings of a first start) is cached at once, so that SaveSetting
            // finds it before the next start.
            if (&conn == &SharedConnection()) {
                // LoadSettings fills the cache from the shared connection, so rows inserted
                // through another one stay out of it. The cached value is the one stored, already
                // hashed and cut.
                base::CollectionPtr cache = SettingsCachePtr();
                if (!cache->contains(d.code))
                    cache->add(base::Value(std::make_shared<syprop>(d.code, value, caption)),
                               d.code);
            }
        } catch (const base::Error& e) {
            // One bad definition must not keep the rest of the catalogue out.
            ui::msgBox(QStringLiteral("Error in Setting tunning variables ") + text +
                           QStringLiteral("\n\r") + e.description(),
                       ui::Critical);
            LogError(QStringLiteral(" Inside tunning vars "), false, 1, &e);
        }
    }
}

void LoadSettings() {
    base::CollectionPtr cache = SettingsCachePtr();
    cache->clear();
    db::Recordset rs = SharedConnection().query(QStringLiteral("select * from systun"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        auto p = std::make_shared<syprop>();
        p->varcap = ToStr(rs[QStringLiteral("descr")]);
        p->varname = ToStr(rs[QStringLiteral("code")]);
        const base::Value& v = rs[QStringLiteral("value")];
        p->varval = v.isNull() ? QString() : ToStr(v);
        // The first row read for a code is kept; a later one is reported and left out of the
        // cache.
        if (SettingsHasKey(p->varname)) {
            ui::msgBox(QStringLiteral("The following code is repeated in System Tunning (") +
                           p->varname + QStringLiteral(")"),
                       ui::Critical);
            continue;
        }
        cache->add(base::Value(p), p->varname);
    }
    rs.close();
    // Has to follow the fill, because the header values are read from the cache.
    LoadReportHeaderSettings();
}

namespace {

// The query analysis records every settings read while it is on; a password's
// stored value is not written there.
void noteSettingRead(const QString& code, const QString& result) {
    const QString shown = IsSecretSetting(code) ? QStringLiteral("****") : result;
    base::CollectionPtr cache = SettingsCachePtr();
    // The caption comes from the cache even when the value was read from the table, so a code that
    // only the table holds is logged as not found.
    if (auto item = cache->contains(code) ? cache->object<syprop>(code) : nullptr)
        LogLongQuery(QStringLiteral("Tunning ") + code + QLatin1Char(' ') + item->varcap +
                         QStringLiteral("  value ") + shown,
                     0, 1);
    else
        LogLongQuery(QStringLiteral("Tunning ") + code +
                         QStringLiteral(" Not Found in tunnig    value ") + shown,
                     0, 1);
}

}  // namespace

QString GetSetting(const base::Value& code, const QString& defaultValue,
                   base::Collection* shownCodes, db::Connection* conn) {
    const QString name = ToStr(code, QString());
    QString result;
    if (!conn) {
        result = EnsureCommonFunctions().gettunvar(name, defaultValue, shownCodes);
    } else {
        // The table path is the two-step read with a single read in it. It returns from here
        // because SettingReadValue notes the read itself; going on to the code below would log it
        // twice.
        ReadsTogether reads;
        const int read = AddSettingRead(name, reads, *conn);
        reads.run(*conn);
        return SettingReadValue(reads, read, name, defaultValue);
    }
    if (QueryAnalysisOn()) noteSettingRead(name, result);
    return result;
}

int AddSettingRead(const QString& code, ReadsTogether& reads, db::Connection& conn) {
    // The number returned identifies this read to SettingReadValue, which may be called only after
    // the same ReadsTogether has run.
    return reads.add(QStringLiteral("value"), "t",
                     QStringLiteral(" from systun where ") + codeWhere(conn), {code});
}

QString SettingReadValue(ReadsTogether& reads, int read, const QString& code,
                         const QString& defaultValue) {
    db::Recordset& rs = reads.rows(read);
    const QString result = rs.eof() ? defaultValue : ToStr(rs.value(0));
    if (QueryAnalysisOn()) noteSettingRead(code, result);
    return result;
}

void SaveSetting(const QString& code, const base::Value& value) {
    base::CollectionPtr cache = SettingsCachePtr();
    // Error 5 before anything is written when the code is not cached.
    auto item = cache->object<syprop>(code);
    if (!item) throw base::Error::standard(5, QStringLiteral("SaveSetting"));
    db::Connection& conn = SharedConnection();
    QString text = ToStr(value);
    if (IsSecretSetting(code)) text = storedSecret(code, text);
    // Cut here rather than by the database, so that the cache later receives exactly the text the
    // table was given.
    text = base::leftWhole(text, valueWidth(conn), conn.dialect() == db::Dialect::MySql);
    conn.execute(QStringLiteral("update systun set value=? where ") + codeWhere(conn),
                 {text, code});
    // Only a written value reaches the cache.
    item->varval = text;
}

bool SettingsHasKey(const QString& code) {
    return SettingsCachePtr()->contains(code);
}

void LoadReportHeaderSettings() {
    ProgramValues& v = programValues();
    // A margin of 12.5 becomes 12; one outside the 16-bit range raises, and LoadSettings passes
    // that on to its caller.
    v.ReportTopMargin = toInt16(ToDbl(GetSetting(QStringLiteral("sytop"))));
    for (int i = 0; i < 4; ++i)
        v.ReportHeaderLines[size_t(i)] =
            GetSetting(QStringLiteral("syhead%1").arg(i + 1)).trimmed();
    v.ReportLeftMargin = toInt16(ToDbl(GetSetting(QStringLiteral("syleft"))));
}

void LoadCurrencySettings() {
    ProgramValues& v = programValues();
    v.CurrCentName = GetSetting(QStringLiteral("sycurrcent"), QStringLiteral("Paise")).trimmed();
    // One setting decides both styles: Y turns lakh commas on and million commas off, any value
    // read as false does the reverse.
    v.LakhCommaStyle = ToBool(GetSetting(QStringLiteral("sycurrcomm"), QStringLiteral("Y")));
    SetMillionCommaStyle(!v.LakhCommaStyle);
    v.CurrSymbol = GetSetting(QStringLiteral("sycurrsymb"), QStringLiteral("Rs.")).trimmed();
}

// Sets more than the two paths. Million commas are switched off here, so calling this after
// LoadCurrencySettings would undo the style chosen there.
void SetLogFilePaths() {
    ProgramValues& v = programValues();
    SetMillionCommaStyle(false);
    v.BillNoWidth = 10;
    // Escape (character 27) followed by G or H, the ESC/P sequences that start and end
    // double-strike printing.
    v.BoldOnCode = QString(QChar(27)) + QLatin1Char('G');
    v.BoldOffCode = QString(QChar(27)) + QLatin1Char('H');
    const QDir folder(base::ProgramFolder::path());
    app().errorLogFile = folder.filePath(QStringLiteral("Error.txt"));
    app().queryLogFile = folder.filePath(QStringLiteral("Query.txt"));
}

// Case and outer blanks are ignored. The same three codes are written out in the query of
// ProtectSecretSettings, so a further secret code has to be added in both places.
bool IsSecretSetting(const QString& code) {
    const QString c = code.trimmed().toLower();
    return c == QLatin1String("sysetpwd") || c == QLatin1String("sypass") ||
           c == QLatin1String("symanpass");
}

void ProtectSecretSettings(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    db::Recordset rs = conn.query(QStringLiteral(
        "select code, value from systun where code in ('sysetpwd', 'sypass', 'symanpass')"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = ToStr(rs.value(0));
        const QString value = ToStr(rs.value(1));
        // Blank values are left alone so that the default still applies, and hashed ones are
        // skipped, so a second run changes nothing.
        if (value.trimmed().isEmpty() || crypto::isPasswordHash(value)) continue;
        const QString hashed = storedSecret(code, value);
        conn.execute(QStringLiteral("update systun set value=? where code=?"), {hashed, code});
        // A cached copy would otherwise keep the clear text until the next load; a code not cached
        // yet needs nothing.
        if (SettingsHasKey(code))
            if (auto item = SettingsCachePtr()->object<syprop>(code)) item->varval = hashed;
    }
}

bool CheckSettingsPassword(const QString& typed) {
    const QString stored = GetSetting(settingsPasswordCode, settingsPasswordDefault);
    const QString given = normalisedPassword(typed);
    // Each salted hash of the same password differs, so the stored one cannot be compared as text.
    // The typed password is verified in the normalised form that storedSecret hashed.
    if (crypto::isPasswordHash(stored)) return crypto::verifyPassword(given, stored);
    // A value not yet protected (an older database before its first start here),
    // or the default that a blank stored value lets apply.
    return given == normalisedPassword(stored);
}

}  // namespace core
