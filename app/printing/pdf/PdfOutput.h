#pragma once
// The PDF file being written: bytes collected in one buffer and written out in
// large pieces, a running count of the bytes (the offset the cross-reference table
// needs), and the file put in place only when it is complete.
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QSaveFile;

namespace printing::pdf {

class PdfOutput {
public:
    PdfOutput();
    ~PdfOutput();  // an output never committed leaves the previous file as it was
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Starts a new file of that name; the bytes go to a temporary file beside it.
    // A folder that is missing or refuses the file raises error 75.
    void open(const QString& path);
    bool isOpen() const { return file_ != nullptr; }
    const QString& path() const { return path_; }

    // The buffer the writer appends to; `written()` counts every byte so far.
    std::string& buffer() { return buf_; }
    std::uint64_t written() const { return flushed_ + buf_.size(); }
    void flushIfFull() {
        if (buf_.size() >= kChunk) flush();
    }

    // Writes what is left and puts the file in place of any file of its name.
    void commit();
    // Drops the temporary file; a file of the name stays as it was.
    void discard();

private:
    static constexpr size_t kChunk = 1 << 18;
    void flush();
    [[noreturn]] void fail(const QString& what);

    std::unique_ptr<QSaveFile> file_;
    QString path_;
    std::string buf_;
    std::uint64_t flushed_ = 0;
};

}  // namespace printing::pdf
