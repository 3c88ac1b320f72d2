#pragma once
// Precompiled once for the test binaries: the window headers and the test
// frameworks'. QTest stays out: it includes more of itself for each Qt module a
// binary links (QT_NETWORK_LIB and the like), which differ between the binaries.
#include "platform/pch/gui_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
