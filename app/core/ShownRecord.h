#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace core {

// The refusal of a save that would store over what another desk changed since the
// editor showed the record (ShownRecord::refuseOverwrite).
inline constexpr int kChangedSinceShown = 1135;

// A record as an editor compares it: its fields in their order, each as one text
// under its name (a column, a setting's code, a part of a record such as a bill's
// lines). Names are matched without regard to case.
class RecordTexts {
public:
    void set(const QString& name, const QString& text);
    // Null for a field the record does not hold (a row deleted meanwhile).
    const QString* find(const QString& name) const;
    const std::vector<std::pair<QString, QString>>& fields() const { return fields_; }

private:
    std::vector<std::pair<QString, QString>> fields_;
};

// What an editor showed of a record, kept from the moment it showed it to its save:
// the one check of "what the screen showed is still what is stored".
//
// An editor that loads a record and writes it back writes only the fields its user
// changed (changedIn). Its save, in its transaction under the save lock, reads the
// record again and refuses with kChangedSinceShown where another desk changed a
// field since it was shown that the save would store otherwise; the user is told
// which, and that nothing was saved:
//
//     shown_ = core::ShownRecord(QStringLiteral("The consultant ") + code);
//     shown_.show(QStringLiteral("email"), storedText, QStringLiteral("E-mail"));
//     ...
//     core::SaveLock lock(conn);
//     core::InTransaction(conn, [&] {
//         lock.take();
//         const QStringList written = shown_.changedIn(edited);
//         shown_.refuseOverwrite(readAgain(conn), written);
//         write(written);
//     });
//
// A save that can only write a record whole (a bill's lines, a test's definition)
// reads it before and after its writing, in the same transaction, and refuses
// with refuseOverwrite(before, after): a field another desk changed since it was
// shown is refused only where the save would have changed it again. So does an
// editor whose changes are texts as stored, with the stored record and its
// changes over it.
class ShownRecord {
public:
    ShownRecord() = default;
    // `subject` names the record as its user knows it ("The test HB").
    explicit ShownRecord(QString subject) : subject_(std::move(subject)) {}

    // A field as the editor showed it, as stored (not as the editor's box holds
    // it); `caption` is what the screen calls it (the name when blank).
    void show(const QString& name, const QString& storedText, const QString& caption = {});
    void show(const RecordTexts& stored);
    // A field's caption as the user reads it in a refusal.
    void setCaption(const QString& name, const QString& caption);
    bool isEmpty() const { return shown_.fields().empty(); }
    const RecordTexts& texts() const { return shown_; }

    // The fields whose text in `edited` differs from `before`, both as the
    // editor's boxes hold them (a box's text, a check's "Y"/"N"): the fields its
    // user changed, the only ones its save writes. A field `edited` lacks is not
    // changed.
    static QStringList changedIn(const RecordTexts& before, const RecordTexts& edited);

    // Raises kChangedSinceShown when another desk changed since they were shown
    // (their text in `stored`, read again under the save lock, differs; a field
    // `stored` lacks has changed) fields the save stores: the fields `written`
    // names.
    void refuseOverwrite(const RecordTexts& stored, const QStringList& written) const;
    // The same where the save's texts are known as stored: `saved` is the record as
    // the save leaves it (written whole and read again in its transaction, or the
    // stored texts with the user's changes); a field another desk changed counts
    // only where the save leaves a text other than that desk's.
    void refuseOverwrite(const RecordTexts& stored, const RecordTexts& saved) const;
    // The fields that refusal names, without refusing: for a save that leaves
    // them and stores the rest.
    QStringList overwrittenIn(const RecordTexts& stored, const RecordTexts& saved) const;

    // The words of the refusal for the fields named (their captions).
    QString refusalText(const QStringList& names) const;

private:
    bool changedSince(const RecordTexts& stored, const QString& name) const;
    void refuse(const QStringList& names) const;

    QString subject_;
    RecordTexts shown_;
    RecordTexts captions_;
};

}  // namespace core
