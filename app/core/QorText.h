#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace core {

// A text entry box with a forced letter case or code form, a Yes/No mode, a guard
// against single quotes, and a highlight colour while it has the focus.
class QorText : public QWidget {
    Q_OBJECT
public:
    // Letter-case rules applied after each change.
    enum TextFormatRule { AsTyped = 0, Lower = 1, Upper = 2, Title = 3, CodeForm = 4 };

    explicit QorText(QWidget* parent = nullptr);

    bool allowQuotes() const { return allowQuotes_; }
    void setAllowQuotes(bool allow) { allowQuotes_ = allow; }
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);
    bool locked() const;
    void setLocked(bool locked);
    // 0 free text; 1 Yes/No (the text is "YES" or "NO").
    int format() const { return format_; }
    void setFormat(int format);
    // 0 left, 1 right, 2 centre.
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    QString code() const { return code_; }
    void setCode(const QString& code) { code_ = code; }
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& c);
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& c);
    QColor focusColor() const { return focusColor_; }
    void setFocusColor(const QColor& c) { focusColor_ = c; }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    QString text() const { return text_; }
    void setText(const QString& text);
    int textFormat() const { return textFormat_; }
    void setTextFormat(int rule) { textFormat_ = rule; }

    // Title case: the first character and every one after a blank upper-cased, the
    // others lower-cased.
    static QString GetFormattedText(const QString& text);
    // The text by a letter-case rule.
    static QString applyTextFormat(const QString& text, int rule);

    QLineEdit* textBox() const { return box_; }

signals:
    void KeyDown(int keyCode, int shift);
    // Always 0: the control does the editing itself.
    void KeyPress(int keyAscii);
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBoxChanged();
    // True when the key was a typed character that the control handled.
    bool typeCharacter(QChar c);
    void cycleCase();
    void paintBack(const QColor& c);

    QLineEdit* box_;
    bool allowQuotes_ = true;
    QString passwordChar_;
    int format_ = 0;
    int alignment_ = 0;
    QString code_;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    QColor focusColor_ = QColor(210, 240, 251);
    int maxLength_ = 0;
    QString text_;
    int textFormat_ = 0;
    int caseCycle_ = 0;
    bool changing_ = false;
};

}  // namespace core
