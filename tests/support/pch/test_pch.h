#pragma once
// Precompiled once for the test binaries: the window headers and the test
// frameworks' own, which every test file includes.
#include "platform/pch/gui_pch.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
