#pragma once
#include <QString>

namespace testsupport {

// Makes a file or folder one this user cannot write, while the object lives: its
// write rights taken away and, for root (whom rights do not stop), the file
// system's immutable flag set. active() is false where neither works; the test is
// then skipped.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    bool active() const { return active_; }

private:
    QString path_;
    unsigned mode_ = 0;
    bool immutable_ = false;
    bool active_ = false;
};

}  // namespace testsupport
