// Precompiled for the test executables: GoogleTest and GoogleMock over the
// Qt and standard headers.
#pragma once

#include "qt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
