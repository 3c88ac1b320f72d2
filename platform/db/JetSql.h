#pragma once
// Makes the local SQLite file accept the Jet SQL that the system writes for the
// database type ACCESS. Private to the data layer.
#include <QString>
#include <QStringList>
#include <vector>

namespace db::jet {

struct Token {
    enum Kind { Space, Word, Quoted, String, Number, Date, Punct, Comment };
    Kind kind;
    QString text;
};

std::vector<Token> tokenize(const QString& sql);
QString join(const std::vector<Token>& tokens, size_t from = 0, size_t to = size_t(-1));

// What one statement of the system becomes on the local file.
struct Plan {
    enum Kind {
        Plain,          // run `statements` in order
        AddPrimaryKey,  // emulate ALTER TABLE ... ADD CONSTRAINT name PRIMARY KEY (columns)
        AlterColumn,    // rebuild `table` with `column` declared as `definition`
    };
    Kind kind = Plain;
    QStringList statements;
    QString table;
    QString name;        // constraint name, or the column of AlterColumn
    QStringList columns;
    QString definition;  // the mapped column definition of AlterColumn
};

Plan translate(const QString& sql);

// The SQLite column clause of one Jet column clause ("tdate dateTime null"
// becomes "tdate DATETIME null"); text columns compare as Jet compares.
// With forAdd, a NOT NULL column without a default gets one, since SQLite cannot
// add it otherwise.
QString mapColumnDefinition(const QString& definition, bool forAdd = false);

// The SQLite type word of a Jet type ("memo" gives LONGTEXT, "varchar(20)"
// VARCHAR(20)); "" when the word is no type.
QString mapTypeWord(const QString& word, const QString& size);
bool isTextType(const QString& mappedType);

// Unquotes [name], "name" or `name`.
QString unquoteName(const QString& name);

}  // namespace db::jet
