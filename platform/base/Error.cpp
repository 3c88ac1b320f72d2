/*
 * Builds numbered errors and supplies the fixed English texts for known numbers. A call to
 * standard looks the text up through standardText and passes it to the constructor, which also
 * composes the message that what() returns later.
 */
#include "Error.h"

namespace base {

Error::Error(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    // Composed here because what() is noexcept and returns a pointer, so the bytes must live as
    // long as the error. It reads the members, as the parameters have been moved from. The source
    // is not part of it, so setSource leaves it valid.
    what_ = QStringLiteral("%1: %2").arg(number_).arg(description_).toStdString();
}

QString Error::standardText(int number) {
    switch (number) {
        case err::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
        case err::Overflow: return QStringLiteral("Overflow");
        case err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
        case err::TypeMismatch: return QStringLiteral("Type mismatch");
        case err::PathFileAccess: return QStringLiteral("Path/File access error");
        case err::PathNotFound: return QStringLiteral("Path not found");
        case err::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
        case err::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
        case err::NoSuchMember: return QStringLiteral("Object doesn't support this property or method");
        case err::KeyInUse:
            return QStringLiteral("This key is already associated with an element of this collection");
        case err::NoCurrentRecord:
            return QStringLiteral(
                "Either BOF or EOF is True, or the current record has been deleted. Requested "
                "operation requires a current record.");
        case err::ItemNotFound:
            return QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or "
                "ordinal.");
        // Numbers without a case, such as err::QueryFailed, get this general text.
        default: return QStringLiteral("Application-defined or object-defined error");
    }
}

Error Error::standard(int number, const QString& source) {
    return Error(number, standardText(number), source);
}

}  // namespace base
