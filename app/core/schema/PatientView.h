#pragma once

namespace core {

// The view VIEWLABPATIENTS: every booking with its patient (a booking whose patient
// is missing is listed too). Created when missing; an existing view is kept as it
// is. A failure is shown by ExecuteSql and does not stop the caller: the next
// start tries again.
void CreatePatientView();
// True when the view opens on the shared connection.
bool PatientViewExists();

}  // namespace core
