#pragma once
#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace messaging {

// A further tag offered by the caller: the tag text and its caption.
struct RtfCaption {
    QString Det, Detcap;
};

// "Create Message": edits a mail heading and a mail body / SMS text into which the
// user copies predefined tags. Reads and writes no table; the caller sets the
// texts (and optional further tags) before the first show and reads them back.
// Nothing in the system opens it yet.
class FrmCreateMessage : public QDialog {
    Q_OBJECT
public:
    explicit FrmCreateMessage(QWidget* parent = nullptr);

    QString MessageString, SubjectString;
    QList<RtfCaption> subcolldetcap;
    bool quite = false;

    void fgload();
    void addGrid1_capDet(const QString& tag, const QString& caption);
    void copyToBody();
    void copyToHeading();
    void ok();
    void cancel();

    QTableWidget *fg1, *fg2;
    QTextEdit *txtmainsub, *txtMainMesssage;
    QLineEdit *txtSubject, *TxtSubMeassage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    bool loaded_ = false;
    QPushButton *cmdcopySubject, *cmdCopy, *cmdok, *cmdcancel;
};

}  // namespace messaging
