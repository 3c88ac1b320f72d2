#pragma once
#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace labels {

// "Print Labels": labels for the bookings the user ticks by lab number, through
// the label request.
class frmlabel : public QDialog {
    Q_OBJECT
public:
    explicit frmlabel(QWidget* parent = nullptr);
    ~frmlabel() override;

    QPushButton* Command1;  // "&Select LabNos."
    QPushButton* Command2;  // "&Print"
    QPushButton* Command3;  // "E&xit"
    QFrame* Frame1;         // "Addition Options"
    QLineEdit* deflab;
    zvTextBox* strow;
    zvTextBox* stcol;

    void Command1_Click();
    void Command2_Click();
    void checkLabel();
    // The lab numbers ticked by the last pick.
    const QStringList& chosen() const { return chosen_; }
    // The statement over these lab numbers, in lab-number order.
    static QString labelQuery(const QStringList& labnos);
    // A start box's number as the request takes it: the nearest whole number, a half
    // going to the even one; 0 for an empty box.
    static int startCell(const QString& text);
    // The lab numbers among these whose booking is cancelled, as the database has
    // them now.
    static QStringList cancelledAmong(const QStringList& labnos);
    static QString cancelledMessage(const QStringList& labnos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    QStringList chosen_;
};

}  // namespace labels
