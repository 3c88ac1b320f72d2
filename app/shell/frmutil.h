#pragma once
#include <QDialog>
#include <QPointer>

class QPushButton;

namespace shell {

class MDIForm1;

// "Utilities": a manager's quick way to six maintenance entries of the main menu.
// Each button closes the panel and runs its entry, with the entry's own checks;
// the button under the mouse or with the focus is highlighted.
class frmutil : public QDialog {
    Q_OBJECT
public:
    explicit frmutil(MDIForm1* mainWindow, QWidget* parent = nullptr);

    // Paints every button in the resting colour.
    void Defaultcolor();
    // Hides the panel, runs the entry as the main menu does, then closes the panel.
    void runCommand(const QString& control);

    static QColor restingColour() { return QColor(192, 192, 192); }
    static QColor highlightColour() { return QColor(249, 187, 119); }
    static QColor buttonColour(const QPushButton* b);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void highlight(QPushButton* b);
    void refreshButtons();

    QPointer<MDIForm1> main_;
    QList<QPushButton*> buttons_;
};

}  // namespace shell
