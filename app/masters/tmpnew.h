#pragma once
#include <QWidget>

namespace masters {

// The small "Initializing" window a one-new-entry master screen shows, and hides
// again, at its first activation.
class tmpnew : public QWidget {
    Q_OBJECT
public:
    explicit tmpnew(QWidget* parent = nullptr);
};

}  // namespace masters
