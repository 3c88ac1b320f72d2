#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;

// A single-line entry box with an optional numeric mode: digits, one point with at
// most DecimalPlaces decimals and, when allowed, one leading minus. Every change of
// the text, typed, pasted or written by the host, is normalised into a number at
// once, and Change is raised once for it.
class zvTextBox : public QWidget {
    Q_OBJECT
public:
    explicit zvTextBox(QWidget* parent = nullptr);

    // 0 left, 1 right, 2 centred.
    int alignment() const;
    void setAlignment(int alignment);
    bool locked() const;
    void setLocked(bool locked);
    // 0 = no limit.
    int maxLength() const;
    void setMaxLength(int length);
    QString text() const;
    void setText(const QString& text);
    bool isNumeric() const { return numeric_; }
    // Switching the numeric mode on right-aligns the text.
    void setIsNumeric(bool numeric);
    int decimalPlaces() const { return decimals_; }
    void setDecimalPlaces(int places) { decimals_ = places; }
    bool allowNegative() const { return allowNegative_; }
    void setAllowNegative(bool allow) { allowNegative_ = allow; }

    // Placed by a layout, the box is given at least the height its text needs.
    QSize minimumSizeHint() const override;

    // The inner box, for fonts, colours and tests.
    QLineEdit* textBox() const { return box_; }

    // The numeric form of a text: what the box shows for it. A negative number that
    // is not allowed gives `previous`, when that is itself an allowed number, else "0":
    // a minus is never dropped silently, which would turn an amount positive; a minus
    // the user types or pastes there is refused with a message.
    static QString normalise(const QString& text, int decimalPlaces, bool allowNegative,
                             const QString& previous);

signals:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onTextChanged();
    bool acceptsCharacter(QChar c) const;
    void refuseNegative();

    QLineEdit* box_;
    bool numeric_ = false;
    int decimals_ = 0;
    bool allowNegative_ = false;
    bool guard_ = false;
    QString accepted_;  // the text after the last normalisation
};
