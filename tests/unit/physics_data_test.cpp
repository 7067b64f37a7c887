// The full model's constants in the table, ball and cue files.
#include <string>

#include "data_dir.h"
#include "tabledata/check_data.h"
#include "tabledata/physics_constants.h"
#include "tabledata/tables.h"

namespace {

using PhysicsData = DataDirTest;

TEST_F(PhysicsData, NamedValuesAreReadAndBadOnesKeepTheDefault)
{
    enter("physics");
    testing::internal::CaptureStderr();
    ASSERT_EQ(loadEquipmentFiles(), 0);
    testing::internal::GetCapturedStderr();
    const TablePhysics cloth = defaultTablePhysics(false);
    EXPECT_EQ(table.physics.slideFriction, 0.25f);
    EXPECT_EQ(table.physics.cushionNose, 1.4f);
    EXPECT_EQ(table.physics.cushionRestitution, cloth.cushionRestitution);
    EXPECT_EQ(table.physics.rollFriction, cloth.rollFriction);
    EXPECT_EQ(ballPhysics.restitution, 0.9f);
    EXPECT_EQ(ballPhysics.mass, defaultBallPhysics().mass);
    EXPECT_EQ(cuePhysics.endMass, 0.01f);
    EXPECT_EQ(cuePhysics.mass, defaultCuePhysics().mass);

    // Files of the original format get the defaults again.
    enter("golden");
    ASSERT_EQ(loadEquipmentFiles(), 0);
    EXPECT_EQ(table.physics.slideFriction, cloth.slideFriction);
    EXPECT_EQ(table.physics.cushionNose, cloth.cushionNose);
    EXPECT_EQ(ballPhysics.restitution, defaultBallPhysics().restitution);
    EXPECT_EQ(cuePhysics.endMass, defaultCuePhysics().endMass);
}

TEST_F(PhysicsData, CheckNamesEachBadValueWithFileAndLine)
{
    enter("physics");
    testing::internal::CaptureStderr();
    checkTextData();
    const std::string out = testing::internal::GetCapturedStderr();
    for (const char* line : {"tables/table0.txt:19: cushionRestitution 1.5 lies outside 0 to 1\n",
                             "tables/table0.txt:21: rollFriction needs one number\n",
                             "balls/balls.txt:4: mass needs one number\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    }
    EXPECT_EQ(out.find("slideFriction"), std::string::npos) << out;
    EXPECT_EQ(out.find("bounce"), std::string::npos) << "unknown names are ignored\n" << out;
    EXPECT_EQ(out.find("cues/cues.txt:3"), std::string::npos) << out;
}

}  // namespace
