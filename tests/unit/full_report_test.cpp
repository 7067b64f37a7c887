// Shots of the full physics model judged by the rules: its events must give
// the first contact, the cushions before and after it and the pots with
// their pocket, also when one step runs a whole shot.
#include <gtest/gtest.h>

#include "full_fixture.h"
#include "rules/rules.h"
#include "rules/shot_report.h"

using namespace fullfixture;

namespace {

struct Case {
    const char* name;
    float cueX, cueZ, oneX, oneZ;
    float speed, angle;
    int first;
    uint32_t before, after;  // cushion bits
    int potted;              // ball potted (pocket 0), -1 none
    int foul;
};

ShotReport playJudged(const Case& c, float frameSeconds)
{
    setUpPoolTable();
    table.pocketCount = 1;
    table.pocketRadius = 0.06f;
    table.pockets[0] = Vec3{halfX, 0.0f, halfZ};
    clearBalls();
    put(0, c.cueX, c.cueZ);
    put(1, c.oneX, c.oneZ);
    put(5, -1.0f, -0.5f);
    const float angle = c.angle * 3.14159265f / 180.0f;
    world.cueTipOffset = Vec3{-std::cos(angle), 0.0f, -std::sin(angle)};
    ShotReport r;
    beginShotReport(&r, &world);
    static StepEvents events;
    for (int frame = 0; frame < 2000; frame++) {
        StepInput input{frameSeconds, frame == 0 ? 0.0f : 1.0f, c.speed * 7.0f};
        events.count = 0;
        events.dropped = 0;
        simulationStep(&world, &input, &events);
        addShotEvents(&r, &events, &world);
        if (world.tableAtRest) {
            break;
        }
    }
    endShotReport(&r, &world);
    return r;
}

}  // namespace

class FullPhysicsReport : public ::testing::Test {
protected:
    void TearDown() override { world.physics = physicsClassic; }
};

TEST_F(FullPhysicsReport, RulesJudgeTheFullModelsShots)
{
    const float d = std::atan2(halfZ, halfX) * 180.0f / 3.14159265f;  // toward the pocket
    const float ux = std::cos(d * 3.14159265f / 180.0f), uz = std::sin(d * 3.14159265f / 180.0f);
    const Case cases[] = {
        {"straight to the end cushion", -0.5f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 1, 0u, 2u, -1, 0},
        {"off the side cushion first", 0.0f, 0.4f, 0.0f, 0.2f, 3.0f, 90.0f, 1, 1u, 2u, -1, 0},
        {"potted in the corner", halfX - 0.6f * ux, halfZ - 0.6f * uz, halfX - 0.3f * ux,
         halfZ - 0.3f * uz, 1.5f, d, 1, 0u, 0u, 1, 0},
        {"missed altogether", -0.5f, 0.3f, 0.0f, 0.0f, 1.0f, 180.0f, -1, 1u, 0u, -1, 1},
    };
    for (const Case& c : cases) {
        for (float frameSeconds : {1.0f / 60.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << c.name << " at frames of " << frameSeconds << " s");
            const ShotReport r = playJudged(c, frameSeconds);
            EXPECT_EQ(r.firstContact, c.first);
            EXPECT_EQ(r.cushionBefore, c.before);
            if (c.after) {
                EXPECT_TRUE(r.cushionAfter & c.after);
            }
            if (c.potted >= 0) {
                ASSERT_EQ(r.potCount, 1);
                EXPECT_EQ(r.pots[0].ball, c.potted);
                EXPECT_EQ(r.pots[0].pocket, 0);
            } else {
                EXPECT_EQ(r.potCount, 0);
            }
            Match m;
            startMatch(&m, rulesNineBall, "Ann", "Bob", 3);
            m.shotInRack = 1;
            m.ballOn = 1;
            m.onTable = (1u << 1) | (1u << 5);
            Verdict v;
            judgeShot(&m, &r, &v);
            EXPECT_EQ(v.foul, c.foul) << v.text;
            EXPECT_EQ(v.nextTurn, c.potted >= 0 ? 0 : 1) << v.text;
        }
    }
}
