// The masters are written only by their records routines: every table the schema
// step declares a master is looked for in every source file of the program, and a
// file that writes one and is not among its declared writers is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include "app/core/schema/MasterTables.h"
#include "app/core/schema/PermanentTables.h"

namespace {

// The schema step's own seed rows and repairs, and the database tools (conversion
// of an older edition's data, import, repair commands, clearing of data), write
// whole tables as their work: no editor's record goes through them.
const QStringList kOwnWriters{QStringLiteral("app/core/schema/"), QStringLiteral("app/dbtools/")};

// The texts of the string literals of a source, comments left out, each with its
// line.
struct Literal {
    int line;
    QString text;
};
// Walks the source once, character by character, stepping over comments and character literals so
// that quotes inside them open nothing. Neighbouring literals are returned as separate entries.
std::vector<Literal> literalsOf(const QString& source) {
    std::vector<Literal> out;
    int line = 1;
    bool block = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        // Counted ahead of the comment test, so that newlines inside block comments also move the
        // line number on.
        if (c == QLatin1Char('\n')) ++line;
        if (block) {
            if (c == QLatin1Char('*') && i + 1 < source.size() &&
                source[i + 1] == QLatin1Char('/')) {
                block = false;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < source.size()) {
            if (source[i + 1] == QLatin1Char('/')) {
                while (i < source.size() && source[i] != QLatin1Char('\n')) ++i;
                // Steps back one place so that the loop's own increment lands on the newline and
                // it gets counted.
                --i;
                continue;
            }
            if (source[i + 1] == QLatin1Char('*')) {
                block = true;
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char('\'')) {  // a character literal, '"' among them
            // Together with the loop's increment this passes three characters for a plain literal
            // such as 'x' and four for an escaped one such as '\n'. Without it, the quote in '"'
            // would be taken as the start of a string.
            i += source.mid(i, 4).startsWith(QLatin1String("'\\")) ? 3 : 2;
            continue;
        }
        if (c != QLatin1Char('"')) continue;
        QString text;
        for (++i; i < source.size() && source[i] != QLatin1Char('"'); ++i) {
            // Of an escape only the second character is kept, so an escaped quote goes into the
            // text and does not end the literal.
            if (source[i] == QLatin1Char('\\') && i + 1 < source.size()) ++i;
            text += source[i];
        }
        out.push_back({line, text});
    }
    return out;
}

// What writes a table: a statement that inserts into, updates or deletes from it,
// or a row routine handed its name, in any letter case.
struct TableWrites {
    explicit TableWrites(const QString& table) {
        const QString name = QRegularExpression::escape(table);
        const auto options = QRegularExpression::CaseInsensitiveOption;
        // The name must follow the keyword directly, apart from blanks and an opening bracket or
        // backtick, so mydept does not match Dept. The lookahead refuses a longer name such as
        // deptx. Delete is accepted with or without from.
        statement = QRegularExpression(
            QStringLiteral("\\b(insert\\s+into|update|delete\\s+from|delete)\\s+[\\[`]?") + name +
                QStringLiteral("[\\]`]?(?![A-Za-z0-9_])"),
            options);
        // The quote right after the name makes the match exact, so "deptcut" is not taken for
        // Dept. The wrapper around the literal is optional.
        routine = QRegularExpression(
            QStringLiteral("\\b(SaveRecord|SaveRecords|WriteRow)\\s*\\(\\s*(QStringLiteral|"
                           "QLatin1String|QString::fromLatin1|QString::fromUtf8)?\\s*\\(?\\s*\"") +
                name + QLatin1Char('"'),
            options);
    }
    // The lines of a source that do.
    QList<int> in(const QString& source, const std::vector<Literal>& literals) const {
        // Statements are sought in the literals only, since SQL words elsewhere write nothing. The
        // row routines are sought in the whole source, because the routine's name stands outside
        // the quotes. Lines from the literals come first, so the list as a whole is not sorted.
        QList<int> lines;
        for (const Literal& l : literals)
            if (statement.match(l.text).hasMatch()) lines << l.line;
        for (auto m = routine.globalMatch(source); m.hasNext();) {
            const auto found = m.next();
            lines << int(source.left(found.capturedStart()).count(QLatin1Char('\n'))) + 1;
        }
        return lines;
    }
    QRegularExpression statement, routine;
};

QString sourceRoot() {
    // The macro must expand to a string literal, as QStringLiteral takes nothing else.
    return QStringLiteral(CORV_SOURCE_ROOT);
}

}  // namespace

TEST(MasterWriters, TheCheckFindsEveryKindOfWriteAndNothingElse) {
    struct Case {
        const char* source;
        bool writes;
    };
    // Tries the matcher on known snippets first, because the scan of the real sources would also
    // pass if the expressions matched nothing. The refused cases cover a read, longer names on
    // either side, both kinds of comment and a plain message.
    const Case cases[] = {
        {"c.execute(QStringLiteral(\"UPDATE Dept SET name = ? where code = ?\"), p);", true},
        {"c.execute(QStringLiteral(\"update dept set name = ?\"), p);", true},
        {"c.execute(\"insert into dept (code, name) values (?, ?)\", p);", true},
        {"c.execute(QStringLiteral(\"delete from DEPT where code = ?\"), p);", true},
        {"c.execute(QStringLiteral(\"insert into [Dept] (code) values (?)\"), p);", true},
        {"core::SaveRecord(QStringLiteral(\"dept\"), QStringLiteral(\"U\"), cols, w);", true},
        {"core::WriteRow(QStringLiteral(\"Dept\"), row, {}, {}, &c);", true},
        {"core::WriteRow( \"DEPT\", row);", true},
        {"c.query(QStringLiteral(\"select * from dept where code = ?\"), p);", false},
        {"c.execute(QStringLiteral(\"update deptx set a = 1\"), p);", false},
        {"c.execute(QStringLiteral(\"update mydept set a = 1\"), p);", false},
        {"// update dept set name\nc.query(\"select 1\");", false},
        {"/* c.execute(\"delete from dept\"); */ x = '\"';", false},
        {"ui::msgBox(QStringLiteral(\"The department was not saved\"));", false},
        {"core::WriteRow(QStringLiteral(\"deptcut\"), row);", false},
    };
    const TableWrites dept(QStringLiteral("Dept"));
    for (const Case& c : cases) {
        const QString source = QString::fromUtf8(c.source);
        EXPECT_EQ(!dept.in(source, literalsOf(source)).isEmpty(), c.writes) << c.source;
    }
}

TEST(MasterWriters, EveryMasterIsADeclaredTableWithWritersThatExist) {
    QStringList permanent;
    // Both sides are put in upper case, so the two declarations may differ in letter case.
    for (const core::TableDeclaration& t : core::PermanentTables()) permanent << t.name.toUpper();
    for (const core::MasterTable& m : core::MasterTables()) {
        EXPECT_TRUE(permanent.contains(m.table.toUpper())) << m.table.toStdString();
        EXPECT_FALSE(m.writers.isEmpty()) << m.table.toStdString();
        // A declared writer that was renamed or removed fails here, instead of staying in the list
        // unnoticed.
        for (const QString& w : m.writers)
            EXPECT_TRUE(QFile::exists(sourceRoot() + QLatin1Char('/') + w))
                << m.table.toStdString() << ": " << w.toStdString();
    }
}

TEST(MasterWriters, NoFileButAMastersRecordsRoutineWritesItsRows) {
    const QDir root(sourceRoot());
    struct Source {
        QString path;
        QString text;
        std::vector<Literal> literals;
    };
    std::vector<Source> sources;
    for (QDirIterator it(root.filePath(QStringLiteral("app")), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        // Paths are made relative to the root with forward slashes, the form used by kOwnWriters
        // and by the declared writers. The comparisons below are plain text matches and depend on
        // it.
        const QString path = root.relativeFilePath(it.next());
        bool own = false;
        for (const QString& dir : kOwnWriters) own = own || path.startsWith(dir);
        if (own) continue;
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        // The literals are taken out once per file, as the loops below go through every file again
        // for each master.
        sources.push_back({path, text, literalsOf(text)});
    }
    // Guards against an empty pass: with a wrong root no file would be found, and the loops below
    // would report nothing.
    ASSERT_GT(sources.size(), 100u) << "the program's sources were not found";
    for (const core::MasterTable& m : core::MasterTables()) {
        const TableWrites writes(m.table);
        for (const Source& s : sources) {
            if (m.writers.contains(s.path)) continue;
            // ADD_FAILURE lets the test go on, so one run lists every offending line and not just
            // the first.
            for (int line : writes.in(s.text, s.literals))
                ADD_FAILURE() << s.path.toStdString() << ":" << line << " writes master table "
                              << m.table.toStdString() << ", which only "
                              << m.writers.join(QStringLiteral(", ")).toStdString() << " may write";
        }
    }
}
