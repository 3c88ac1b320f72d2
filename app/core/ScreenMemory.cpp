/*
 * Keeps what a form's entry controls hold, and the column widths of its grids, as rows of table
 * tagmemo on the shared connection, and puts them back later. Saving and loading walk the same
 * list of controls and build the same key for each, so a value is found again only while the
 * form's name, the control's name and its Index property stay as they were. The kind found for a
 * widget picks how its value becomes text and how that text is put back. Grids go another way:
 * their rows are keyed by the grid's Tag and a column number, and the form's name plays no part.
 */
#include "ScreenMemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <cmath>
#include <vector>

#include "AppState.h"
#include "Conversions.h"
#include "Logs.h"
#include "RowSave.h"
#include "SqlDialect.h"
#include "TextUtilities.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/Blanks.h"

namespace core {

namespace {

constexpr int kKeyWidth = 30;
// Widths are stored in twips: a column of 100 pixels is written as 1500 and read back as 1500 / 15
// = 100.
constexpr int kTwipsPerPixel = 15;

// The program's own numeric box and date picker are remembered as one value each,
// under their own names: without this every numeric box of a form would share the
// key of its inner text box, and every date picker would leave three text keys.
std::vector<RememberedKind>& registered() {
    static std::vector<RememberedKind> kinds = {
        {QStringLiteral("zvTextBox"), QStringLiteral("T"),
         [](QWidget* w) { return static_cast<zvTextBox*>(w)->text(); },
         [](QWidget* w, const QString& v) { static_cast<zvTextBox*>(w)->setText(v); }},
        {QStringLiteral("zvDate"), QStringLiteral("D"),
         [](QWidget* w) { return ToStr(base::Value(static_cast<zvDate*>(w)->value())); },
         [](QWidget* w, const QString& v) {
             // The serial -1e9 marks a text that gave no date; the picker then keeps the value it
             // has.
             const base::DateTime d = ToDate(v, base::DateTime(-1e9));
             if (d.serial() != -1e9) static_cast<zvDate*>(w)->setValue(d);
         }},
    };
    return kinds;
}

// The first entry that matches wins, and inherits() also matches classes derived from the named
// one. The pointer leads into the vector of registered(), so it must not be kept across a
// RegisterRememberedKind, which may move the entries.
const RememberedKind* registeredKindOf(const QWidget* w) {
    for (const RememberedKind& k : registered())
        if (w->inherits(k.className.toLatin1().constData())) return &k;
    return nullptr;
}

// True for a widget that belongs to a registered control (its inner boxes).
bool insideRegistered(const QWidget* w, const QWidget* form) {
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (registeredKindOf(p)) return true;
    return false;
}

enum class Kind { None, Text, Combo, Check, Option, DateTime, Registered };

// Registered classes are asked first, so that one derived from a Qt entry control is still read
// and written by its own functions.
Kind kindOf(QWidget* w) {
    if (registeredKindOf(w)) return Kind::Registered;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w))
        return Kind::Text;
    if (qobject_cast<QDateTimeEdit*>(w)) return Kind::DateTime;
    if (qobject_cast<QComboBox*>(w)) return Kind::Combo;
    if (qobject_cast<QCheckBox*>(w)) return Kind::Check;
    if (qobject_cast<QRadioButton*>(w)) return Kind::Option;
    return Kind::None;
}

// The entry controls of the form in its order, without the inner parts of other
// controls (the line edit of a combo box or a date-time picker, the boxes of a
// registered control).
std::vector<QWidget*> entryControls(QWidget* form) {
    std::vector<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (insideRegistered(w, form)) continue;
        const QWidget* p = w->parentWidget();
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QDateTimeEdit*>(p)) continue;
        if (kindOf(w) != Kind::None) out.push_back(w);
    }
    return out;
}

// A control without an Index property gets -1, which adds nothing to the key, while index 0 adds
// "_0": a lone control and the first of an indexed set stay apart.
QString keyOf(QWidget* form, QWidget* w) {
    const QVariant index = w->property("Index");
    return ScreenValueKey(form->objectName(), w->objectName(),
                          index.isValid() ? index.toInt() : -1);
}

// Gives the text to store and sets tagType, "T" unless the kind says otherwise. writeValue must
// understand each form made here, so the two change together.
QString readValue(QWidget* w, Kind kind, QString& tagType) {
    tagType = QStringLiteral("T");
    switch (kind) {
        case Kind::Text:
            if (auto e = qobject_cast<QLineEdit*>(w)) return e->text();
            if (auto e = qobject_cast<QTextEdit*>(w)) return e->toPlainText();
            return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
        case Kind::Combo:
            return qobject_cast<QComboBox*>(w)->currentText();
        case Kind::Check: {
            const auto s = qobject_cast<QCheckBox*>(w)->checkState();
            // The stored numbers are not Qt's own: here 1 is checked and 2 partially checked,
            // where Qt's enum has them the other way round.
            return QString::number(s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0);
        }
        case Kind::Option:
            return qobject_cast<QRadioButton*>(w)->isChecked() ? "True" : "False";
        case Kind::DateTime: {
            tagType = QStringLiteral("D");
            const QDateTime dt = qobject_cast<QDateTimeEdit*>(w)->dateTime();
            return dt.isValid() ? ToStr(base::DateTime::fromQDateTime(dt)) : QString();
        }
        case Kind::Registered: {
            const RememberedKind* k = registeredKindOf(w);
            tagType = k->tagType;
            return k->read(w);
        }
        case Kind::None:
            break;
    }
    return QString();
}

// A blank text leaves the control as it is, so a box that was empty when saved keeps whatever the
// form put in it before loading.
void writeValue(QWidget* w, Kind kind, const QString& value) {
    const bool blank = detail::trimBlanks(value).isEmpty();
    switch (kind) {
        case Kind::Text:
            if (blank) return;
            if (auto e = qobject_cast<QLineEdit*>(w))
                e->setText(value);
            else if (auto e = qobject_cast<QTextEdit*>(w))
                e->setPlainText(value);
            else
                qobject_cast<QPlainTextEdit*>(w)->setPlainText(value);
            return;
        case Kind::Combo: {
            if (blank) return;
            auto c = qobject_cast<QComboBox*>(w);
            // Looked up by text, not by position, so the choice survives a reordered list. A text
            // no longer in the list is shown only by an editable box; a fixed list keeps its
            // selection.
            const int i = c->findText(value);
            if (i >= 0)
                c->setCurrentIndex(i);
            else if (c->isEditable())
                c->setEditText(value);
            return;
        }
        case Kind::Check: {
            // "1" checks the box and "2" sets it partially checked; "0" changes nothing, so a box
            // the form has already checked stays checked.
            const double v = ToDbl(value);
            if (v > 0)
                qobject_cast<QCheckBox*>(w)->setCheckState(v >= 2 ? Qt::PartiallyChecked
                                                                  : Qt::Checked);
            return;
        }
        case Kind::Option:
            // Qt does not let the checked button of an exclusive group be unchecked, so within
            // such a group it is the button stored as "True" that moves the choice, not those
            // stored as "False".
            if (!blank) qobject_cast<QRadioButton*>(w)->setChecked(ToBool(QString(value)));
            return;
        case Kind::DateTime: {
            if (blank) return;
            const base::DateTime d = ToDate(value, base::DateTime(-1e9));
            if (d.serial() != -1e9) qobject_cast<QDateTimeEdit*>(w)->setDateTime(d.toQDateTime());
            return;
        }
        case Kind::Registered:
            if (!blank) registeredKindOf(w)->write(w, value);
            return;
        case Kind::None:
            return;
    }
}

QString gridTag(QWidget* w) {
    return detail::trimBlanks(w->property("Tag").toString());
}

}  // namespace

// A class name already listed is replaced in its place; a new one goes to the end, so an entry for
// one of its base classes, listed earlier, is still matched first.
void RegisterRememberedKind(RememberedKind kind) {
    for (RememberedKind& k : registered())
        if (k.className == kind.className) {
            k = std::move(kind);
            return;
        }
    registered().push_back(std::move(kind));
}

// Keys of up to 30 characters are kept whole. A key of 36 becomes its first 21 characters, "~" and
// 8 hex digits, 30 again. The digest is taken over the whole key, index included, so long names
// that begin alike still differ. Changing the width or the digest would leave the rows already
// stored under shortened keys unfound.
QString ScreenValueKey(const QString& formName, const QString& controlName, int index) {
    QString key = formName + QLatin1Char('_') + controlName;
    if (index >= 0) key += QLatin1Char('_') + QString::number(index);
    if (key.size() <= kKeyWidth) return key;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return key.left(kKeyWidth - 9) + QLatin1Char('~') + digest;
}

// Each control has a transaction of its own: a failure is logged and the next control is still
// saved, so a form can end up partly saved.
void SaveScreenValues(QWidget* form) {
    db::Connection& c = SharedConnection();
    for (QWidget* w : entryControls(form)) {
        const QString key = keyOf(form, w);
        QString tagType;
        const QString value = readValue(w, kindOf(w), tagType);
        // The old value goes only when the new one is in: one transaction for both.
        try {
            c.beginTransaction();
            try {
                c.execute(QStringLiteral("delete from tagmemo where tagname = ?"), {key});
                c.execute(
                    QStringLiteral("insert into tagmemo (tagname,tagtype,tagval) values (?,?,?)"),
                    {key, tagType, value});
                c.commit();
            } catch (...) {
                // Brings the deleted old row back before the error goes on to the outer catch,
                // which logs it.
                c.rollback();
                throw;
            }
        } catch (const base::Error& e) {
            LogError(QStringLiteral("Error in saving tag "), false, 1, &e);
        }
    }
}

// A blank namePrefix takes in every entry control; otherwise only those whose name starts with it,
// letter case aside. restoreChecks holds back plain check boxes and radio buttons, not registered
// kinds. A control without a stored row keeps its value, and a failed read is logged before going
// on to the next.
void LoadScreenValues(QWidget* form, const QString& namePrefix, bool restoreChecks) {
    db::Connection& c = SharedConnection();
    const bool filtered = !detail::trimBlanks(namePrefix).isEmpty();
    for (QWidget* w : entryControls(form)) {
        const Kind kind = kindOf(w);
        if (filtered && !w->objectName().startsWith(namePrefix, Qt::CaseInsensitive)) continue;
        if ((kind == Kind::Check || kind == Kind::Option) && !restoreChecks) continue;
        const QString key = keyOf(form, w);
        if (detail::trimBlanks(key).isEmpty()) continue;
        try {
            db::Recordset rs =
                c.query(QStringLiteral("select tagval from tagmemo where tagname = ?"), {key});
            if (!rs.eof()) writeValue(w, kind, ToStr(rs.value(0)));
        } catch (const base::Error& e) {
            LogError(QStringLiteral("Error in Load tag"), false, 1, &e);
        }
    }
}

// Grids without a Tag or a model are passed over, and grids with the same Tag share their rows.
// Unlike SaveScreenValues this catches nothing: a failing statement goes to the caller and the
// remaining columns are not written.
void SaveGridLayout(QWidget* form) {
    db::Connection& c = SharedConnection();
    for (QTableView* grid : form->findChildren<QTableView*>()) {
        const QString tag = gridTag(grid);
        if (tag.isEmpty() || !grid->model()) continue;
        for (int col = 0; col < grid->model()->columnCount(); ++col) {
            const QString key = tag + QLatin1Char('`') + QString::number(col);
            // Width 0 stands for a hidden column; LoadGridLayout hides it again on reading 0.
            const int width = grid->isColumnHidden(col) ? 0 : grid->columnWidth(col);
            ColumnValues cols;
            AddColumnValue(cols, QStringLiteral("TAGNAME"), key);
            AddColumnValue(cols, QStringLiteral("TAGVAL"), QString::number(width * kTwipsPerPixel));
            // SaveRecord has to be told whether to insert or update, so the row is looked for
            // first.
            db::Recordset rs =
                c.query(QStringLiteral("select count(1) from tagmemo where TAGNAME = ?"), {key});
            const bool absent = rs.eof() || ToDbl(rs.value(0)) <= 0;
            if (absent)
                SaveRecord(QStringLiteral("tagmemo"), QStringLiteral("I"), cols);
            else
                SaveRecord(QStringLiteral("tagmemo"), QStringLiteral("U"), cols,
                           QStringLiteral("TAGNAME = ") + db::Connection::quoteLiteral(key));
        }
    }
}

// The grid must have its model, with its columns, before this runs: without a model it is skipped,
// and stored columns beyond the model's count are ignored.
void LoadGridLayout(QWidget* form) {
    db::Connection& c = SharedConnection();
    for (QTableView* grid : form->findChildren<QTableView*>()) {
        const QString tag = gridTag(grid);
        if (tag.isEmpty() || !grid->model()) continue;
        // The closing backtick keeps a tag "Bills" from also reading the rows of "Bills2".
        const QString start = tag + QLatin1Char('`');
        db::Recordset rs =
            c.query(QStringLiteral("select tagname, tagval from tagmemo where ") +
                        SqlLike(QStringLiteral("TAGNAME")) + QStringLiteral(" order by TAGNAME"),
                    {SqlLikePattern(start, LikeMatch::StartsWith)});
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = ToStr(rs.value(0));
            // The column comes from the name, not from the row's place in the result: ordered as
            // text, "Bills`10" comes before "Bills`2".
            const int col = int(std::lround(ToDbl(Token(2, name, QLatin1Char('`')))));
            if (col < 0 || col >= grid->model()->columnCount()) continue;
            const double twips = ToDbl(rs.value(1));
            if (twips <= 0)
                grid->setColumnHidden(col, true);
            else
                grid->setColumnWidth(col, int(std::lround(twips / kTwipsPerPixel)));
        }
    }
}

}  // namespace core
