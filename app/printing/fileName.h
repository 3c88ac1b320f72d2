#pragma once
#include <QDialog>
#include <optional>

#include "app/printing/printclass.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace printing {

// "Make sure Printer is Ready": where a text print goes (the spooler with "&OK",
// a port or file after "&Save to file"), copies, pages, a pause after each page,
// the 12-inch page length and the printer: the program's printer, which a print
// of a role (receipts, reports) has set to that role's printer; a notice under it
// says when that is not the configured one, or that there is no printer. "&Cancel" and closing the
// window abandon the print.
class fileName : public QDialog {
    Q_OBJECT
public:
    explicit fileName(QWidget* parent = nullptr);

    QString filname = QStringLiteral("lpt1");
    bool alternatefile = false;
    bool sypg12inch = false;
    // Set when "&OK" or the file mode's "&Ok" closed the dialog.
    bool accepted = false;

    void showPrinterLabel();
    TextPrintOptions options() const;

    // Shows the dialog modally; nothing when the print was abandoned.
    static std::optional<TextPrintOptions> ask();
    // The same for the page window's draft printing, which prints every line once:
    // the copies, pages, pause and page length it does not use are not offered.
    static std::optional<TextPrintOptions> askForDraft();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void okClicked();
    void fileModeClicked();
    void fileOkClicked();
    void setPrinterClicked();

    QWidget* Frame1_;
    QLabel* Label8_;
    QLabel* printerNotice_;
    QComboBox* Combo1_;
    QCheckBox* chkprinall_;
    QGroupBox* Frame2_;
    zvTextBox* tpagefrom_;
    zvTextBox* tpageto_;
    QCheckBox* chkconfirmpage_;
    QCheckBox* chkenablepagelen_;
    QPushButton* Command4_;
    QPushButton* Command5_;
    QPushButton* Command2_;
    QPushButton* cmdSetPrinter_;
    QLabel* Label1_;
    QLineEdit* Text1_;
    QPushButton* Command3_;
};

}  // namespace printing
