// Pins the end state of fixed input files played through the real frame:
// any change to a ball result moves a hash here. The data files are frozen
// copies under fixtures/golden, so only a change of the simulation (or of the
// per-frame sequence) can move them. After a deliberate change, re-pin from
// the printed hashes.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data_dir.h"
#include "platform/recording_device.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/main_loop.h"
#include "shell/mouse.h"
#include "shell/script.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"
#include "sound/sound.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

namespace {

struct Hash {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, size_t n)
    {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; i++) {
            h = (h ^ c[i]) * 1099511628211ull;
        }
    }
    void i32(int32_t v) { bytes(&v, sizeof v); }
    void f32(float v) { bytes(&v, sizeof v); }
    void vec(const Vec3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
};

uint64_t hashState()
{
    Hash h;
    for (int k = 0; k < ballCount; k++) {
        const Ball& b = world.balls[k];
        h.i32(b.inPlay);
        h.i32(b.falling);
        h.vec(b.position);
        h.vec(b.direction);
        for (const auto& row : b.orientation.m) {
            for (float v : row) {
                h.f32(v);
            }
        }
        h.f32(b.speed);
    }
    h.i32(world.tableAtRest);
    h.i32(world.gameType);
    h.i32(world.reverseFall);
    h.vec(world.cueTipOffset);
    h.i32(world.contactLimitHits);
    for (int32_t n : soundRequests) {
        h.i32(n);
    }
    return h.h;
}

std::string describeState()
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "gameType %d tableIndex %d tableAtRest %d contactLimitHits %d sounds click %d "
                  "strike %d pot %d bounce %d\n",
                  world.gameType, tableIndex, world.tableAtRest, world.contactLimitHits, soundRequests[soundClick],
                  soundRequests[soundStrike], soundRequests[soundPot], soundRequests[soundBounce]);
    std::string s = line;
    for (int k = 0; k < ballCount; k++) {
        const Ball& b = world.balls[k];
        std::snprintf(line, sizeof line, "ball %2d inPlay %d falling %d at %.9g %.9g %.9g speed %.9g\n",
                      k, b.inPlay, b.falling, static_cast<double>(b.position.x),
                      static_cast<double>(b.position.y), static_cast<double>(b.position.z),
                      static_cast<double>(b.speed));
        s += line;
    }
    return s;
}

struct GoldenRun {
    const char* input;
    GameType game;
    uint64_t expected;
};

class Golden : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        enter("golden");
        graphicsDevice = &device;
        tableCount = tableModelCount;
        cueCount = cueModelCount;
    }
    void TearDown() override
    {
        graphicsDevice = nullptr;
        tableCount = 0;
        cueCount = 0;
        frameTimeOverride = -1.0f;
        DataDirTest::TearDown();
    }

    // The state start-up leaves, then the file through the real loop.
    uint64_t play(const GoldenRun& run)
    {
        tableIndex = 0;
        EXPECT_EQ(loadEquipmentFiles(), 0);
        world.gameType = run.game;
        EXPECT_EQ(loadRacks(), 0);
        EXPECT_EQ(rackBalls(&world), 0);
        world.tableAtRest = 1;
        world.reverseFall = 0;
        world.contactLimitHits = 0;
        world.cueTipOffset = Vec3{0.0f, 0.0f, 0.0f};
        cueOffset = 0.0f;
        strokeSpeed = 0.0f;
        cueElevation = 0.1f;
        cameraYawDelta = cameraHeightDelta = 0.0f;
        elevateKeyHeld = strokeKeyHeld = zoomKeyHeld = 0;
        frameSeconds = 0.0f;
        std::memset(soundRequests, 0, sizeof soundRequests);
        Script script;
        EXPECT_EQ(loadScript((std::string("inputs/") + run.input).c_str(), &script), 0);
        runScriptedLoop(&script, -1);
        device.clearCalls();
        return hashState();
    }

    RecordingDevice device{64, 16};
};

TEST_F(Golden, FixedInputsEndInPinnedStates)
{
    const GoldenRun runs[] = {
        {"break60.txt", 9, 0xe5e71dfac04201a0ull},
        {"break60.txt", 15, 0x50ae8e8858e16768ull},
        {"break60.txt", 21, 0x5addbac167835608ull},
        {"break500.txt", 9, 0x19b025b2ae94ea3dull},
        {"break500.txt", 15, 0x2fbee39dbbadd185ull},
        {"break500.txt", 21, 0xf918d0cf28207e5aull},
        {"pot_reverse.txt", 9, 0xbce2883d243d9feeull},
        {"keys_rolling.txt", 15, 0x28f7d9b41321fe67ull},
        {"long_frame.txt", 15, 0xbdca663c45484c39ull},
    };
    for (const GoldenRun& run : runs) {
        const uint64_t got = play(run);
        EXPECT_EQ(got, run.expected) << run.input << " game " << run.game << ": hash 0x" << std::hex
                                     << got << std::dec << "\n"
                                     << describeState();
    }
}

}  // namespace
