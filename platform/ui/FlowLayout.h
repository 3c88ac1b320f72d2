#pragma once
#include <QLayout>
#include <QList>

namespace ui {

// Lays its controls out in a row from the left, as a horizontal box does, and
// goes on in a second row where the window is too narrow for one: a screen's row of
// buttons stays whole on a small monitor instead of running past the window's edge.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (or only measures); the height they take.
    int arrange(const QRect& rect, bool measureOnly) const;

    QList<QLayoutItem*> items_;
};

}  // namespace ui
