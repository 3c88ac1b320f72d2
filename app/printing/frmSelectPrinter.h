#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;

namespace printing {

// One installed printer as the chooser hands it back.
struct clsPrinter {
    QString DriverName;
    QString printerName;
    QString Port;
    // The dots an inch the user gave for a printer whose queue reports none; 0
    // when the queue reports its own (or none was asked).
    int dpi = 0;
};

// "Select Printer": one of the installed print queues. Closing the window
// chooses nothing, and the caller is told so. For a label printer it also asks
// the printer's resolution where its queue reports none, since the bars of a
// barcode are laid on the printer's own dots.
class frmSelectPrinter : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectPrinter(QWidget* parent = nullptr, bool askResolution = false);

    std::optional<clsPrinter> clsprn;

    void LoadPrinters();
    // Shows `name` (without regard to case) when it is installed, with `dpi` in
    // the resolution box when its queue reports none.
    void propose(const QString& name, int dpi = 0);

    // The resolutions the box offers, in dots an inch.
    static const std::vector<int>& resolutions();

    // Shows the chooser modally; nothing when the user closed it without a choice.
    static std::optional<clsPrinter> choose(QWidget* parent = nullptr);
    // The same for a label printer: the last choice proposed, the resolution asked.
    static std::optional<clsPrinter> chooseLabelPrinter(const QString& proposed, int proposedDpi,
                                                        QWidget* parent = nullptr);

private:
    void okClicked();
    void printerShown();

    QComboBox* cboPrinter_;
    QLabel* resolutionCaption_ = nullptr;
    QComboBox* cboResolution_ = nullptr;
    std::vector<clsPrinter> printers_;
    int reported_ = 0;  // the shown printer's own resolution, 0 when it reports none
};

}  // namespace printing
