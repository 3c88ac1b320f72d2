#pragma once
#include <QColor>
#include <QFrame>

namespace labreport {

// A colour setting shown as a small box filled with the colour. Its colour
// dialog always opens on the box's own colour, and Cancel leaves the box as it
// was, so no button ever takes a colour left over from another dialog.
class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);
    // A stored colour text; false, and the colour unchanged, when the box cannot
    // take the number (outside the signed 32-bit range).
    bool setStoredText(const QString& stored);
    // The colour as it is stored: "255" for red.
    QString storedText() const;

    // Asks for a colour, starting from the box's own; true when one was chosen.
    bool choose();

signals:
    void changed();

private:
    QColor colour_ = Qt::black;
};

}  // namespace labreport
