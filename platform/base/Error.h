#pragma once
#include <QString>
#include <exception>
#include <string>

namespace base {

// The numbers callers test for; the system raises and catches errors by number.
namespace err {
constexpr int InvalidCall = 5;      // also: a collection key that is missing
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int NoSuchMember = 438;
constexpr int KeyInUse = 457;       // a collection key that is present already
constexpr int NoCurrentRecord = 3021;
constexpr int ItemNotFound = 3265;
constexpr int CollectionItem = 1025;
constexpr int QueryFailed = 1122;
constexpr int NoFreeNumber = 111;
}  // namespace err

// A numbered error: what the system raises, catches, logs and shows.
class Error : public std::exception {
public:
    Error(int number, QString description, QString source = {});

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    void setSource(const QString& source) { source_ = source; }
    const char* what() const noexcept override { return what_.c_str(); }

    // The standard texts of the numbered errors that the platform itself raises.
    static QString standardText(int number);
    static Error standard(int number, const QString& source = {});

private:
    int number_;
    QString description_;
    QString source_;
    std::string what_;
};

}  // namespace base
