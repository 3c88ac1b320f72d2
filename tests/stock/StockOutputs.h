#pragma once
// What the stock screens print, caught and compared as the user would get it.
#include <gtest/gtest.h>

#include "support/TabularOutputs.h"

namespace stocktest {

using testsupport::draftPreviewOf;

// The output against the stock tests' golden file of that name.
inline void expectGolden(const QString& name, const QByteArray& made, const QString& folder) {
    testsupport::expectGolden(QStringLiteral(CORV_STOCK_GOLDEN), name, made, folder);
}

}  // namespace stocktest
