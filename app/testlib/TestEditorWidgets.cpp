#include "TestEditorWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Prompter.h"

namespace testlib {

QLineEdit* NewTextBox(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    return t;
}

zvTextBox* NewNumericBox(QWidget* parent, const char* name, int decimals, const QString& text) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(true);
    b->setDecimalPlaces(decimals);
    b->setAllowNegative(false);
    b->setAlignment(1);
    b->setText(text);
    return b;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* NewLabel(QWidget* parent, const char* caption, const char* name) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

void LimitTestCodeBoxes(QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* groupBox) {
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select * from TESTLIB where 1=2"));
    const std::pair<const char*, QLineEdit*> sized[] = {
        {"code", codeBox}, {"name", nameBox}, {"GRP", groupBox}};
    for (const auto& [column, box] : sized) {
        const int i = rs.fieldIndex(QLatin1String(column));
        if (i < 0) continue;
        const auto size = rs.field(i).definedSize;
        if (size > 0 && size < 32767) box->setMaxLength(int(size));
    }
}

QString PickMainTest(QWidget* form, QLineEdit* box, const QString& dcode) {
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("testlib");
    r.extraCondition =
        QStringLiteral("ISMAIN = 'Y' and DCODE = ") + db::Connection::quoteLiteral(dcode);
    r.listQuery = QStringLiteral("select * from testlib where ") + r.extraCondition;
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("Search form");
    r.callingForm = form;
    r.callingControl = box;
    return masters::LookupOrPick(r);
}

bool RunTestSave(QWidget* editor, const QString& code, const std::function<void()>& save) {
    try {
        Transaction transaction(core::SharedConnection());
        save();
        transaction.commit();
        return true;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Saving the test ") + code, false, 1, &e,
                       editor->objectName());
        ui::msgBox(QStringLiteral("The test could not be saved; nothing of it was stored.\n") +
                       e.description(),
                   ui::Critical);
        return false;
    }
}

void AnnounceMissingTest(const QString& code) {
    // Opening it empty would save a new test in its place.
    ui::msgBox(
        QStringLiteral("The test ") + code + QStringLiteral(" is no longer in the test library."),
        ui::Exclamation);
}

}  // namespace testlib
