/*
 * Turns a statement in Jet's dialect into a Plan: either statements SQLite can run, or the details
 * of a key or column change that the caller has to carry out. tokenize cuts the text into tokens
 * that together hold every character, the rewrites edit that token list, and join glues it back,
 * so literals and quoted names are not mistaken for syntax. translate handles the ALTER, DROP,
 * CREATE and DELETE forms first and then applies rewriteExpressions to what remains. The result
 * may call jet_plus, jet_left, jet_right or jet_isnull, so it needs a connection prepared by
 * registerFunctions.
 */
#include "JetSql.h"

#include <QRegularExpression>

#include "platform/base/DateTime.h"

namespace db::jet {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Matches unquoted words only, so a column written [select] or "from" is never taken for a
// keyword.
bool is(const Token& t, const char* word) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Each character lands in exactly one token, blanks and comments included, so joining the tokens
// gives the input back. Nothing fails here: an unclosed text, name or block comment runs to the
// end and is left for SQLite to refuse.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) ++i;
            out.push_back({Token::Space, sql.mid(start, i - start)});
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql[i] == QLatin1Char('\'')) {
                    // A doubled quote is part of the text, not its end: 'it''s' stays one token.
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Token::String, sql.mid(start, i - start)});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A bracket closes with its counterpart, the other two quotes with themselves.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n && sql[i] != close) ++i;
            if (i < n) ++i;
            out.push_back({Token::Quoted, sql.mid(start, i - start)});
        } else if (c == QLatin1Char('#')) {
            // A date literal runs to the next # on the same line; a lone # is punctuation.
            int j = i + 1;
            while (j < n && sql[j] != QLatin1Char('#') && sql[j] != QLatin1Char('\n')) ++j;
            // Without a second # before the line ends, just the one character is consumed and
            // scanning goes on right behind it.
            if (j < n && sql[j] == QLatin1Char('#')) {
                i = j + 1;
                out.push_back({Token::Date, sql.mid(start, i - start)});
            } else {
                ++i;
                out.push_back({Token::Punct, QString(c)});
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            out.push_back({Token::Comment, sql.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            out.push_back({Token::Comment, sql.mid(start, i - start)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.'))) ++i;
            // The exponent is taken only when a digit follows, with or without a sign: 1e5 and
            // 1e-5 are numbers, while in "1e" the letter is left for the word test below.
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))) ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit()) ++i;
                }
            }
            // "1a" and the like stay one word.
            if (i < n && isWordChar(sql[i])) {
                while (i < n && isWordChar(sql[i])) ++i;
                out.push_back({Token::Word, sql.mid(start, i - start)});
            } else {
                out.push_back({Token::Number, sql.mid(start, i - start)});
            }
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i])) ++i;
            out.push_back({Token::Word, sql.mid(start, i - start)});
        } else {
            // Two-character operators stay in one token, so later code can compare an operator as
            // a whole.
            const QString two = sql.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
                two == QLatin1String("||") || two == QLatin1String("!=")) {
                i += 2;
                out.push_back({Token::Punct, two});
            } else {
                ++i;
                out.push_back({Token::Punct, QString(c)});
            }
        }
    }
    return out;
}

// The end is cut to the token count and a start behind it gives an empty text. Callers may
// therefore pass matchingParen's result, or one more, without testing whether a parenthesis was
// found.
QString join(const std::vector<Token>& tokens, size_t from, size_t to) {
    QString s;
    to = std::min(to, tokens.size());
    for (size_t i = from; i < to; ++i) s += tokens[i].text;
    return s;
}

// Strips one matching pair of quotes: [my table] gives my table. A name without a matching pair is
// just trimmed.
QString unquoteName(const QString& name) {
    QString n = name.trimmed();
    if (n.size() >= 2 && ((n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) ||
                          (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"'))) ||
                          (n.startsWith(QLatin1Char('`')) && n.endsWith(QLatin1Char('`')))))
        return n.mid(1, n.size() - 2);
    return n;
}

namespace {

// Index of the next token that is not blank or a comment, from i on; tokens.size() when none.
size_t nextSolid(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && (t[i].kind == Token::Space || t[i].kind == Token::Comment)) ++i;
    // An index already past the end comes back as it is, so lookups can be chained and a bounds
    // check on the last covers the earlier ones.
    return i;
}

// Takes the token with both its # signs and returns a quoted ISO text, the form in which the date
// functions write their results.
QString dateLiteral(const QString& token) {
    const QString inner = token.mid(1, token.size() - 2).trimmed();
    // Jet reads numeric dates month first (#1/5/2024# is 5 January) unless that
    // cannot be a date; the named-month forms are read as written.
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2,4})(.*)$"));
    const auto m = us.match(inner);
    std::optional<base::DateTime> d;
    if (m.hasMatch()) {
        int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        int month = a, day = b;
        // #13/5/2024# has no 13th month, so the two change places: month 5, day 13. With both
        // above 12 nothing is swapped and the parse decides.
        if (a > 12 && b <= 12) std::swap(month, day);
        // The parts are put together again day first: #1/5/2024# is handed on as 5/1/2024.
        // Whatever followed the year, such as a time, goes along.
        d = base::DateTime::parse(QStringLiteral("%1/%2/%3%4").arg(day).arg(month).arg(m.captured(3), m.captured(4)));
    } else {
        d = base::DateTime::parse(inner);
    }
    if (!d) return token;  // left as it is: SQLite refuses it and says where
    return QLatin1Char('\'') + d->toIso() + QLatin1Char('\'');
}

// Split a token range at top-level commas.
std::vector<std::pair<size_t, size_t>> splitTopLevel(const std::vector<Token>& t, size_t from, size_t to) {
    // The ranges are half open and leave the commas out. Commas inside parentheses do not split,
    // so "a DECIMAL(10,2), b INT" gives two parts. An empty range still gives one, empty, part.
    std::vector<std::pair<size_t, size_t>> parts;
    int depth = 0;
    size_t start = from;
    for (size_t i = from; i < to; ++i) {
        if (t[i].kind != Token::Punct) continue;
        if (t[i].text == QLatin1String("(")) ++depth;
        else if (t[i].text == QLatin1String(")")) --depth;
        else if (t[i].text == QLatin1String(",") && depth == 0) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, to});
    return parts;
}

// Index of the ")" matching the "(" at i.
size_t matchingParen(const std::vector<Token>& t, size_t i) {
    // Gives t.size() when the parenthesis is never closed, unlike the searches further down, which
    // give npos.
    int depth = 0;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j].kind != Token::Punct) continue;
        if (t[j].text == QLatin1String("(")) ++depth;
        else if (t[j].text == QLatin1String(")") && --depth == 0) return j;
    }
    return t.size();
}

// Words that end an operand of +: clause words and the operators below + in Jet.
bool isOperandBoundary(const Token& t) {
    // LEFT and RIGHT are listed as join words. Calls of the functions of that name carry their
    // jet_ names by the time rewritePlus asks, so they still count as operands.
    static const char* const words[] = {
        "select",  "from",   "where",  "and",    "or",     "not",   "on",       "when",  "then",
        "else",    "case",   "set",    "by",     "having", "as",    "like",     "is",    "in",
        "between", "values", "into",   "join",   "union",  "limit", "distinct", "all",   "top",
        "escape",  "group",  "order",  "asc",    "desc",   "inner", "left",     "right", "outer",
        "exists",  "with",   "update", "insert", "delete", "mod"};
    if (t.kind != Token::Word) return false;
    for (const char* w : words)
        if (is(t, w)) return true;
    return false;
}

bool isPunct(const Token& t, const char* p) {
    return t.kind == Token::Punct && t.text == QLatin1String(p);
}

// The operators that bind tighter than +, so their whole product belongs to one operand of it.
bool isMultiplying(const Token& t) {
    return isPunct(t, "*") || isPunct(t, "/") || isPunct(t, "\\") || isPunct(t, "%") ||
           isPunct(t, "^") || is(t, "mod");
}

// True when the token can end an operand, so that a + after it is the binary one.
bool endsOperand(const Token& t) {
    switch (t.kind) {
        case Token::Number:
        case Token::String:
        case Token::Quoted:
        case Token::Date:
            return true;
        case Token::Word:
            // After a clause word no operand has ended, so in "select +1" the + is a sign. END
            // closes a CASE, which is a value.
            return !isOperandBoundary(t) || is(t, "end");
        case Token::Punct:
            return t.text == QLatin1String(")") || t.text == QLatin1String("?");
        default:
            return false;
    }
}

size_t prevSolid(const std::vector<Token>& t, size_t i) {
    // i is one past the place to look from; npos when there is none.
    while (i > 0) {
        --i;
        if (t[i].kind != Token::Space && t[i].kind != Token::Comment) return i;
    }
    return std::string::npos;
}

// The unsigned index is tested before it is lowered, so the loop reaches token 0 and stops without
// wrapping round.
size_t matchingParenBack(const std::vector<Token>& t, size_t close) {
    int depth = 0;
    for (size_t j = close + 1; j-- > 0;) {
        if (isPunct(t[j], ")"))
            ++depth;
        else if (isPunct(t[j], "(") && --depth == 0)
            return j;
    }
    return std::string::npos;
}

// Counts nested CASE words, beginning with the one at caseAt, so the END of an inner CASE is not
// taken for the outer one.
size_t matchingEnd(const std::vector<Token>& t, size_t caseAt) {
    int depth = 0;
    for (size_t j = caseAt; j < t.size(); ++j) {
        if (is(t[j], "case"))
            ++depth;
        else if (is(t[j], "end") && --depth == 0)
            return j;
    }
    return std::string::npos;
}

// The mirror of matchingEnd, walking back from an END to the CASE that opened it.
size_t matchingCase(const std::vector<Token>& t, size_t endAt) {
    int depth = 0;
    for (size_t j = endAt + 1; j-- > 0;) {
        if (is(t[j], "end"))
            ++depth;
        else if (is(t[j], "case") && --depth == 0)
            return j;
    }
    return std::string::npos;
}

// The first token of the operand that ends at `last` (a name, a literal, a call,
// a parenthesis or a CASE), or npos.
size_t primaryStart(const std::vector<Token>& t, size_t last) {
    const Token& tok = t[last];
    size_t start = last;
    if (isPunct(tok, ")")) {
        start = matchingParenBack(t, last);
        if (start == std::string::npos) return start;
        // A word before the parenthesis makes it a call and belongs to the operand, as in len(x).
        // A clause word does not: in "in (1, 2)" the operand starts at the parenthesis.
        const size_t name = prevSolid(t, start);
        if (name != std::string::npos && t[name].kind == Token::Word && !isOperandBoundary(t[name]))
            start = name;
        else
            return start;
    } else if (is(tok, "end")) {
        return matchingCase(t, last);
    } else if (!endsOperand(tok)) {
        return std::string::npos;
    }
    // Qualified names: table.column, [table]![column].
    for (;;) {
        // Steps back over a separator and the name before it for as long as there are any: from c
        // in a.b.c to b, then to a.
        const size_t dot = prevSolid(t, start);
        if (dot == std::string::npos || !(isPunct(t[dot], ".") || isPunct(t[dot], "!"))) break;
        const size_t owner = prevSolid(t, dot);
        if (owner == std::string::npos ||
            !(t[owner].kind == Token::Word || t[owner].kind == Token::Quoted))
            break;
        start = owner;
    }
    return start;
}

// One past the last token of the operand that starts at `first`, or npos.
size_t primaryEnd(const std::vector<Token>& t, size_t first) {
    // Signs in front belong to the operand, so "a + -b" takes -b as its right side.
    size_t i = first;
    while (i < t.size() && (isPunct(t[i], "-") || isPunct(t[i], "+"))) i = nextSolid(t, i + 1);
    if (i >= t.size()) return std::string::npos;
    const Token& tok = t[i];
    if (isPunct(tok, "(")) {
        const size_t close = matchingParen(t, i);
        return close < t.size() ? close + 1 : std::string::npos;
    }
    // CASE has to be tested before the clause words, because it is one of them and would otherwise
    // end the search with npos.
    if (is(tok, "case")) {
        const size_t end = matchingEnd(t, i);
        return end == std::string::npos ? end : end + 1;
    }
    if (tok.kind == Token::Word && isOperandBoundary(tok)) return std::string::npos;
    if (!(tok.kind == Token::Word || tok.kind == Token::Number || tok.kind == Token::String ||
          tok.kind == Token::Quoted || tok.kind == Token::Date || isPunct(tok, "?")))
        return std::string::npos;
    size_t end = i + 1;
    // Follows qualifiers forward as primaryStart does backward. A parenthesis behind the name is
    // taken in as an argument list, though not behind a quoted name.
    if (tok.kind == Token::Word || tok.kind == Token::Quoted) {
        for (;;) {
            const size_t dot = nextSolid(t, end);
            if (dot >= t.size() || !(isPunct(t[dot], ".") || isPunct(t[dot], "!"))) break;
            const size_t part = nextSolid(t, dot + 1);
            if (part >= t.size() || !(t[part].kind == Token::Word || t[part].kind == Token::Quoted))
                break;
            end = part + 1;
        }
        const size_t open = nextSolid(t, end);
        if (tok.kind == Token::Word && open < t.size() && isPunct(t[open], "(")) {
            const size_t close = matchingParen(t, open);
            if (close >= t.size()) return std::string::npos;
            end = close + 1;
        }
    }
    return end;
}

// Jet's + joins texts and adds numbers; SQLite's + only adds. Every binary + becomes
// jet_plus(left, right), which decides by the values: its left operand reaches back
// over the + and - before it (they bind from the left) and the products; the right
// one is the next product.
void rewritePlus(std::vector<Token>& t) {
    // "a - b + c * 2" becomes jet_plus(a - b , c * 2). In "a + b + c" the first + gives jet_plus(a
    // , b), and that call is then the left operand of the second, so the nesting follows the order
    // of evaluation. A + whose operands cannot be made out stays as it is.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!isPunct(t[i], "+")) continue;
        const size_t before = prevSolid(t, i);
        if (before == std::string::npos || !endsOperand(t[before])) continue;  // a sign
        size_t left = primaryStart(t, before);
        // Widens the left side one operator at a time. Any other operator ends it: "x = a + b"
        // keeps x outside, and "a & b + c" becomes a || jet_plus(b , c), because & binds weaker
        // than + in Jet.
        while (left != std::string::npos) {
            const size_t op = prevSolid(t, left);
            if (op == std::string::npos ||
                !(isMultiplying(t[op]) || isPunct(t[op], "-") || isPunct(t[op], "+")))
                break;
            const size_t prev = prevSolid(t, op);
            const size_t more =
                prev != std::string::npos ? primaryStart(t, prev) : std::string::npos;
            if (more == std::string::npos) {
                // No operand stands before this + or -, so it is the sign of the first one: in "-a
                // + b" the left side is -a.
                if (isPunct(t[op], "-") || isPunct(t[op], "+")) left = op;  // a leading sign
                break;
            }
            left = more;
        }
        if (left == std::string::npos) continue;
        const size_t firstRight = nextSolid(t, i + 1);
        size_t right = primaryEnd(t, firstRight);
        // Only products extend the right side. In "a + b - c" the subtraction stays outside and
        // works on the result of the call.
        while (right != std::string::npos) {
            const size_t op = nextSolid(t, right);
            if (op >= t.size() || !isMultiplying(t[op])) break;
            const size_t more = primaryEnd(t, nextSolid(t, op + 1));
            if (more == std::string::npos) break;
            right = more;
        }
        if (right == std::string::npos) continue;
        std::vector<Token> call;
        call.push_back({Token::Word, QStringLiteral("jet_plus")});
        call.push_back({Token::Punct, QStringLiteral("(")});
        // The operand tokens are copied with their blanks and comments, and only then is the old
        // range replaced, since the erase would invalidate what is being copied.
        call.insert(call.end(), t.begin() + long(left), t.begin() + long(i));
        call.push_back({Token::Punct, QStringLiteral(",")});
        call.insert(call.end(), t.begin() + long(i) + 1, t.begin() + long(right));
        call.push_back({Token::Punct, QStringLiteral(")")});
        t.erase(t.begin() + long(left), t.begin() + long(right));
        t.insert(t.begin() + long(left), call.begin(), call.end());
        // Scanning resumes at the start of the call, so a + inside the right operand, as in "a +
        // (b + c)", is still found. Each replacement removes one +, so the loop comes to an end.
        i = left;
    }
}

// The expression-level rewrites every statement gets.
void rewriteExpressions(std::vector<Token>& t) {
    // Works on tokens, so an & or the word left inside a text literal is not touched. Running it
    // again over its own output changes nothing, which mapColumnDefinition relies on when ALTER
    // TABLE has already rewritten the statement.
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        if (tok.kind == Token::Date) {
            tok.kind = Token::String;
            tok.text = dateLiteral(tok.text);
        } else if (tok.kind == Token::Punct && tok.text == QLatin1String("&")) {
            tok.text = QStringLiteral("||");
        } else if (tok.kind == Token::Word) {
            // What follows the word tells a function from a keyword: left(a, 2) is renamed, LEFT
            // JOIN stays.
            const size_t nx = nextSolid(t, i + 1);
            const bool call = nx < t.size() && t[nx].kind == Token::Punct && t[nx].text == QLatin1String("(");
            // LEFT, RIGHT and ISNULL are keywords to SQLite; as functions they get
            // names of their own.
            if (call && (is(tok, "left") || is(tok, "right") || is(tok, "isnull")))
                tok.text = QStringLiteral("jet_") + tok.text.toLower();
            else if (is(tok, "distinctrow"))
                tok.text = QStringLiteral("DISTINCT");
        }
    }
    // Must come after the renaming above: under their old names LEFT( and RIGHT( would count as
    // clause words and cut an operand short.
    rewritePlus(t);
    // SELECT [DISTINCT] TOP n ... becomes SELECT [DISTINCT] ... LIMIT n, the LIMIT at
    // the end of that select (before the parenthesis that closes a subquery).
    for (size_t i = 0; i < t.size(); ++i) {
        // "select top 5 a from t order by b" becomes "select a from t order by b LIMIT 5". Every
        // SELECT is looked at, so a subquery with its own TOP gets its own LIMIT.
        if (!is(t[i], "select")) continue;
        size_t j = nextSolid(t, i + 1);
        if (j < t.size() && (is(t[j], "distinct") || is(t[j], "all"))) j = nextSolid(t, j + 1);
        if (j >= t.size() || !is(t[j], "top")) continue;
        const size_t k = nextSolid(t, j + 1);
        // TOP followed by anything but a literal number is left as written.
        if (k >= t.size() || t[k].kind != Token::Number) continue;
        const QString n = t[k].text;
        size_t after = k + 1;
        if (after < t.size() && t[after].kind == Token::Space) ++after;
        // optional PERCENT is not supported by SQLite; it is left in place to fail loudly
        t.erase(t.begin() + long(j), t.begin() + long(after));
        int depth = 0;
        size_t end = t.size();
        for (size_t m = i + 1; m < t.size(); ++m) {
            if (t[m].kind != Token::Punct) continue;
            if (t[m].text == QLatin1String("(")) ++depth;
            else if (t[m].text == QLatin1String(")")) {
                // At depth 0 this parenthesis was opened before the SELECT, so it closes the
                // subquery and the LIMIT belongs in front of it.
                if (depth == 0) {
                    end = m;
                    break;
                }
                --depth;
            } else if (t[m].text == QLatin1String(";") && depth == 0) {
                end = m;
                break;
            }
        }
        t.insert(t.begin() + long(end), Token{Token::Word, QStringLiteral(" LIMIT ") + n});
    }
}

// The loop runs one step past the last token, so a final statement without a semicolon is added
// too. Empty pieces are dropped: "a;;b;" gives two statements. A semicolon inside a text literal
// belongs to that token and does not split.
QStringList splitStatements(const std::vector<Token>& t) {
    QStringList out;
    size_t start = 0;
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || (t[i].kind == Token::Punct && t[i].text == QLatin1String(";"))) {
            const QString s = join(t, start, i).trimmed();
            if (!s.isEmpty()) out << s;
            start = i + 1;
        }
    }
    return out;
}

// Must stay in step with mapTypeWord: a word listed here but unknown there would give a column an
// empty type. A word missing here leaves its column definition without a mapping.
const char* const kTypeWords[] = {
    "memo", "text", "longtext", "note", "longchar", "ntext", "mediumtext", "clob", "varchar", "nvarchar",
    "varchar2", "char", "nchar", "character", "string", "date", "datetime", "time", "timestamp",
    "smalldatetime", "integer", "int", "long", "counter", "autoincrement", "identity", "smallint",
    "short", "byte", "tinyint", "bigint", "float", "double", "number", "real", "single", "decimal",
    "numeric", "dec", "currency", "money", "bit", "yesno", "logical", "boolean", "bool", "image",
    "blob", "longbinary", "oleobject", "general", "binary", "varbinary"};

bool isTypeWord(const QString& w) {
    for (const char* k : kTypeWords)
        if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// Returns the type name to declare, or an empty string for an unknown word. The size is used for
// VARCHAR, CHAR and DECIMAL and dropped for the others. SQLite keeps a declared type as written,
// so names such as DATETIME or BIT can be read back from the table.
QString mapTypeWord(const QString& word, const QString& size) {
    const QString w = word.toLower();
    const QString sz = size.trimmed();
    // Puts the given size in parentheses behind the name, or the default when none was given:
    // varchar becomes VARCHAR(255), varchar(50) becomes VARCHAR(50).
    auto sized = [&](const char* name, const QString& dflt) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name), sz.isEmpty() ? dflt : sz);
    };
    if (w == "memo" || w == "longtext" || w == "note" || w == "longchar" || w == "ntext" ||
        w == "mediumtext" || w == "clob")
        return QStringLiteral("LONGTEXT");
    if (w == "text" || w == "string") return sz.isEmpty() ? QStringLiteral("VARCHAR(255)") : sized("VARCHAR", sz);
    if (w == "varchar" || w == "nvarchar" || w == "varchar2") return sized("VARCHAR", QStringLiteral("255"));
    if (w == "char" || w == "nchar" || w == "character") return sized("CHAR", QStringLiteral("1"));
    if (w == "date" || w == "datetime" || w == "time" || w == "timestamp" || w == "smalldatetime")
        return QStringLiteral("DATETIME");
    if (w == "integer" || w == "int" || w == "long") return QStringLiteral("INTEGER");
    // COUNTER is not declared as such; mapColumnDefinition recognises it and writes SQLite's
    // autonumber form instead.
    if (w == "counter" || w == "autoincrement" || w == "identity") return QStringLiteral("COUNTER");
    if (w == "smallint" || w == "short") return QStringLiteral("SMALLINT");
    if (w == "byte" || w == "tinyint") return QStringLiteral("TINYINT");
    if (w == "bigint") return QStringLiteral("BIGINT");
    if (w == "float" || w == "double" || w == "number") return QStringLiteral("DOUBLE");
    if (w == "real" || w == "single") return QStringLiteral("REAL");
    if (w == "decimal" || w == "numeric" || w == "dec")
        return sz.isEmpty() ? QStringLiteral("DECIMAL") : sized("DECIMAL", sz);
    if (w == "currency" || w == "money") return QStringLiteral("CURRENCY");
    if (w == "bit" || w == "yesno" || w == "logical" || w == "boolean" || w == "bool") return QStringLiteral("BIT");
    if (w == "image" || w == "blob" || w == "longbinary" || w == "oleobject" || w == "general" ||
        w == "binary" || w == "varbinary")
        return QStringLiteral("BLOB");
    return QString();
}

// Expects a name as mapTypeWord returns it, in capitals; a raw word such as memo would not match.
bool isTextType(const QString& mapped) {
    return mapped.startsWith(QLatin1String("VARCHAR")) || mapped.startsWith(QLatin1String("CHAR")) ||
           mapped == QLatin1String("LONGTEXT");
}

// Rewrites one column definition: "name text(50) not null" becomes "name VARCHAR(50) COLLATE
// NOCASE not null". What follows the type is carried over. forAdd is set for ALTER TABLE ADD
// COLUMN, where SQLite asks more of a NOT NULL column.
QString mapColumnDefinition(const QString& definition, bool forAdd) {
    std::vector<Token> t = tokenize(definition);
    rewriteExpressions(t);
    size_t nameIdx = nextSolid(t, 0);
    if (nameIdx >= t.size()) return definition;
    size_t typeIdx = nextSolid(t, nameIdx + 1);
    // Without a known type word in second place nothing is mapped, though the expression rewrites
    // above still apply.
    if (typeIdx >= t.size() || t[typeIdx].kind != Token::Word || !isTypeWord(t[typeIdx].text))
        return join(t);
    QString word = t[typeIdx].text;
    size_t after = typeIdx + 1;
    // Two-word types: "double precision", "long varchar" ...
    {
        const size_t nx = nextSolid(t, after);
        if (nx < t.size() && is(t[typeIdx], "double") && is(t[nx], "precision")) after = nx + 1;
        if (nx < t.size() && (is(t[typeIdx], "character") || is(t[typeIdx], "char")) && is(t[nx], "varying")) {
            // "char varying(20)" has to become VARCHAR(20); read as CHAR it would leave "varying"
            // behind the type.
            word = QStringLiteral("varchar");
            after = nx + 1;
        }
    }
    QString size;
    {
        const size_t nx = nextSolid(t, after);
        if (nx < t.size() && t[nx].kind == Token::Punct && t[nx].text == QLatin1String("(")) {
            const size_t close = matchingParen(t, nx);
            // Blanks inside the size are removed, so "(10, 2)" is passed on as 10,2.
            size = join(t, nx + 1, close).simplified().remove(QLatin1Char(' '));
            after = close + 1;
        }
    }
    QString mapped = mapTypeWord(word, size);
    QString rest = join(t, after);
    const bool counter = mapped == QLatin1String("COUNTER");
    if (counter) {
        // An autonumber: SQLite numbers a rowid alias itself.
        rest.remove(QRegularExpression(QStringLiteral("\\bprimary\\s+key\\b"), QRegularExpression::CaseInsensitiveOption));
        rest.remove(QRegularExpression(QStringLiteral("\\bnot\\s+null\\b"), QRegularExpression::CaseInsensitiveOption));
        rest.remove(QRegularExpression(QStringLiteral("(?<!not)\\s\\bnull\\b"), QRegularExpression::CaseInsensitiveOption));
        // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY. The
        // key words were taken out of the rest because the type now brings its own, and a second
        // PRIMARY KEY would be refused.
        mapped = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    QString out = join(t, 0, typeIdx) + mapped;
    // NOCASE is the comparison that registerFunctions installs, so text columns ignore case and
    // trailing blanks. A definition that names its own collation keeps it.
    if (isTextType(mapped) && !rest.contains(QLatin1String("collate"), Qt::CaseInsensitive))
        out += QStringLiteral(" COLLATE NOCASE");
    if (forAdd) {
        static const QRegularExpression notNull(QStringLiteral("\\bnot\\s+null\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression dflt(QStringLiteral("\\bdefault\\b"), QRegularExpression::CaseInsensitiveOption);
        // SQLite refuses to add a NOT NULL column without a default, since existing rows would
        // have no value for it. The default chosen is the empty or zero value of the type; one
        // written in the definition takes precedence.
        if (rest.contains(notNull) && !rest.contains(dflt)) {
            QString d = isTextType(mapped) ? QStringLiteral("''")
                        : mapped == QLatin1String("DATETIME") ? QStringLiteral("'1899-12-30 00:00:00'")
                        : mapped == QLatin1String("BLOB") ? QStringLiteral("X''")
                                                          : QStringLiteral("0");
            out += QStringLiteral(" DEFAULT ") + d;
        }
    }
    // Puts a blank between type and rest unless the rest is empty or begins with one.
    return out + (rest.isEmpty() || rest.startsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ")) + rest;
}

namespace {

// The columns of a parenthesised name list: "(a, [b])" gives a and b.
QStringList nameList(const std::vector<Token>& t, size_t open, size_t close) {
    QStringList out;
    for (const auto& [a, b] : splitTopLevel(t, open + 1, close)) {
        const QString n = unquoteName(join(t, a, b));
        if (!n.isEmpty()) out << n;
    }
    return out;
}

// Maps each column on its own and keeps the text before and behind the list. "create table t (id
// counter, name text(20))" becomes "create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, name
// VARCHAR(20) COLLATE NOCASE)".
Plan translateCreateTable(std::vector<Token>& t, size_t openParen) {
    const size_t close = matchingParen(t, openParen);
    QStringList parts;
    for (const auto& [a, b] : splitTopLevel(t, openParen + 1, close)) {
        const QString def = join(t, a, b);
        // The first word decides between constraint and column. A column whose name is such a word
        // is still mapped when quoted, as [check], because is() ignores quoted names.
        const size_t first = nextSolid(t, a);
        // Table constraints (PRIMARY KEY (..), CONSTRAINT x ..., UNIQUE (..)) stay as written.
        if (first < b && (is(t[first], "primary") || is(t[first], "constraint") || is(t[first], "unique") ||
                          is(t[first], "foreign") || is(t[first], "check")))
            parts << def.trimmed();
        else
            parts << mapColumnDefinition(def.trimmed());
    }
    Plan p;
    p.statements << join(t, 0, openParen) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) +
                        QLatin1Char(')') + join(t, close + 1);
    return p;
}

}  // namespace

// The first solid token picks the branch. Forms with a direct counterpart return their own Plan; a
// form that no branch completes falls through to the general rewrite at the end. Text of nothing
// but blanks and comments gives a Plan without statements.
Plan translate(const QString& sql) {
    std::vector<Token> t = tokenize(sql);
    // Trailing semicolons and blanks carry nothing.
    const size_t first = nextSolid(t, 0);
    if (first >= t.size()) return Plan{};

    // ALTER TABLE name ...
    if (is(t[first], "alter")) {
        // These lookups may run past the end, and the check on verb covers table and name too,
        // because each index is greater than the one before.
        const size_t tb = nextSolid(t, first + 1);
        const size_t nm = nextSolid(t, tb + 1);
        const size_t verb = nextSolid(t, nm + 1);
        if (tb < t.size() && is(t[tb], "table") && verb < t.size()) {
            // Kept with its quotes for use in statements; the Plan's own fields get the bare name.
            const QString table = join(t, nm, nm + 1);
            if (is(t[verb], "add")) {
                size_t k = nextSolid(t, verb + 1);
                if (k < t.size() && is(t[k], "constraint")) {
                    const size_t cname = nextSolid(t, k + 1);
                    const size_t pk = nextSolid(t, cname + 1);
                    const size_t key = nextSolid(t, pk + 1);
                    const size_t open = nextSolid(t, key + 1);
                    if (pk < t.size() && is(t[pk], "primary") && key < t.size() && is(t[key], "key") &&
                        open < t.size() && t[open].text == QLatin1String("(")) {
                        // SQLite cannot add a primary key to an existing table, so this Plan holds
                        // no statement, just the table, the constraint's name and its columns for
                        // the caller to act on.
                        Plan p;
                        p.kind = Plan::AddPrimaryKey;
                        p.table = unquoteName(table);
                        p.name = unquoteName(t[cname].text);
                        p.columns = nameList(t, open, matchingParen(t, open));
                        return p;
                    }
                    if (pk < t.size() && is(t[pk], "unique")) {
                        const size_t open2 = nextSolid(t, pk + 1);
                        Plan p;
                        // A unique constraint becomes an index of the same name: "add constraint u
                        // unique (a, b)" on t gives CREATE UNIQUE INDEX u ON t (a, b). DROP
                        // CONSTRAINT below depends on that name.
                        p.statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                                            .arg(t[cname].text, table,
                                                 join(t, open2 + 1, matchingParen(t, open2)));
                        return p;
                    }
                }
                if (k < t.size() && is(t[k], "column")) k = nextSolid(t, k + 1);
                rewriteExpressions(t);
                Plan p;
                // SQLite adds one column per ALTER TABLE, so a list of columns gives a statement
                // for each.
                for (const auto& [a, b] : splitTopLevel(t, k, t.size())) {
                    QString def = join(t, a, b).trimmed();
                    while (def.endsWith(QLatin1Char(';'))) def.chop(1);
                    if (def.isEmpty()) continue;
                    // SQLite adds no key or unique column by ALTER: the column, then an index.
                    static const QRegularExpression keyRe(QStringLiteral("\\b(primary\\s+key|unique)\\b"),
                                                          QRegularExpression::CaseInsensitiveOption);
                    // A counter is left out because its mapped type already carries the key.
                    const bool keyed = def.contains(keyRe) &&
                                       !def.contains(QRegularExpression(QStringLiteral("\\b(counter|autoincrement|identity)\\b"),
                                                                        QRegularExpression::CaseInsensitiveOption));
                    QString plain = def;
                    plain.remove(keyRe);
                    // The column has to exist before its index, so the order of the two statements
                    // matters. Adding "code varchar(10) unique" to t gives the column as
                    // VARCHAR(10) COLLATE NOCASE, then the unique index "t_code_key" on it.
                    p.statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, mapColumnDefinition(plain, true));
                    if (keyed) {
                        const QString col = unquoteName(tokenize(def).front().text);
                        p.statements << QStringLiteral("CREATE UNIQUE INDEX \"%1_%2_key\" ON %3 (\"%2\")")
                                            .arg(unquoteName(table), col, table);
                    }
                }
                return p;
            }
            if (is(t[verb], "alter")) {
                size_t k = nextSolid(t, verb + 1);
                if (k < t.size() && is(t[k], "column")) k = nextSolid(t, k + 1);
                // SQLite has no statement to change a column's type, so the Plan carries the
                // column's name and its whole mapped definition, name included, for the caller to
                // apply.
                Plan p;
                p.kind = Plan::AlterColumn;
                p.table = unquoteName(table);
                p.name = unquoteName(t[k].text);
                QString def = join(t, k).trimmed();
                while (def.endsWith(QLatin1Char(';'))) def.chop(1);
                p.definition = mapColumnDefinition(def);
                return p;
            }
            if (is(t[verb], "drop")) {
                const size_t k = nextSolid(t, verb + 1);
                if (k < t.size() && is(t[k], "constraint")) {
                    Plan p;
                    // Constraints added by ALTER TABLE exist as indexes under the constraint's
                    // name, so dropping one drops that index.
                    p.statements << QStringLiteral("DROP INDEX %1").arg(t[nextSolid(t, k + 1)].text);
                    return p;
                }
            }
        }
    }
    // DROP INDEX name ON table
    if (is(t[first], "drop")) {
        // SQLite's DROP INDEX names no table, since index names are unique within the database, so
        // the ON part is cut off. Without an ON the statement goes on to the general path.
        const size_t ix = nextSolid(t, first + 1);
        if (ix < t.size() && is(t[ix], "index")) {
            const size_t nm = nextSolid(t, ix + 1);
            const size_t on = nextSolid(t, nm + 1);
            if (on < t.size() && is(t[on], "on")) {
                Plan p;
                p.statements << QStringLiteral("DROP INDEX ") + t[nm].text;
                return p;
            }
        }
    }
    // CREATE TABLE name (...) / CREATE [UNIQUE] INDEX ... WITH PRIMARY
    if (is(t[first], "create")) {
        const size_t tb = nextSolid(t, first + 1);
        if (tb < t.size() && is(t[tb], "table")) {
            // Stops at AS as well: in "create table x as select (a) ..." the parenthesis belongs
            // to the query and is not a column list.
            size_t k = nextSolid(t, tb + 1);
            while (k < t.size() && t[k].text != QLatin1String("(") && !is(t[k], "as")) k = nextSolid(t, k + 1);
            if (k < t.size() && t[k].text == QLatin1String("(")) {
                Plan p = translateCreateTable(t, k);
                return p;
            }
        }
        // "WITH PRIMARY", "WITH DISALLOW NULL" and "WITH IGNORE NULL" have no SQLite form.
        for (size_t k = first; k < t.size(); ++k) {
            // Everything from WITH on is dropped: "create index i on t (a) with primary" keeps
            // "create index i on t (a)".
            if (is(t[k], "with")) {
                t.erase(t.begin() + long(k), t.end());
                break;
            }
        }
    }
    // DELETE * FROM / DELETE t.* FROM
    if (is(t[first], "delete")) {
        // Finds the star directly behind DELETE or behind "name." and removes both: "delete t.*
        // from t" becomes "delete from t". In "delete from t" the word found is FROM with no dot
        // after it, so nothing is removed.
        size_t k = nextSolid(t, first + 1);
        size_t star = k;
        if (k < t.size() && t[k].kind == Token::Word) {
            const size_t dot = nextSolid(t, k + 1);
            if (dot < t.size() && t[dot].text == QLatin1String(".")) star = nextSolid(t, dot + 1);
        }
        if (star < t.size() && t[star].text == QLatin1String("*")) t.erase(t.begin() + long(k), t.begin() + long(star + 1));
    }
    // Has to run before the INTO search, so that a TOP is already a LIMIT at the end: "select top
    // 5 a into b from c" becomes CREATE TABLE b AS select a from c LIMIT 5.
    rewriteExpressions(t);
    // SELECT ... INTO table FROM ... makes a table from the rows.
    if (is(t[first], "select")) {
        // An INTO counts only outside parentheses and before the outer FROM, which ends the
        // search.
        int depth = 0;
        for (size_t k = first; k < t.size(); ++k) {
            if (t[k].kind == Token::Punct && t[k].text == QLatin1String("(")) ++depth;
            if (t[k].kind == Token::Punct && t[k].text == QLatin1String(")")) --depth;
            if (depth == 0 && is(t[k], "into")) {
                const size_t nm = nextSolid(t, k + 1);
                if (nm >= t.size()) break;
                const QString table = t[nm].text;
                QString rest = join(t, first, k) + join(t, nm + 1);
                Plan p;
                p.statements << QStringLiteral("CREATE TABLE %1 AS %2").arg(table, rest.trimmed());
                return p;
            }
            if (depth == 0 && is(t[k], "from")) break;
        }
    }
    Plan p;
    // Several statements separated by semicolons come out as separate entries, in the order
    // written.
    p.statements = splitStatements(t);
    return p;
}

}  // namespace db::jet
