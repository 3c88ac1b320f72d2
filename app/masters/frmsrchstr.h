#pragma once
#include <QDialog>

class QLineEdit;

namespace masters {

// "Please enter value to search": one line of text for a preview to search.
// Ok keeps the text; Esc leaves it empty.
class frmsrchstr : public QDialog {
    Q_OBJECT
public:
    explicit frmsrchstr(QWidget* parent = nullptr);

    QString text() const;
    // Shows the prompt modally; the typed text, or "" after Esc.
    static QString ask(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* text1_;
};

}  // namespace masters
