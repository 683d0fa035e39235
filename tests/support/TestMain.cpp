/*
 * Runs the linked GoogleTest tests with the platform log set quiet.
 */
#include "platform/services/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    sawfly::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
