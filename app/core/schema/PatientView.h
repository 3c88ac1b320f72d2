#pragma once
#include <QString>

namespace core {

// The view VIEWLABPATIENTS: every booking with its patient (a booking whose patient
// is missing is listed too), with the columns the automatic sample label names.
// Created when missing; the program's own first form (without the label's
// columns) is made anew, any other existing view is kept as it is. A failure is
// shown by ExecuteSql and does not stop the caller: the next start tries again.
void CreatePatientView();
// The statement that creates the view on the connected database.
QString PatientViewStatement();
// True when the view opens on the shared connection.
bool PatientViewExists();

}  // namespace core
