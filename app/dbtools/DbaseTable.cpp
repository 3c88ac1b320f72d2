/*
 * Reads a dBASE file whole into memory and turns its records into a recordset. ReadDbaseTable
 * takes the counts, lengths and code page from the fixed header, then the field descriptors, then
 * the memo file, and only then the records, since each step relies on the ones before. The field
 * list drives both the columns and the cutting of each record, so its order must stay that of the
 * file. DbaseFileOf and HoldsDbaseTables only look through a folder's file names and open nothing.
 */
#include "DbaseTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/CodePage.h"
#include "platform/base/Error.h"

namespace dbtools {

namespace {

// The upper half of code page 437, the DOS page of the old edition's files.
constexpr char16_t k437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// An unlisted language driver byte, zero included, falls to 437.
int codePageOf(quint8 languageDriver) {
    switch (languageDriver) {
        case 0x02:
            return 850;
        case 0x03:
        case 0x57:
        case 0x58:
        case 0x59:
            return 1252;
        case 0x64:
            return 852;
        case 0x65:
            return 866;
        case 0xC8:
            return 1250;
        case 0xC9:
            return 1251;
        default:
            return 437;
    }
}

QString decoded(const QByteArray& bytes, int codePage) {
    if (codePage != 437) return base::CodePage::decode(bytes, codePage);
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // char may be signed, so the byte is made unsigned before it serves as an index: 0x80 then
        // picks entry 0, U+00C7.
        const quint8 b = quint8(ch);
        out.append(b < 0x80 ? QChar(b) : QChar(k437High[b - 0x80]));
    }
    return out;
}

struct DbaseField {
    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// Lowest byte first: 10 27 00 00 (hex) gives 0x2710, that is 10000. The casts keep a byte above
// 0x7F from spreading its sign over the higher ones. The caller makes sure that four bytes stand
// at the offset.
quint32 le32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, int at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

base::Error notDbase(const QString& path) {
    return base::Error(
        3343, QStringLiteral("Unrecognized database format '") + path + QStringLiteral("'."),
        QStringLiteral("ReadDbaseTable"));
}

// The record holds the number of a 512-byte block as text: "3" means the memo starts at byte 1536.
// A blank, non-numeric or zero number gives the empty text.
QString memoText(const QByteArray& memo, const QByteArray& pointer, int codePage) {
    bool ok = false;
    const qint64 block = pointer.trimmed().toLongLong(&ok);
    if (!ok || block <= 0) return {};
    const qint64 start = block * 512;
    // This also covers a missing memo file: memo is then empty and every start lies beyond it.
    if (start >= memo.size()) return {};
    // The byte 0x1A ends a memo; without one the text runs to the end of the file.
    qsizetype end = memo.indexOf('\x1A', start);
    if (end < 0) end = memo.size();
    return decoded(memo.mid(start, end - start), codePage);
}

}  // namespace

db::Recordset ReadDbaseTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(
            3078, QStringLiteral("The table '") + path + QStringLiteral("' cannot be found."),
            QStringLiteral("ReadDbaseTable"));
    const QByteArray data = file.readAll();
    // 32 bytes of fixed header and at least one more must be there, so the reads at fixed offsets
    // below stay in range.
    if (data.size() < 33) throw notDbase(path);
    const quint32 count = le32(data, 4);
    const int headerLength = le16(data, 8);
    const int recordLength = le16(data, 10);
    const int codePage = codePageOf(quint8(data[29]));
    // The header length bounds the descriptor loop, so it must lie within the data. A record has
    // at least its deletion mark, hence a length of 1 or more.
    if (headerLength > data.size() || recordLength < 1) throw notDbase(path);
    std::vector<DbaseField> fields;
    // Descriptors take 32 bytes each from offset 32 until the 0x0D mark: two fields stand at 32
    // and 64, with the mark at 96.
    for (int at = 32; at + 32 <= headerLength && data[at] != '\x0D'; at += 32) {
        DbaseField f;
        // The name fills 11 bytes and ends at the first zero byte; what follows that byte is
        // dropped.
        f.name = QString::fromLatin1(data.mid(at, 11).split('\0').first()).trimmed();
        f.type = char(QChar::fromLatin1(data[at + 11]).toUpper().toLatin1());
        f.length = quint8(data[at + 16]);
        f.decimals = quint8(data[at + 17]);
        fields.push_back(f);
    }
    if (fields.empty()) throw notDbase(path);
    QByteArray memo;
    // Both spellings are tried because file names may be case-sensitive. With neither there, the
    // table is still read and its memos come out empty.
    for (const QString& suffix : {QStringLiteral(".dbt"), QStringLiteral(".DBT")}) {
        QFile m(QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                suffix);
        if (m.open(QIODevice::ReadOnly)) {
            memo = m.readAll();
            break;
        }
    }
    std::vector<db::Field> columns;
    for (const DbaseField& f : fields) {
        int type = db::ado::VarChar;
        if (f.type == 'N' || f.type == 'F') type = db::ado::Double;
        if (f.type == 'D') type = db::ado::Date;
        if (f.type == 'M') type = db::ado::LongVarChar;
        // A logical is delivered as "True" or "False", so its column is 5 wide, not the one byte
        // it has in the file.
        columns.push_back({f.name, type, f.type == 'M' ? 65535 : f.type == 'L' ? 5 : f.length, {}});
    }
    // The cells lie in one flat list, row after row, so each branch below must add exactly one
    // cell per field, Null included.
    std::vector<base::Value> cells;
    for (quint32 r = 0; r < count; ++r) {
        // With a header of 97 bytes and records of 20, record 2 starts at 97 + 2 * 20 = 137.
        const qsizetype at = qsizetype(headerLength) + qsizetype(r) * recordLength;
        // In a file cut short, reading stops at the first incomplete record; the rows before it
        // are kept and no error is raised.
        if (at + recordLength > data.size()) break;
        if (data[at] == '*') continue;
        // The first byte of a record is its deletion mark; the fields follow it without
        // separators.
        qsizetype pos = at + 1;
        for (const DbaseField& f : fields) {
            const QByteArray raw = data.mid(pos, f.length);
            pos += f.length;
            switch (f.type) {
                case 'N':
                case 'F': {
                    bool ok = false;
                    const double v = raw.trimmed().toDouble(&ok);
                    // A blank field does not parse as a number and so becomes Null, not 0.
                    cells.push_back(ok ? base::Value(v) : base::Value::null());
                    break;
                }
                case 'L': {
                    const char c =
                        raw.isEmpty() ? '?' : char(QChar::fromLatin1(raw[0]).toUpper().toLatin1());
                    if (c == 'T' || c == 'Y')
                        cells.push_back(base::Value(QStringLiteral("True")));
                    else if (c == 'F' || c == 'N')
                        cells.push_back(base::Value(QStringLiteral("False")));
                    else
                        cells.push_back(base::Value::null());
                    break;
                }
                case 'D': {
                    // A blank or impossible date is invalid here and becomes Null; a valid one
                    // gets midnight as its time.
                    const QDate d =
                        QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
                    cells.push_back(d.isValid() ? base::Value(base::DateTime::fromQDateTime(
                                                      QDateTime(d, QTime(0, 0))))
                                                : base::Value::null());
                    break;
                }
                case 'M':
                    cells.push_back(base::Value(memoText(memo, raw, codePage)));
                    break;
                // Any other field type is read as text, untrimmed.
                default:
                    cells.push_back(base::Value(decoded(raw, codePage)));
            }
        }
    }
    return db::Recordset(std::move(columns), std::move(cells));
}

QString DbaseFileOf(const QString& folder, const QString& table) {
    const QString wanted = table.trimmed() + QStringLiteral(".dbf");
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        if (f.fileName().compare(wanted, Qt::CaseInsensitive) == 0) return f.filePath();
    // The table name is given without its extension, and the path returned includes the folder.
    return {};
}

bool HoldsDbaseTables(const QString& folder) {
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) return false;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        if (f.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace dbtools
