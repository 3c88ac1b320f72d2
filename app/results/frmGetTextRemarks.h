#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace results {

// "Remarks": one free text in a multi-line box under the caller's caption. F2 or
// Ok hands the edited text back in strRemarks; Esc or Cancel leaves it as given.
// Enter stays a new line.
class frmGetTextRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmGetTextRemarks(QWidget* parent = nullptr);

    QString strRemarks;
    QString strHeaderCaption;

    QLabel* lblcap;
    QPlainTextEdit* txtMultiline;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    void cmdok_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

}  // namespace results
