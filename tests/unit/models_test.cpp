#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "common/status.h"
#include "render/textures.h"
#include "render_fakes.h"

namespace {

namespace fs = std::filesystem;

// Builds a complete data directory from the few fixture files in a fresh
// temporary directory, and works inside it: every path the loaders build
// is relative to the working directory.
class ModelsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        char pattern[] = "/tmp/baize-models-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        const fs::path fixtures = fs::path(BAIZE_FIXTURES) / "models";
        for (const char* dir : {"tables", "balls", "cues", "scenes"}) {
            fs::create_directories(root / dir);
        }
        for (const char* text :
             {"tables/table0.txt", "tables/cush0.txt", "balls/balls.txt", "cues/cues.txt"}) {
            fs::copy_file(fixtures / text, root / text);
        }
        fs::copy_file(fixtures / "nomaterial.x", root / "balls/shadow.x");
        for (int t = 0; t < 3; t++) {
            fs::copy_file(fixtures / "table.x", root / ("tables/table" + std::to_string(t) + ".x"));
            fs::copy_file(fixtures / "model.x", root / ("cues/cue" + std::to_string(t) + ".x"));
        }
        for (int i = 0; i < 6; i++) {
            fs::copy_file(fixtures / "cloth.jpg", root / ("tables/cloth" + std::to_string(i) + ".jpg"));
        }
        fs::copy_file(fixtures / "cloth.jpg", root / "tables/Cloth1.jpg");
        fs::copy_file(fixtures / "model.x", root / "scenes/scene.x");
        for (const char* dir : {"balls", "cues", "scenes"}) {
            fs::copy_file(fixtures / "cloth.jpg", root / dir / "cloth1.jpg");
        }
        for (int m = 0; m < ballCount; m++) {
            fs::copy_file(fixtures / "model.x", root / "balls" / (std::to_string(m) + "ball.x"));
        }
        previous = fs::current_path();
        fs::current_path(root);
        tableIndex = 0;
    }

    void TearDown() override
    {
        fs::current_path(previous);
        fs::remove_all(root);
        RenderTest::TearDown();
    }

    // Loads everything, keeping what the loader reported.
    int loadCapturingErrors()
    {
        ::testing::internal::CaptureStderr();
        const int status = loadAllModels();
        errors = ::testing::internal::GetCapturedStderr();
        return status;
    }

    // Releases everything and checks each created object went exactly once.
    void releaseAndCheckBalance()
    {
        releaseModels();
        EXPECT_EQ(device.meshesReleased, device.meshesCreated);
        EXPECT_EQ(device.texturesReleased, device.texturesCreated);
        EXPECT_EQ(device.misuseCount, 0);
        const size_t calls = device.calls.size();
        releaseModels();
        EXPECT_EQ(device.calls.size(), calls) << "a second release did something";
    }

    fs::path root;
    fs::path previous;
    std::string errors;
};

// The balance checks below rely on the recorder noticing misuse.
TEST(RecordingDeviceTest, CountsMisuse)
{
    RecordingDevice device;
    GpuMesh* mesh = device.makeMesh(2);
    GpuTexture* texture = device.makeTexture();
    device.drawSubset(mesh, 1);
    EXPECT_EQ(device.misuseCount, 0);
    device.drawSubset(mesh, 2);  // no such subset
    device.releaseTexture(texture);
    device.releaseTexture(texture);
    device.setTexture(0, texture);  // released
    device.releaseMesh(reinterpret_cast<GpuMesh*>(texture));  // never handed out
    EXPECT_EQ(device.misuseCount, 4);
    EXPECT_EQ(device.texturesReleased, 1);
    EXPECT_EQ(device.meshesReleased, 0);

    // A texture made empty may be drawn with only once filled, and filled once.
    GpuTexture* empty = nullptr;
    ASSERT_EQ(device.createEmptyTexture(2, 2, 2, &empty), 0);
    device.setTexture(0, empty);
    device.drawSubset(mesh, 0);
    EXPECT_EQ(device.misuseCount, 5);
    const Image levels[2] = {{2, 2, std::vector<uint8_t>(16)}, {1, 1, std::vector<uint8_t>(4)}};
    EXPECT_EQ(device.fillTexture(empty, levels, 2), 0);
    device.drawSubset(mesh, 0);
    EXPECT_EQ(device.misuseCount, 5);
    EXPECT_EQ(device.fillTexture(empty, levels, 2), E_FAIL);
    EXPECT_EQ(device.misuseCount, 6);
}

TEST_F(ModelsTest, LoadsEveryModelAndTexture)
{
    ASSERT_EQ(loadCapturingErrors(), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ballDiameter, 0.05f);  // the equipment files came first
    EXPECT_EQ(tableCount, 3);
    EXPECT_EQ(cueCount, 3);
    EXPECT_EQ(device.meshesCreated, 31);
    // One texture per file, however many materials name it: the 6 cloths
    // (the tables' "cloth1.jpg" among them), the tables' "Cloth1.jpg", and
    // one "cloth1.jpg" each in the scenes, cues and balls directories.
    EXPECT_EQ(device.texturesCreated, 6 + 1 + 3);
    EXPECT_EQ(tableModels[0].textures[0], clothTextures[1]);
    EXPECT_EQ(tableModels[2].textures[3], clothTextures[1]);
    EXPECT_EQ(tableModels[1].textures[1], tableModels[2].textures[1]);
    EXPECT_NE(tableModels[1].textures[1], clothTextures[1]);
    EXPECT_EQ(ballModels[0].textures[1], ballModels[22].textures[1]);
    EXPECT_NE(ballModels[0].textures[1], cueModels[0].textures[1]);

    // One subset per material, every texture with its whole mip chain.
    EXPECT_EQ(device.findMesh(tableModels[2].mesh)->subsetCount, 4u);
    EXPECT_EQ(tableModels[2].materialCount, 4u);
    EXPECT_EQ(ballModels[22].materialCount, 2u);
    const FakeTexture* cloth = device.findTexture(clothTextures[5]);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->width, 4);
    EXPECT_EQ(cloth->height, 2);
    EXPECT_EQ(cloth->levelCount, 3);  // 4x2, 2x1, 1x1

    // Untextured materials have no texture; the cloth names are loaded too.
    EXPECT_NE(tableModels[0].textures[0], nullptr);
    EXPECT_NE(tableModels[0].textures[1], nullptr);
    EXPECT_EQ(tableModels[0].textures[2], nullptr);
    EXPECT_EQ(cueModels[1].textures[0], nullptr);
    EXPECT_NE(cueModels[1].textures[1], nullptr);

    // Ambient is the diffuse colour, all four components.
    const Model* models[] = {&tableModels[1], &sceneModel, &cueModels[0], &ballModels[7]};
    for (const Model* model : models) {
        for (uint32_t i = 0; i < model->materialCount; i++) {
            const Material& m = model->materials[i];
            EXPECT_EQ(std::memcmp(&m.ambient, &m.diffuse, sizeof m.diffuse), 0);
        }
    }
    EXPECT_FLOAT_EQ(tableModels[0].materials[0].diffuse.g, 0.6f);
    EXPECT_FLOAT_EQ(tableModels[0].materials[2].power, 8.0f);

    // A file without materials gets the grey default.
    ASSERT_EQ(shadowModel.materialCount, 1u);
    EXPECT_FLOAT_EQ(shadowModel.materials[0].diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(shadowModel.materials[0].ambient.b, 0.5f);
    EXPECT_EQ(shadowModel.textures[0], nullptr);

    releaseAndCheckBalance();
}

TEST_F(ModelsTest, ClothFlagsOnlyForExactNameInTables)
{
    ASSERT_EQ(loadCapturingErrors(), 0) << errors;
    // Materials 0 and 3 name "cloth1.jpg"; 1 names "Cloth1.jpg". The cue,
    // ball and scene models name it as their material 1 and flag nothing.
    for (int t = 0; t < tableModelCount; t++) {
        for (int m = 0; m < clothMaterialsPerTable; m++) {
            EXPECT_EQ(clothMaterialFlags[t][m], m == 0 || m == 3 ? 1 : 0)
                << "table " << t << " material " << m;
        }
    }
    releaseAndCheckBalance();
    EXPECT_EQ(clothMaterialFlags[0][0], 0);
}

TEST_F(ModelsTest, ReleaseOrder)
{
    ASSERT_EQ(loadCapturingErrors(), 0) << errors;
    std::vector<GpuTexture*> cloths(clothTextures, clothTextures + clothTextureCount);
    std::vector<GpuMesh*> expected = {shadowModel.mesh};
    for (const Model& model : tableModels) {
        expected.push_back(model.mesh);
    }
    for (const Model& model : cueModels) {
        expected.push_back(model.mesh);
    }
    expected.push_back(sceneModel.mesh);
    for (const Model& model : ballModels) {
        expected.push_back(model.mesh);
    }
    GpuTexture* tableCapitalCloth = tableModels[2].textures[1];  // "Cloth1.jpg"

    device.clearCalls();
    releaseModels();
    const std::vector<RecordedCall>& calls = device.calls;
    ASSERT_EQ(calls.size(), 31u + 10u);
    // Cloths no model shares go first; a shared texture goes with its last
    // user: the tables' textures with table 2, in material order, before
    // that table's mesh.
    const int unshared[] = {0, 2, 3, 4, 5};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(calls[i].kind, callReleaseTexture);
        EXPECT_EQ(calls[i].texture, cloths[unshared[i]]);
    }
    EXPECT_EQ(calls[5].mesh, expected[0]);
    EXPECT_EQ(calls[6].mesh, expected[1]);
    EXPECT_EQ(calls[7].mesh, expected[2]);
    EXPECT_EQ(calls[8].texture, tableCapitalCloth);
    EXPECT_EQ(calls[9].texture, cloths[1]);
    EXPECT_EQ(calls[10].mesh, expected[3]);
    std::vector<GpuMesh*> meshes;
    for (const RecordedCall& call : calls) {
        if (call.kind == callReleaseMesh) {
            meshes.push_back(call.mesh);
        }
    }
    EXPECT_EQ(meshes, expected);
    EXPECT_EQ(device.misuseCount, 0);
}

TEST_F(ModelsTest, MissingFileFailsNamingItAndReleasesWhatWasMade)
{
    struct Case {
        const char* file;
        int meshesBefore;  // created before the failure
    };
    const Case cases[] = {
        {"balls/shadow.x", 0},   {"tables/table1.x", 2},   {"tables/Cloth1.jpg", 2},
        {"tables/cloth4.jpg", 4}, {"scenes/scene.x", 4},   {"cues/cloth1.jpg", 6},
        {"balls/cloth1.jpg", 9},  {"balls/22ball.x", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        device = RecordingDevice();
        const fs::path moved = root / "moved";
        fs::rename(root / c.file, moved);
        EXPECT_EQ(loadCapturingErrors(), E_FAIL);
        EXPECT_NE(errors.find(std::string("cannot load ") + c.file + ":"), std::string::npos)
            << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(device.meshesCreated, c.meshesBefore);
        releaseAndCheckBalance();
        fs::rename(moved, root / c.file);
    }
}

// Start-up checks texture headers only; a frame makes what it draws, once.
TEST_F(ModelsTest, TexturesAreMadeWhenFirstDrawn)
{
    ASSERT_EQ(loadCapturingErrors(), 0) << errors;
    EXPECT_EQ(device.countCalls(callCreateEmptyTexture), 10);
    EXPECT_EQ(device.countCalls(callCreateTexture), 0);
    EXPECT_EQ(device.texturesFilled, 0);

    // Table 0 with cloth 4 over its "cloth1.jpg" materials, its "Cloth1.jpg",
    // the scene's, the cue's and the balls' textures: five files.
    clothIndex = 4;
    ASSERT_EQ(renderCurrentFrame(), 0);
    EXPECT_EQ(device.texturesFilled, 5);
    EXPECT_TRUE(device.findTexture(clothTextures[4])->filled);
    EXPECT_FALSE(device.findTexture(clothTextures[1])->filled) << "made for a swapped cloth";
    ASSERT_EQ(renderCurrentFrame(), 0);
    EXPECT_EQ(device.countCalls(callFillTexture), 5);

    clothIndex = 1;
    ASSERT_EQ(renderCurrentFrame(), 0);
    EXPECT_EQ(device.countCalls(callFillTexture), 6);
    EXPECT_TRUE(device.findTexture(clothTextures[1])->filled);
    EXPECT_FALSE(device.findTexture(clothTextures[0])->filled);
    EXPECT_EQ(device.misuseCount, 0) << "drew with a texture before it was filled";
    releaseAndCheckBalance();

    // The old way, one switch away: everything made at start-up.
    device = RecordingDevice();
    loadTexturesAtStart = 1;
    ASSERT_EQ(loadCapturingErrors(), 0) << errors;
    loadTexturesAtStart = 0;
    EXPECT_EQ(device.countCalls(callCreateTexture), 10);
    EXPECT_EQ(device.countCalls(callCreateEmptyTexture), 0);
    ASSERT_EQ(renderCurrentFrame(), 0);
    EXPECT_EQ(device.countCalls(callFillTexture), 0);
    releaseAndCheckBalance();
}

// A JPEG cut inside its pixel data: the header is whole, the decode fails.
TEST_F(ModelsTest, TextureThatFailsWhenDrawnIsReportedOnceAndDrawnUntextured)
{
    std::string jpeg;
    {
        std::ifstream in(root / "balls/cloth1.jpg", std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t scan = jpeg.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    const size_t headerLength = static_cast<uint8_t>(jpeg[scan + 2]) * 256 +
                                static_cast<uint8_t>(jpeg[scan + 3]);
    std::ofstream(root / "balls/cloth1.jpg", std::ios::binary)
        << jpeg.substr(0, scan + 2 + headerLength + 4);
    ASSERT_EQ(loadCapturingErrors(), 0) << errors;

    for (int frame = 0; frame < 2; frame++) {
        SCOPED_TRACE(frame);
        device.clearCalls();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(renderCurrentFrame(), 0);
        errors = ::testing::internal::GetCapturedStderr();
        if (frame == 0) {
            EXPECT_NE(errors.find("cannot load balls/cloth1.jpg: balls/cloth1.jpg: bad JPEG"),
                      std::string::npos) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
        // Every ball's material 1 untextured; the others keep theirs.
        int ballSubsets = 0, textured = 0;
        for (const DrawnSubset& d : drawnSubsets(device)) {
            if (d.mesh == ballModels[0].mesh || d.mesh == ballModels[9].mesh) {
                ballSubsets++;
                EXPECT_EQ(d.texture, nullptr);
            } else if (d.texture) {
                textured++;
            }
        }
        EXPECT_EQ(ballSubsets, 2 * 2);
        EXPECT_GT(textured, 0);
    }
    EXPECT_EQ(device.misuseCount, 0);
    releaseAndCheckBalance();
}

TEST_F(ModelsTest, MissingEquipmentFileStopsBeforeAnyModel)
{
    fs::remove(root / "cues/cues.txt");
    EXPECT_EQ(loadCapturingErrors(), E_FAIL);
    EXPECT_NE(errors.find("cues/cues.txt"), std::string::npos) << errors;
    EXPECT_EQ(device.calls.size(), 0u);
    releaseAndCheckBalance();
}

// A table model with one material for each of count faces.
std::string tableWithMaterials(int count, const std::string& textureName)
{
    std::string x = "xof 0303txt 0032\nMesh {\n3;\n0;0;0;,\n0;0;1;,\n1;0;0;;\n";
    x += std::to_string(count) + ";\n";
    for (int i = 0; i < count; i++) {
        x += std::string("3;0,1,2;") + (i + 1 < count ? ",\n" : ";\n");
    }
    x += "MeshMaterialList {\n" + std::to_string(count) + ";\n" + std::to_string(count) + ";\n";
    for (int i = 0; i < count; i++) {
        x += std::to_string(i) + (i + 1 < count ? ",\n" : ";;\n");
    }
    for (int i = 0; i < count; i++) {
        x += "Material {\n0.5;0.5;0.5;1.0;;\n1.0;\n0;0;0;;\n0;0;0;;\n";
        if (!textureName.empty()) {
            x += "TextureFilename { \"" + textureName + "\"; }\n";
        }
        x += "}\n";
    }
    return x + "}\n}\n";
}

TEST_F(ModelsTest, TableModelLimits)
{
    struct Case {
        int materials;
        std::string texture;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {20, "cloth1.jpg", 0, ""},
        {21, "", E_FAIL, "cannot load tables/table0.x: 21 materials"},
        // Would make a path longer than the loader's buffer.
        {1, std::string(250, 'a') + ".jpg", E_FAIL, "cannot load tables/table0.x: the path of texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.materials);
        device = RecordingDevice();
        std::ofstream(root / "tables/table0.x") << tableWithMaterials(c.materials, c.texture);
        EXPECT_EQ(loadCapturingErrors(), c.status);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        if (c.status == 0) {
            for (int m = 0; m < clothMaterialsPerTable; m++) {
                EXPECT_EQ(clothMaterialFlags[0][m], 1);
            }
        }
        releaseAndCheckBalance();
    }
}

}  // namespace
