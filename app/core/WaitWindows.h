#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

namespace core {

// The wait window: a fixed notice, a sign that turns once a second, and the
// current step as its caption. While it shows, the pointer is the wait cursor.
// Esc closes it at once.
class frmwaitcap : public QDialog {
    Q_OBJECT
public:
    explicit frmwaitcap(QWidget* parent = nullptr);
    ~frmwaitcap() override;
    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;
    // One tick of Timer1: the sign moves "/", "-", "\", "_" and back to "/"; any
    // other text of Label2 stays.
    void turnSign();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void restoreCursor();
    bool waitCursor_ = false;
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
    // The window has no keys of its own: Esc does not close it while the work goes on.
    void keyPressEvent(QKeyEvent* e) override;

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
