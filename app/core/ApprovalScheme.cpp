#include "ApprovalScheme.h"

#include "AppState.h"
#include "Conversions.h"
#include "ReadsTogether.h"
#include "Settings.h"
#include "syprop.h"

namespace core {

ApprovalScheme ReadApprovalScheme(db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    struct Read {
        const char* code;
        const char* fallback;  // what a missing or blank value reads as
        bool ApprovalScheme::*flag;
        int read = 0;
    };
    Read reads[] = {{"reqaproval", "", &ApprovalScheme::required},
                    {"compapprove", "", &ApprovalScheme::completeReport},
                    {"theadapprove", "", &ApprovalScheme::headWise},
                    {"apprepprit", "Y", &ApprovalScheme::printUnapproved},
                    {"reqappsig", "", &ApprovalScheme::approverSignature}};
    ReadsTogether together;
    for (Read& r : reads) r.read = AddSettingRead(QString::fromLatin1(r.code), together, conn);
    together.run(conn);
    ApprovalScheme scheme;
    base::CollectionPtr cache = SettingsCachePtr();
    for (const Read& r : reads) {
        const QString code = QString::fromLatin1(r.code);
        QString value = SettingReadValue(together, r.read, code);
        if (auto item = cache->contains(code) ? cache->object<syprop>(code) : nullptr)
            item->varval = value;
        // As the cache answers: a blank value takes the default.
        if (value.trimmed().isEmpty()) value = QString::fromLatin1(r.fallback);
        scheme.*r.flag = ToBool(value);
    }
    return scheme;
}

}  // namespace core
