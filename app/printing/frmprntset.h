#pragma once
#include <QDialog>

#include "app/printing/PrinterRoles.h"

class QLineEdit;

namespace printing {

// "Printer Settings": which printer prints receipts (printset.printer1) and which
// prints reports (printer2). Saving replaces the one row in one transaction, so a
// failed save leaves the settings that were there.
class frmprntset : public QDialog {
    Q_OBJECT
public:
    explicit frmprntset(QWidget* parent = nullptr);

    // Reads the stored row into the boxes (the table made when missing).
    void load();
    // False when the save failed (shown); the dialog then stays open.
    bool saveSettings();
    void removeSettings();

private:
    void browse(QLineEdit* box);

    QLineEdit* Text1_;
    QLineEdit* Text2_;
};

// Opens the dialog modally over the main window.
void OpenPrinterSettings(QWidget* parent = nullptr);

}  // namespace printing
