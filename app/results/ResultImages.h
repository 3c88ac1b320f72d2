#pragma once
#include <QString>

// The images of image results. Every workstation that prints a report loads the
// file a result names, so a result only ever names a file inside the laboratory's
// folder of result images (setting "Folder of Result Images"; blank: the folder
// ResultImages in the program folder): a picture chosen elsewhere is copied in.
namespace results {

QString ResultImageFolder();

// Whether the path names a file inside the folder of result images.
bool IsResultImagePath(const QString& path);

// The path a chosen picture is stored under: the path itself when it lies in the
// folder, else a copy made there (named after the lab number, the test and the
// file). Error 75 when the copy cannot be made.
QString StoreResultImage(const QString& chosenPath, const QString& labno, const QString& testCode);

}  // namespace results
