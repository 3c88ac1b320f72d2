#pragma once
#include <QByteArray>
#include <QString>

namespace crypto {

// Writes a file that only its owner may read or write, mode 0600 from its first
// byte: the bytes go to a new file of the same folder created with that mode
// (O_CREAT|O_EXCL), which then takes the file's name whole. With replaceExisting
// false an existing file is kept and error 58 ("File already exists") is raised,
// so two programs creating the same file at once never mix their contents.
// Other failures raise error 75 naming the file.
void writePrivateFile(const QString& path, const QByteArray& bytes, bool replaceExisting);

}  // namespace crypto
