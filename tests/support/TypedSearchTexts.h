#pragma once
// Texts as the front desk types them into a search (a backslash, "%", "_", a quote,
// plain letters), the stored texts they are looked for in, and which of those a
// search must find: the stored texts that hold the typed text as it stands.
#include <QString>
#include <QStringList>

namespace testsupport {

enum class Found { Anywhere, AtTheStart, AtTheEnd };

inline const QStringList& StoredSearchTexts() {
    static const QStringList texts{"Anil\\Shah", "Rate 50%",   "Rate 50X",
                                   "Ravi_Kumar", "RaviXKumar", "Kevin O'Brien"};
    return texts;
}

inline const QStringList& TypedSearchTexts() {
    static const QStringList texts{"\\",       "l\\S",    "Anil\\", "\\Shah", "%",      "0%",
                                   "Rate 50%", "_",       "i_K",    "Ravi_",  "_Kumar", "'B",
                                   "Kevin O'", "Rate 50", "Ravi",   "Kumar",  "Rate 5_"};
    return texts;
}

// The stored texts (of `stored`, in its order) that hold `typed` where `found` says.
inline QStringList FoundAsTyped(const QString& typed, Found found,
                                const QStringList& stored = StoredSearchTexts()) {
    QStringList out;
    for (const QString& s : stored) {
        const bool holds = found == Found::AtTheStart ? s.startsWith(typed)
                           : found == Found::AtTheEnd ? s.endsWith(typed)
                                                      : s.contains(typed);
        if (holds) out << s;
    }
    return out;
}

}  // namespace testsupport
