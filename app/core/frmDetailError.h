#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/core/TextUtilities.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class Grid;
}

namespace core {

// A statement as it may leave the workstation: quoted literals that hold a sealed
// secret or a password hash are replaced by '****'.
QString MaskedStatement(const QString& sql);

// "Error Details": the error that has just happened on a screen, the statements run
// most recently, and F5 to send an error report to the maker's service.
class frmDetailError : public QDialog {
    Q_OBJECT
public:
    explicit frmDetailError(QWidget* parent = nullptr);

    QString errmsg;
    QString formname;
    QPointer<QWidget> errform;

    // The file's bytes as upper-case hexadecimal, two digits a byte; "" with a
    // message when the file is missing or cannot be read.
    QString Image2Hex(const QString& fileName);
    QString getHTMLDataforString(const QString& text) const { return HtmlDataText(text); }

    // The report document: written to Error.xml and sent.
    QString ReportDocument() const;
    // F5: writes Error.xml, sends the report, shows a fault or failure, closes.
    void uploadError();

    // Sends the report document (without its CDATA wrapper) and returns the
    // service's reply; raises on a transport failure. Set by the start-up, where
    // the web services are known; without it F5 is disabled.
    using ReportSender = std::function<QString(const QString& document)>;
    static ReportSender& reportSender();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void showStatement();
    QString controlList() const;

    bool loaded_ = false;
    QString controls_;
    QString imagePieces_;
    QLabel* Label1;
    QPlainTextEdit* txtErrorText;
    QTabWidget* SSTab1;
    ui::Grid* fg1;
    QLineEdit* txtedit;
    QPushButton* Command2;
    QPushButton* Command1;
};

// Shows the error details window modally for a message and, when given, the screen
// it came from. The second text is not used.
void ShowErrorDetails(const QString& message, const QString& unused, QWidget* screen);

}  // namespace core
