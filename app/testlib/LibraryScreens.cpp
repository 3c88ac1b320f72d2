#include "LibraryScreens.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace testlib {

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* NewTextBox(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    return t;
}

zvTextBox* NewNumberBox(QWidget* parent, const char* name, int decimals, const QString& text) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(true);
    b->setDecimalPlaces(decimals);
    b->setAllowNegative(false);
    b->setAlignment(1);
    b->setText(text);
    // In a layout the box is as high as a text box, however much room the layout has.
    b->setMinimumHeight(b->textBox()->sizeHint().height());
    b->setMaximumHeight(b->minimumHeight());
    return b;
}

void CloseScreen(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

void ReportError(const base::Error& e, const QString& where) {
    // The database's own words (a deadlock, a lost connection) go to the error log
    // only; ShownText logs the failure under `where`.
    ui::msgBox(core::ShownText(e, where), ui::Critical);
}

int DeclaredSize(const QString& table, const QString& column) {
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select * from %1 where 1=2").arg(table));
    const int i = rs.fieldIndex(column);
    if (i < 0) return 0;
    const auto size = rs.field(i).definedSize;
    return size > 0 && size < 32767 ? int(size) : 0;
}

void LimitToColumn(QLineEdit* box, const QString& table, const QString& column) {
    if (const int size = DeclaredSize(table, column)) box->setMaxLength(size);
}

QString PlainNumber(double value) {
    return base::numberText(value);
}

int RoundHalfEven(double value) {
    return int(base::roundHalfEven(value));
}

}  // namespace testlib
