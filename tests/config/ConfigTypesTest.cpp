/*
 * Includes the header before anything else, so the build breaks if it relies on includes made by
 * others.
 */
#include "config/ConfigTypes.h"

#include <gtest/gtest.h>

TEST(ConfigTypes, HeaderStandsAlone) { SUCCEED(); }
