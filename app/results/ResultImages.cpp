/*
 * Keeps the pictures of results in one folder, copying in those chosen elsewhere. StoreResultImage
 * first asks IsResultImagePath, and both take the folder from ResultImageFolder, so a changed
 * setting applies from the next call.
 */
#include "ResultImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/core/Settings.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"

namespace results {

QString ResultImageFolder() {
    const QString set = core::GetSetting(QStringLiteral("lbimgdir")).trimmed();
    const QString folder =
        set.isEmpty() ? base::ProgramFolder::path() + QStringLiteral("/ResultImages") : set;
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool IsResultImagePath(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    // Canonical paths resolve links and "..", and are empty for a file or folder that does not
    // exist, which then counts as outside.
    const QString folder = QFileInfo(ResultImageFolder()).canonicalFilePath();
    const QString file = QFileInfo(path.trimmed()).canonicalFilePath();
    // The added slash keeps a neighbour such as "ResultImages2" from matching.
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

QString StoreResultImage(const QString& chosenPath, const QString& labno, const QString& testCode) {
    if (IsResultImagePath(chosenPath)) return QFileInfo(chosenPath.trimmed()).canonicalFilePath();
    const QString folder = ResultImageFolder();
    if (!QDir().mkpath(folder))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("The folder of result images cannot be made: ") + folder);
    // Only letters, digits, points, dashes and underscores in the copy's name.
    QString name = labno.trimmed() + QLatin1Char('_') + testCode.trimmed() + QLatin1Char('_') +
                   QFileInfo(chosenPath).fileName();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-' && c != u'_') c = u'_';
    QString target = folder + QLatin1Char('/') + name;
    // A taken name gets a number in front, from 2 upwards, because QFile::copy does not overwrite
    // an existing file.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder + QLatin1Char('/') + QString::number(n) + QLatin1Char('_') + name;
    if (!QFile::copy(chosenPath, target))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("The picture cannot be copied to the folder of result "
                                         "images: ") +
                              chosenPath);
    // The same canonical form as for a picture already in the folder.
    return QFileInfo(target).canonicalFilePath();
}

}  // namespace results
