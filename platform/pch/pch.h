#pragma once
// Precompiled once and reused by every target: the Qt and standard headers
// that nearly every file includes.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QList>
#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>
