#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

#include "platform/base/Value.h"

class QLineEdit;

namespace core {

// A number entry box that edits its text key by key: digits, at most Decimals
// decimals, a minus in front when allowed; it never holds anything but a number.
class QorNum : public QWidget {
    Q_OBJECT
public:
    explicit QorNum(QWidget* parent = nullptr);

    bool locked() const;
    void setLocked(bool locked);
    int decimals() const { return decimals_; }
    void setDecimals(int decimals) { decimals_ = decimals; }
    bool allowNegative() const { return allowNegative_; }
    void setAllowNegative(bool allow) { allowNegative_ = allow; }
    QString code() const { return code_; }
    void setCode(const QString& code) { code_ = code; }
    QString text() const;
    // Shows a value with exactly Decimals decimals when it has a point, whole numbers
    // rounded half to even when Decimals is 0, and 0 for anything that is no number.
    void setText(const base::Value& value);
    QColor focusColor() const { return focusColor_; }
    void setFocusColor(const QColor& c) { focusColor_ = c; }
    QColor foreColor() const;
    void setForeColor(const QColor& c);
    QColor backColor() const;
    void setBackColor(const QColor& c);

    // The text a value is shown as (see setText).
    static QString formatValue(const base::Value& value, int decimals);

    QLineEdit* textBox() const { return box_; }

signals:
    void Change();
    void KeyDown(int keyCode, int shift);
    // Always 0: the control does the editing itself.
    void KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBoxChanged();
    void typeCharacter(QChar c);
    void setBoxText(const QString& t, int caret);

    QLineEdit* box_;
    int decimals_ = 0;
    bool allowNegative_ = false;
    QString code_;
    QColor focusColor_ = QColor(210, 240, 251);
    QColor savedBack_;
    bool changing_ = false;
};

}  // namespace core
