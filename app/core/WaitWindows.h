#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

namespace core {

// The wait window: a fixed notice, a sign that turns once a second, and the
// current step as its caption. Esc closes it.
class frmwaitcap : public QDialog {
    Q_OBJECT
public:
    explicit frmwaitcap(QWidget* parent = nullptr);
    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The progress window: "Importing Table " and the table's name, with an optional
// footnote; the caller sets tname and ftrcaption before it first shows.
class msgform : public QDialog {
    Q_OBJECT
public:
    explicit msgform(QWidget* parent = nullptr);
    QString tname;
    QString ftrcaption;
    QLabel* Label1;
    QLabel* lblftrcap;
    // Reads tname and ftrcaption, as the window does when it loads.
    void load();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool loaded_ = false;
};

// A new wait window, not yet shown (nullptr when it cannot be made).
frmwaitcap* CreateWaitForm();
// Kept for the callers that hand a caption over; it changes nothing.
void SetWaitCaption(const QString& caption, frmwaitcap* form);
// Closes the window and clears the reference.
void CloseWaitForm(frmwaitcap*& form);

}  // namespace core
