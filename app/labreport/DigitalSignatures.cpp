/*
 * Stores the signature picture of each department in QV_DigtSign and prepares the pictures that go
 * there. A chosen file passes through ReadSignaturePicture, which yields a decoded image, and
 * SignatureBytes, which turns that image into PNG bytes. Placed in Digitalimage, those bytes reach
 * the table through SaveSignatureRow when withPicture is set. Reading and deleting select by
 * DeptCode, while saving looks for the row by its Code, so a row read here and saved again must
 * keep its Code.
 */
#include "DigitalSignatures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/testlib/DepartmentRecords.h"
#include "app/testlib/Transaction.h"
#include "platform/db/Connection.h"

namespace labreport {

namespace {

const QString kTable = QStringLiteral("QV_DigtSign");

// A user picks the file, so its kind is taken from its bytes, never from its
// name; metafiles and every other vector or container kind stay out.
bool isRasterKind(const QByteArray& format) {
    // A picture the reader does not recognise has an empty format, which is not in the list and is
    // refused as well.
    static const QList<QByteArray> kinds{"gif", "jpeg", "jpg", "bmp", "png"};
    return kinds.contains(format.toLower());
}

}  // namespace

std::optional<SignatureRow> ReadSignatureRow(const QString& dcode, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select Code, DeptCode, lft, ht, wid, tp, Digitalimage, "
                       "locawithsignatory, IsStrechable from QV_DigtSign where DeptCode = ?"),
        {base::Value(dcode)});
    if (rs.eof()) return std::nullopt;
    SignatureRow row;
    row.Code = core::ToStr(rs.value(0)).trimmed();
    row.DeptCode = core::ToStr(rs.value(1));
    row.lft = core::ToDbl(rs.value(2));
    row.ht = core::ToDbl(rs.value(3));
    row.wid = core::ToDbl(rs.value(4));
    row.tp = core::ToDbl(rs.value(5));
    // A Null picture leaves Digitalimage empty, so empty bytes mean that the row has no picture.
    if (rs.value(6).isBytes()) row.Digitalimage = rs.value(6).asBytes();
    // The two switches are read differently: a stored 2 turns locawithsignatory on but leaves
    // IsStrechable off.
    row.locawithsignatory = core::ToDbl(rs.value(7)) != 0;
    row.IsStrechable = core::ToDbl(rs.value(8)) == 1;
    return row;
}

void SaveSignatureRow(const SignatureRow& row, bool withPicture, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // A Code of blanks counts as missing: with DeptCode "BIO" the row is looked up and stored
    // under "BIO".
    const QString code = row.Code.trimmed().isEmpty() ? row.DeptCode : row.Code.trimmed();
    core::RowValues values{
        {QStringLiteral("DeptCode"), base::Value(row.DeptCode)},
        {QStringLiteral("lft"), base::Value(row.lft)},
        {QStringLiteral("ht"), base::Value(row.ht)},
        {QStringLiteral("wid"), base::Value(row.wid)},
        {QStringLiteral("tp"), base::Value(row.tp)},
        {QStringLiteral("Imagesize"), base::Value(0)},
        {QStringLiteral("IsStrechable"), base::Value(row.IsStrechable ? 1 : 0)},
        {QStringLiteral("locawithsignatory"), base::Value(row.locawithsignatory ? 1 : 0)},
    };
    // On an update, a column left out of the values keeps what is stored, so the picture must not
    // be listed without a new one.
    if (withPicture)
        values.push_back({QStringLiteral("Digitalimage"), base::Value(row.Digitalimage), true});
    // The look-up and the write that depends on it belong to one transaction.
    testlib::Transaction t(c);
    const bool stored =
        !c.query(QStringLiteral("select Code from QV_DigtSign where Code = ?"), {base::Value(code)})
             .eof();
    if (stored) {
        core::WriteRow(kTable, values, QStringLiteral("Code = ?"), {base::Value(code)}, &c);
    } else {
        // An insert needs the Code as a value; an update uses it just to find the row and leaves
        // it unchanged.
        values.insert(values.begin(), core::RowValue{QStringLiteral("Code"), base::Value(code)});
        core::WriteRow(kTable, values, {}, {}, &c);
    }
    // Logged after the commit, so the entry tells of a row that is already stored.
    t.commit();
    // Whoever changes the picture printed on every report of a department is
    // remembered.
    core::LogError(
        QStringLiteral("Digital signature of department %1 saved%2 by %3")
            .arg(row.DeptCode, withPicture ? QStringLiteral(" with a new picture") : QString(),
                 core::app().currentUserName),
        true, 0);
}

void DeleteSignatureRow(const QString& dcode, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    testlib::Transaction t(c);
    c.execute(QStringLiteral("delete from QV_DigtSign where DeptCode = ?"), {base::Value(dcode)});
    // The same connection is passed on so that the mark changes within this transaction. It is
    // cleared even when the department had no row to delete.
    testlib::SetDepartmentSigned(dcode, false, &c);
    t.commit();
    core::LogError(QStringLiteral("Digital signature of department %1 deleted by %2")
                       .arg(dcode, core::app().currentUserName),
                   true, 0);
}

// `error` is written on each failure and left alone on success; it must point to a string.
std::optional<QImage> ReadSignaturePicture(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file cannot be opened: ") + file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        *error = QStringLiteral("Error while opening the file");
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader goes by the content, so an SVG file renamed to sign.png is not taken for a PNG.
    reader.setDecideFormatFromContent(true);
    const QByteArray kind = reader.format();
    // The kind is checked before decoding, so a refused kind is not decoded at all. A damaged PNG
    // passes the check but reads as a null image, and both cases end in the message below.
    const QImage picture = isRasterKind(kind) ? reader.read() : QImage();
    if (picture.isNull()) {
        *error = QStringLiteral(
            "This picture cannot be stored as a signature: choose a GIF, JPEG, BMP or PNG "
            "picture.");
        return std::nullopt;
    }
    return picture;
}

// The buffer writes straight into `bytes`; a null picture cannot be saved and gives an empty
// array.
QByteArray SignatureBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

}  // namespace labreport
