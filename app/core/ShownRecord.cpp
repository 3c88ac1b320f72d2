/*
 * Compares a record's texts in three states: as the editor showed them, as stored now, and as a
 * save leaves them. The show methods fill the first; refuseOverwrite later looks for fields whose
 * stored text no longer equals the shown one and raises kChangedSinceShown with their captions.
 * Given a list of names it counts the fields written, given a record only those the save would
 * leave different from the stored text.
 */
#include "ShownRecord.h"

#include "platform/base/Error.h"

namespace core {

void RecordTexts::set(const QString& name, const QString& text) {
    // A name already held keeps its place and first spelling and only gets the new text, so names
    // stay unique.
    for (auto& [n, t] : fields_) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            t = text;
            return;
        }
    }
    fields_.emplace_back(name, text);
}

const QString* RecordTexts::find(const QString& name) const {
    // The pointer leads into fields_, so it must not be kept past a set, which may move the
    // entries.
    for (const auto& [n, t] : fields_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

void ShownRecord::show(const QString& name, const QString& storedText, const QString& caption) {
    shown_.set(name, storedText);
    if (!caption.isEmpty()) setCaption(name, caption);
}

void ShownRecord::show(const RecordTexts& stored) {
    for (const auto& [name, text] : stored.fields()) shown_.set(name, text);
}

void ShownRecord::setCaption(const QString& name, const QString& caption) {
    captions_.set(name, caption);
}

QStringList ShownRecord::changedIn(const RecordTexts& before, const RecordTexts& edited) {
    QStringList changed;
    for (const auto& [name, text] : edited.fields()) {
        const QString* was = before.find(name);
        // A field that before lacks counts as changed.
        if (!was || *was != text) changed << name;
    }
    return changed;
}

bool ShownRecord::changedSince(const RecordTexts& stored, const QString& name) const {
    const QString* shown = shown_.find(name);
    // A field the editor never showed has nothing to compare with.
    if (!shown) return false;
    const QString* now = stored.find(name);
    return !now || *now != *shown;
}

void ShownRecord::refuseOverwrite(const RecordTexts& stored, const QStringList& written) const {
    QStringList overwritten;
    for (const QString& name : written)
        if (changedSince(stored, name)) overwritten << name;
    refuse(overwritten);
}

void ShownRecord::refuseOverwrite(const RecordTexts& stored, const RecordTexts& saved) const {
    refuse(overwrittenIn(stored, saved));
}

QStringList ShownRecord::overwrittenIn(const RecordTexts& stored, const RecordTexts& saved) const {
    QStringList overwritten;
    for (const auto& [name, after] : saved.fields()) {
        if (!changedSince(stored, name)) continue;
        // The other desk's text stays where this save leaves it as it found it.
        const QString* now = stored.find(name);
        // Shown A and stored now B: a save that leaves B passes, one that leaves A or C is named.
        if (!now || *now != after) overwritten << name;
    }
    return overwritten;
}

QString ShownRecord::refusalText(const QStringList& names) const {
    QStringList captions;
    for (const QString& name : names) {
        const QString* given = captions_.find(name);
        const QString caption = given ? *given : name;
        // Fields that share a caption are named once.
        if (!captions.contains(caption)) captions << caption;
    }
    return (subject_.isEmpty() ? QStringLiteral("The record") : subject_) +
           QStringLiteral(" was changed at another desk since it was shown here (") +
           captions.join(QStringLiteral(", ")) +
           QStringLiteral("); nothing was saved. Open it again to see what it holds now.");
}

void ShownRecord::refuse(const QStringList& names) const {
    if (names.isEmpty()) return;
    throw base::Error(kChangedSinceShown, refusalText(names), QStringLiteral("ShownRecord"));
}

}  // namespace core
