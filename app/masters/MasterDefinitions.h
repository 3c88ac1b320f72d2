#pragma once
#include <QString>
#include <vector>

class QWidget;

namespace masters {

class dbformgrid;

// The laboratory's masters. Each call builds a new screen from its definition
// and shows it; the screen (or nullptr when it could not be built) is returned
// so that a caller may place or drive it.
dbformgrid* ShowDepartmentMaster(bool newentry = false, QWidget* newret = nullptr);
dbformgrid* ShowPanelMaster(bool newentry = false, QWidget* newret = nullptr);
dbformgrid* ShowCollectionCentreMaster(bool newentry = false, QWidget* newret = nullptr);
dbformgrid* ShowConcessionMaster(bool newentry = false, QWidget* newret = nullptr);
dbformgrid* ShowProMaster();
dbformgrid* ShowPatientMaster(bool newentry = false, QWidget* newret = nullptr);
dbformgrid* ShowConsultantMaster();
dbformgrid* ShowSampleByMaster();
dbformgrid* ShowCollectionCentreSettings(bool newentry = false, QWidget* unused = nullptr);
dbformgrid* ShowLabItemMaster();
dbformgrid* ShowLabItemGroupMaster();
dbformgrid* ShowMedicineGroupMaster();
dbformgrid* ShowMedicineMaster();
dbformgrid* ShowVendorMaster();
dbformgrid* ShowSampleTypeMaster();
dbformgrid* ShowBloodSourceMaster();
// The group masters of the accounting tables; opened for one new entry, the
// new group's code goes back into the receiving control.
dbformgrid* ShowPartyGroupMaster(bool newentry = false, QWidget* newret = nullptr);
dbformgrid* ShowItemGroupMaster(bool newentry = false, QWidget* newret = nullptr);

// The menu entries of the masters: control name and what the entry opens.
struct MasterMenuEntry {
    const char* control;
    dbformgrid* (*open)();
};
const std::vector<MasterMenuEntry>& MasterMenuEntries();

}  // namespace masters
