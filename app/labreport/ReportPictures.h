#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <optional>

#include "platform/db/Connection.h"

namespace labreport {

// Where and how large a picture prints: a row of LogoSettings, LogoSettingsFooter
// or QV_DigtSign, lengths in inches.
struct PicturePlace {
    QString file;  // FLNAME
    double ht = 0, wid = 0, lft = 0, tp = 0;
};

// A department's stored signature: its place and the picture decoded from the
// stored bytes (null with `error` set when they are not a picture Qt reads).
struct DepartmentSignaturePicture {
    PicturePlace place;
    QImage picture;
    QString error;
};

// The pictures of lab reports: the header logo, the footer image and the
// departments' signatures, decoded in memory (nothing is written to a file) and
// kept with their layout rows for as long as the object lives. A report makes its
// own; a run of many reports hands them one, so each picture is read and decoded
// once per run.
class ReportPictures {
public:
    // The first row of LogoSettings, LogoSettingsFooter or LogoSettingsRcpt (the
    // receipt logo); nothing when the table has no row.
    std::optional<PicturePlace> layoutRow(const QString& table, db::Connection& conn);
    // The first QV_DigtSign row of the department (matched without case or
    // surrounding blanks); nothing when it has none.
    const std::optional<DepartmentSignaturePicture>& departmentSignature(const QString& dcode,
                                                                         db::Connection& conn);
    // The picture of a file, decoded again only when the file changed. A null
    // image with `error` set when it is missing or cannot be decoded.
    QImage file(const QString& path, QString* error);

    // Decoded pictures so far (files and stored signatures).
    int decodeCount() const { return decodes_; }

private:
    struct FileEntry {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
        QString error;
    };
    QImage decode(const QByteArray& bytes, QString* error);

    QHash<QString, std::optional<PicturePlace>> rows_;
    QHash<QString, std::optional<DepartmentSignaturePicture>> signatures_;
    QHash<QString, FileEntry> files_;
    int decodes_ = 0;
};

}  // namespace labreport
