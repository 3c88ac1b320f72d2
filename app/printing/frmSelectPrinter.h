#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;

namespace printing {

// One installed printer as the chooser hands it back.
struct clsPrinter {
    QString DriverName;
    QString printerName;
    QString Port;
};

// "Select Printer": one of the installed print queues. Closing the window
// chooses nothing, and the caller is told so.
class frmSelectPrinter : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectPrinter(QWidget* parent = nullptr);

    std::optional<clsPrinter> clsprn;

    void LoadPrinters();
    // Shows the chooser modally; nothing when the user closed it without a choice.
    static std::optional<clsPrinter> choose(QWidget* parent = nullptr);

private:
    void okClicked();

    QComboBox* cboPrinter_;
    std::vector<clsPrinter> printers_;
};

}  // namespace printing
