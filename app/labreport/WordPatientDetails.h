#pragma once
#include <QString>

#include "app/printing/frmLinkWord.h"

namespace labreport {

// The captions' values of a booked test's document from the lab number's booking
// and patient, read on the shared connection (the patient of a hospital
// registration on the hospital link while it is open). False, after the message,
// when the booking or the patient is not there: the captions then stay as they
// are. The panel is the booking's, as the reports print it.
bool FillWordEditorPatientDetails(const QString& labno, printing::WordPatientDetails& d);

}  // namespace labreport
