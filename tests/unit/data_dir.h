// Test helper: the data readers take paths relative to the working
// directory, so tests step into a fixture directory and back out.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/status.h"
#include "tabledata/tables.h"

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        std::memset(&table, 0, sizeof table);
        tableIndex = 0;
        cameraHeight = cameraDistance = cameraYaw = 0.0f;
        ballDiameter = ballRadius = cueRestOffset = cuePullLimit = 0.0f;
        cameraDistanceMin = cameraDistanceMax = 0.0f;
        setReportsQuiet(1);
    }
    void TearDown() override
    {
        setReportsQuiet(0);
        tableIndex = 0;
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
    }
    // dir is relative to the fixture root, or absolute.
    void enter(const std::string& dir)
    {
        const std::string path = dir[0] == '/' ? dir : std::string(BAIZE_FIXTURES) + "/" + dir;
        ASSERT_EQ(chdir(path.c_str()), 0) << path;
    }
    std::string oldDir;
};
