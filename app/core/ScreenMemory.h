#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace core {

// What the user last typed or chose on a screen, and the column widths of its
// grids, kept in table tagmemo of the shared connection.
//
// Entry controls are found by kind: text boxes (QLineEdit, QTextEdit,
// QPlainTextEdit), combo boxes, check boxes, option buttons and date-time
// pickers (QDateTimeEdit), plus the kinds registered below. A member of a control
// array carries its index in the dynamic property "Index"; a grid (QTableView)
// takes part when its dynamic property "Tag" is not blank.
void SaveScreenValues(QWidget* form);
void LoadScreenValues(QWidget* form, const QString& namePrefix = {}, bool restoreChecks = false);
void SaveGridLayout(QWidget* form);
void LoadGridLayout(QWidget* form);

// Another kind of entry control (zvTextBox and zvDate are known already):
// its class name, "T" for a text value or "D" for a date, and how its value is
// read and set as text. Its child widgets are not remembered on their own.
struct RememberedKind {
    QString className;
    QString tagType;
    std::function<QString(QWidget*)> read;
    std::function<void(QWidget*, const QString&)> write;
};
void RegisterRememberedKind(RememberedKind kind);

// The tagmemo key of a control: form "_" control (+ "_" index). A key longer than
// the 30 characters the column holds is shortened to a fixed text that still
// tells the controls apart.
QString ScreenValueKey(const QString& formName, const QString& controlName, int index = -1);

}  // namespace core
