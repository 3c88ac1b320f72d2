/*
 * Gives the messaging tests common text constants and a reader for whole UTF-8 files.
 */
#pragma once
// Small helpers the messaging tests share.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QWidget>

#include "support/WhenShown.h"

namespace messagingtest {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kNamespace = QStringLiteral("http://sms.example.test/");

// A file that cannot be opened reads as a null text.
inline QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace messagingtest
