#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace labreport {

// A department's digital signature (table QV_DigtSign): the picture the lab
// report's footer prints, with its size and place in inches. One row per
// department; a row made here takes the department code as its own code.
struct SignatureRow {
    QString Code;
    QString DeptCode;
    double lft = 0, ht = 0, wid = 0, tp = 0;  // inches
    QByteArray Digitalimage;                  // the picture as stored
    bool locawithsignatory = false;
    bool IsStrechable = false;
};

// The row of a department (selected by DeptCode), or nothing.
std::optional<SignatureRow> ReadSignatureRow(const QString& dcode, db::Connection* conn = nullptr);

// Inserts or updates the department's row in one transaction. The picture is
// written only when `withPicture` (a row saved without a new picture keeps the
// stored one).
void SaveSignatureRow(const SignatureRow& row, bool withPicture, db::Connection* conn = nullptr);

// Deletes the department's row and takes the department's "has a digital
// signature" mark away with it, in one transaction, so the footer never looks
// for a picture that is gone.
void DeleteSignatureRow(const QString& dcode, db::Connection* conn = nullptr);

// The picture of a file the user chose, decoded in memory. Only raster
// pictures are taken (GIF, JPEG, BMP, PNG); anything else, an empty file or one
// that cannot be read gives nothing, with the reason in `error`.
std::optional<QImage> ReadSignaturePicture(const QString& path, QString* error);

// The bytes stored for a picture: PNG, whatever the chosen file was, so the
// footer and the department master only ever decode one lossless format.
QByteArray SignatureBytes(const QImage& picture);

}  // namespace labreport
