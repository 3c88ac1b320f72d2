/*
 * Reads five settings in one run of a ReadsTogether and turns them into the flags of an
 * ApprovalScheme. The constructor adds one read per row of kSchemeSettings, the caller then runs
 * them, and take() fetches each result by the number kept in reads_. The order of the table thus
 * ties setting, read and flag together.
 */
#include "ApprovalScheme.h"

#include <iterator>

#include "AppState.h"
#include "Conversions.h"
#include "ReadsTogether.h"
#include "Settings.h"
#include "syprop.h"

namespace core {

namespace {

struct SchemeSetting {
    const char* code;
    const char* fallback;  // what a missing or blank value reads as
    bool ApprovalScheme::*flag;
};
constexpr SchemeSetting kSchemeSettings[] = {
    {"reqaproval", "", &ApprovalScheme::required},
    {"compapprove", "", &ApprovalScheme::completeReport},
    {"theadapprove", "", &ApprovalScheme::headWise},
    {"apprepprit", "Y", &ApprovalScheme::printUnapproved},
    {"reqappsig", "", &ApprovalScheme::approverSignature}};

}  // namespace

ApprovalSchemeRead::ApprovalSchemeRead(ReadsTogether& reads, db::Connection& conn) {
    // A row added to the table without a larger reads_ stops the build here instead of writing
    // past the array.
    static_assert(std::size(kSchemeSettings) == sizeof(reads_) / sizeof(reads_[0]));
    for (size_t i = 0; i < std::size(kSchemeSettings); ++i)
        reads_[i] = AddSettingRead(QString::fromLatin1(kSchemeSettings[i].code), reads, conn);
}

ApprovalScheme ApprovalSchemeRead::take(ReadsTogether& reads) const {
    ApprovalScheme scheme;
    base::CollectionPtr cache = SettingsCachePtr();
    for (size_t i = 0; i < std::size(kSchemeSettings); ++i) {
        const SchemeSetting& s = kSchemeSettings[i];
        const QString code = QString::fromLatin1(s.code);
        QString value = SettingReadValue(reads, reads_[i], code);
        // The cached item gets the value as read, before the fallback replaces a blank one; a code
        // the cache lacks is not added.
        if (auto item = cache->contains(code) ? cache->object<syprop>(code) : nullptr)
            item->varval = value;
        // As the cache answers: a blank value takes the default.
        if (value.trimmed().isEmpty()) value = QString::fromLatin1(s.fallback);
        scheme.*s.flag = ToBool(value);
    }
    return scheme;
}

ApprovalScheme ReadApprovalScheme(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    ReadsTogether together;
    const ApprovalSchemeRead read(together, conn);
    together.run(conn);
    return read.take(together);
}

}  // namespace core
