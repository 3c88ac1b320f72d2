#pragma once
#include <QDialog>
#include <QStringList>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace printing {

// "Draft Preview...": a text report as plain text, its printer codes taken out and
// its page breaks marked, in windows of 32,000 characters; it prints the text
// unchanged on the program's printer (shown in the window), saves a copy or
// exports a simple HTML page.
class frmDosEDit : public QDialog {
    Q_OBJECT
public:
    explicit frmDosEDit(QWidget* parent = nullptr);

    // The report file, used when Coll is not set.
    QString FLNAME;
    // The report's lines; when set they are shown instead of the file.
    std::optional<QStringList> Coll;

    static QString replacePrinChar(const QString& strInp);
    // The text without the printer's page-length commands (ESC C n), which the
    // preview does not show; the printed bytes keep them.
    static QString withoutPageLength(const QString& text);

    // Reads the source and shows its first window; errors reach the caller.
    void load();
    int position() const { return position_; }
    QString shownText() const;

    // The bytes as the report wrote them: the file, or the lines each after CR LF.
    QByteArray rawBytes() const;
    // The same as text: the page window's lines as the report made them, the
    // file as its 1252 bytes read.
    QString rawText() const;
    // The HTML page of the raw text.
    static QString htmlPage(const QString& rawText);

    void cmdnext_Click();
    void cmdback_Click();
    bool cmdPrint_Click();
    void Command2_Click();
    void cmdHTML_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showWindow();

    QLabel* lblPrinter_;
    QPlainTextEdit* Text1_;
    QPushButton* cmdback_;
    QPushButton* cmdnext_;
    QString display_;
    int position_ = 1;
};

}  // namespace printing
