#pragma once
#include <QSet>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace printing {

// A word of a text as the spell check takes it: a run of the letters A to Z and
// a to z (digits, blanks, punctuation and accented letters end it), with its
// position (0-based) in the text.
struct SpellWord {
    qsizetype start;
    QString word;
};
std::vector<SpellWord> SpellWords(const QString& text);

// The editor's shared dictionary, the table SPELLCHECK: one word a row, known
// without regard to letter case. A check reads the table once and looks its
// words up in memory; a word added goes into the table at once, so another
// workstation knows it at its next check.
class SpellDictionary {
public:
    // The longest word the table holds, as the schema declares its column.
    static constexpr int kWordWidth = 40;

    // Reads the words on the connection (the shared one when none is given).
    explicit SpellDictionary(db::Connection* conn = nullptr);

    bool knows(const QString& word) const;
    // Stores the word as written; false (nothing stored) for a word longer than
    // the table holds, which is never stored cut.
    bool add(const QString& word);

private:
    db::Connection* conn_;
    QSet<QString> words_;  // in small letters
};

}  // namespace printing
