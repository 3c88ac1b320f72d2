/*
 * Reads picture rows and picture bytes and remembers the outcome, so repeated reports do not
 * repeat queries and decoding. Layout rows and signatures are kept by upper-cased key and are not
 * read again by the same object, even when the table changes. Files are checked for a change at
 * each call. Signatures and files both go through decode, which turns bytes into an image or an
 * error text.
 */
#include "ReportPictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "app/core/Conversions.h"

namespace labreport {

namespace {

// Reads columns by name, so it serves queries that list them in different places. The recordset
// must stand on a row.
PicturePlace PlaceOf(const db::Recordset& rs) {
    PicturePlace p;
    p.file = core::ToStr(rs.value(QStringLiteral("FLNAME")));
    p.ht = core::ToDbl(rs.value(QStringLiteral("ht")));
    p.wid = core::ToDbl(rs.value(QStringLiteral("wid")));
    p.lft = core::ToDbl(rs.value(QStringLiteral("lft")));
    p.tp = core::ToDbl(rs.value(QStringLiteral("tp")));
    return p;
}

}  // namespace

std::optional<PicturePlace> ReportPictures::layoutRow(const QString& table, db::Connection& conn) {
    const QString key = table.toUpper();
    auto it = rows_.constFind(key);
    // A remembered "no row" also counts as a hit, so an empty table is queried once.
    if (it != rows_.constEnd()) return *it;
    // Only the layout tables: the name never comes from data.
    std::optional<PicturePlace> row;
    if (key == QLatin1String("LOGOSETTINGS") || key == QLatin1String("LOGOSETTINGSFOOTER") ||
        key == QLatin1String("LOGOSETTINGSRCPT")) {
        db::Recordset rs =
            conn.query(QStringLiteral("select flname, ht, wid, lft, tp from %1").arg(table));
        if (!rs.eof()) row = PlaceOf(rs);
    }
    rows_.insert(key, row);
    return row;
}

// The reference points into the hash. Use or copy it before asking for another department, since
// an insert can move the entries.
const std::optional<DepartmentSignaturePicture>& ReportPictures::departmentSignature(
    const QString& dcode, db::Connection& conn) {
    const QString key = dcode.trimmed().toUpper();
    auto it = signatures_.find(key);
    if (it != signatures_.end()) return *it;
    std::optional<DepartmentSignaturePicture> sign;
    db::Recordset rs =
        conn.query(QStringLiteral("select Digitalimage, flname, ht, wid, lft, tp from QV_DigtSign "
                                  "where upper(trim(DeptCode)) = ? order by code"),
                   {base::Value(key)});
    if (!rs.eof()) {
        DepartmentSignaturePicture s;
        s.place = PlaceOf(rs);
        const base::Value& bytes = rs.value(0);
        // A value that is not bytes, such as null, is decoded as an empty array and so gives the
        // "No picture is stored" error.
        s.picture = decode(bytes.isBytes() ? bytes.asBytes() : QByteArray(), &s.error);
        sign = std::move(s);
    }
    return *signatures_.insert(key, std::move(sign));
}

QImage ReportPictures::file(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        if (error) *error = QStringLiteral("File not found: ") + path;
        return {};
    }
    FileEntry& e = files_[info.absoluteFilePath()];
    // A new entry has size -1, which no file has, so the first call decodes. Failures are
    // remembered too: a broken file is not tried again until its size or time changes.
    if (e.size != info.size() || e.modified != info.lastModified()) {
        e.size = info.size();
        e.modified = info.lastModified();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            // decode writes an error only on failure, so the text of an earlier attempt has to be
            // cleared first.
            e.error.clear();
            e.image = decode(f.readAll(), &e.error);
        } else {
            e.image = {};
            e.error = f.errorString();
        }
        if (!e.error.isEmpty()) e.error = info.fileName() + QStringLiteral(": ") + e.error;
    }
    if (error) *error = e.error;
    return e.image;
}

QImage ReportPictures::decode(const QByteArray& bytes, QString* error) {
    // Counts attempts, including those that give no image.
    ++decodes_;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = bytes.isEmpty() ? QStringLiteral("No picture is stored")
                                 : QStringLiteral("Invalid picture (") + reader.errorString() +
                                       QStringLiteral(")");
    return image;
}

}  // namespace labreport
