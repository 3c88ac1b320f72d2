#pragma once
#include <QString>

#include "platform/db/Connection.h"

class QLineEdit;
class QWidget;

namespace shell {

// True for the roles that carry manager rights (MANAGER, ADMIN), compared trimmed
// and without regard to case, as the rights checks compare them.
bool IsPrivilegedRole(const QString& role);

// True when a user of that name exists, compared without regard to letter case
// and surrounding blanks, so that no second user differs from one only in those.
bool UserNameExists(const QString& name, db::Connection* conn = nullptr);

// The name typed into the box as the users table holds it; when no user has it,
// the one picked from the users list ("" after Esc). The box receives the result.
QString PickUserName(QWidget* form, QLineEdit* box, const QString& listQuery);

// Closes a screen, together with the child window of the main window that holds it.
void CloseChildScreen(QWidget* screen);

}  // namespace shell
