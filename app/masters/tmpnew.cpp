/*
 * Builds a small tool window holding one fixed label; it has no timer or closing logic, so whoever
 * shows it must hide it.
 */
#include "tmpnew.h"

#include <QLabel>
#include <QVBoxLayout>

namespace masters {

tmpnew::tmpnew(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("tmpnew"));
    setWindowTitle(QStringLiteral("Initializing"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Initializing...."), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
}

}  // namespace masters
