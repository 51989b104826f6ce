/*
 * Sets up what a procedural texture test needs and checks the generated textures against images
 * from a Python script. The engine's classes are registered once for the test run, while each test
 * gets its own GL context, device, SubstanceSystem and archive. MakeMaterial builds a material and
 * its output textures on that archive, and every object made here is noted in m_Objects for the
 * tear-down. Reference returns the expected images by output UID, TextureOf finds the texture for
 * such a UID, and ExpectPixels compares the two.
 */
#include "Tests/Runtime/Graphics/Procedural/ProceduralTestSupport.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <sstream>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralClasses.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Shaders/ShaderClasses.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Registered through a static initialiser, so gtest knows it before the tests run and calls SetUp
// once ahead of the first one. The fixture's own SetUp runs per test and would register the
// classes again.
class ProceduralClassEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterGraphicsClasses();
        RegisterShaderClasses();
        RegisterProceduralClasses();
        RegisterAllClasses();
        // Comes after every registration above, since it works on the classes known by then.
        Object::InitializeAllClasses();
    }
};
::testing::Environment* const gProceduralEnvironment = ::testing::AddGlobalTestEnvironment(new ProceduralClassEnvironment);

// Reports an ES 2 context with the same 64 x 64 size that the fixture gives its headless surface;
// the two sizes must be changed together.
bool DescribeContext(int& apiVersion, int& width, int& height)
{
    apiVersion = 2;
    width = height = 64;
    return true;
}

struct InputRow
{
    const char* name;
    uint32_t uid;
    int internalType;
    int scriptType;
    // Always four floats, copied whole into the input; a scalar such as "mix" uses the first and
    // leaves the rest 0.
    float defaultValue[4];
    // UIDs of the outputs that depend on this input: changing "tint" touches 100 and 101,
    // "$outputsize" lists none.
    std::vector<uint32_t> altered;
};

// The Tiles graph's inputs as the material data describes them (script type 8 for the image).
const std::vector<InputRow>& TilesInputs()
{
    static const std::vector<InputRow> rows = {
        {"tint", 1, 3, 4, {1, 0, 0, 1}, {100, 101}},
        {"cells", 2, 4, 2, {2, 0, 0, 0}, {100}},
        {"mix", 3, 0, 1, {0.25f, 0, 0, 0}, {103}},
        {"$randomseed", 4, 4, 2, {7, 0, 0, 0}, {102}},
        {"overlay", 5, 5, 8, {0, 0, 0, 0}, {103}},
        {"$outputsize", 6, 8, 2, {3, 3, 0, 0}, {}},
    };
    return rows;
}
}

void ProceduralTest::SetUp()
{
    ASSERT_TRUE(m_Context.Create(64, 64)) << "no headless EGL context";
    // Must be in place before the device is initialised, because the device takes its screen size
    // from this callback.
    GetGfxDevicePlatform().describeContext = DescribeContext;
    ASSERT_TRUE(InitializeGfxDevice());
    std::string pattern = TemporaryPattern("korva-procedural");
    // mkdtemp writes the folder's real name over the pattern, so m_Temp can only be set after the
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Temp = pattern;
    // The program's own caches folder, emptied: main named it before any thread started.
    ASSERT_FALSE(EmptiedProgramCachesFolder().empty()) << "the test program's main gave it no caches folder";
    DestroyCachingManager();
    CreateSubstanceSystem();

    const std::string package = TempPath("tiles.kpkg");
    const ProcessRun run = RunProcess(std::string("/usr/bin/python3 ") + KORVA_PACKAGE_WRITER + " " +
                                      KORVA_PROCEDURAL_FIXTURES + "/Fixtures/tiles.json " + package);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string bytes;
    ASSERT_TRUE(ReadStringFromFile(&bytes, package));
    m_Archive = static_cast<SubstanceArchive*>(
        Object::CreateInstanceOfClass(SubstanceArchive::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Archive->SetName("Tiles");
    m_Archive->SetPackageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    m_Objects.push_back(m_Archive);
}

// Undoes SetUp from the top down: objects, SubstanceSystem, caches, temporary folder, device and,
// last, the GL context the device was using.
void ProceduralTest::TearDown()
{
    // Materials first: their destruction drains the worker of them.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (it->Alive() && it->object->GetClassID() == ProceduralMaterial::kClassID)
            DestroyObjectByInstanceID(it->id);
    // Catches textures and materials that are not in m_Objects, such as copies made during a test.
    // The IDs are collected before anything is destroyed, so no list changes while it is walked.
    std::vector<int> ids;
    Object::FindAllDerivedObjectIDs(ProceduralTexture::kClassID, &ids, false);
    for (int id : ids)
        DestroyObjectByInstanceID(id);
    ids.clear();
    Object::FindAllDerivedObjectIDs(ProceduralMaterial::kClassID, &ids, false);
    for (int id : ids)
        DestroyObjectByInstanceID(id);
    // Whatever is still alive goes now, such as the archive, which the materials referred to until
    // they were destroyed.
    for (const KeptObject& kept : m_Objects)
        if (kept.Alive())
            DestroyObjectByInstanceID(kept.id);
    m_Objects.clear();
    DestroySubstanceSystem();
    DestroyCachingManager();
    EXPECT_FALSE(EmptiedProgramCachesFolder().empty());
    DeleteRecursive(m_Temp);
    DestroyGfxDevice();
    m_Context.Destroy();
}

// Fills in the material the way loaded data would, without an awake or generate call of its own.
// Textures and material end up pointing at each other, with the textures in the order of the
// outputs argument.
ProceduralMaterial* ProceduralTest::MakeMaterial(const std::vector<uint32_t>& outputs, int loadingBehavior,
                                                 bool withIdentifiers)
{
    auto* material = static_cast<ProceduralMaterial*>(
        Object::CreateInstanceOfClass(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Resetting comes first, or it would wipe the values set below.
    material->ResetToDefaults();
    material->SetName("TilesMaterial");
    material->SetPackagePPtr(PPtr<SubstanceArchive>(m_Archive));
    material->SetPrototypeName("Tiles");
    material->SetLoadingBehavior(loadingBehavior);
    uint32_t index = 0;
    for (const InputRow& row : TilesInputs())
    {
        SubstanceInput input;
        input.name = row.name;
        input.internalType = row.internalType;
        input.type = row.scriptType;
        // The index is the row's position in the table, so "tint" gets 0 and "$outputsize" 5;
        // reordering the rows changes it.
        input.internalIndex = index++;
        // With 0 for every input the identifiers tell nothing apart, which lets a test cover data
        // that lacks them.
        input.internalIdentifier = withIdentifiers ? row.uid : 0;
        std::copy(row.defaultValue, row.defaultValue + 4, input.value.scalar);
        input.alteredTexturesUID.insert(row.altered.begin(), row.altered.end());
        material->GetInputs().push_back(input);
    }
    for (uint32_t uid : outputs)
    {
        auto* texture = static_cast<ProceduralTexture*>(
            Object::CreateInstanceOfClass(ProceduralTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->ResetToDefaults();
        texture->SetName(("Output" + std::to_string(uid)).c_str());
        // The UID goes into both 32-bit halves: 100 (0x64) becomes 0x0000006400000064. The
        // widening must happen before the shift, as shifting a 32-bit value by 32 is undefined.
        texture->SetSubstanceTextureUID(uint64_t(uid) << 32 | uid);
        texture->SetFormat(1);
        texture->SetMaterialPPtr(PPtr<ProceduralMaterial>(material));
        material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture));
        m_Objects.push_back(texture);
    }
    m_Objects.push_back(material);
    return material;
}

// Returns the first match and skips empty slots; the result is null when the material has no
// texture for the UID.
ProceduralTexture* ProceduralTest::TextureOf(ProceduralMaterial& material, uint32_t packageUID)
{
    for (ProceduralTexture* texture : material.GetGeneratedTextures())
        if (texture != nullptr && texture->GetPackageUID() == packageUID)
            return texture;
    return nullptr;
}

// ES 2 cannot read a texture directly, so it is attached to a temporary framebuffer. Framebuffer 0
// is bound afterwards, whatever was bound before.
std::vector<uint8_t> ProceduralTest::ReadTexture(const ProceduralTexture& texture)
{
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           TextureIDMap::QueryNativeTexture(texture.GetTextureID()), 0);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// The script prints one record per output, as UID, width, height and hex pixels separated by white
// space; parsing stops at the first incomplete record.
std::map<uint32_t, ReferenceImage> ProceduralTest::Reference(const std::string& valuesJSON)
{
    const std::string values = TempPath("values.json");
    WriteBytesToFile(valuesJSON.data(), int(valuesJSON.size()), values);
    const ProcessRun run = RunProcess(std::string("/usr/bin/python3 ") + KORVA_PROCEDURAL_FIXTURES +
                                      "/procedural_reference.py " + KORVA_PROCEDURAL_FIXTURES + "/Fixtures/tiles.json " +
                                      values);
    // EXPECT and not ASSERT, because gtest's fatal checks only work in functions returning void.
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<uint32_t, ReferenceImage> images;
    std::istringstream lines(run.output);
    uint32_t uid;
    ReferenceImage image;
    std::string hex;
    while (lines >> uid >> image.width >> image.height >> hex)
    {
        // The same image object serves every record, so the previous pixels must go first.
        image.rgba.clear();
        // Two digits make a byte: "ff8000ff" gives 255, 128, 0, 255. Writing i + 1 < size avoids
        // the unsigned wrap that size - 1 would have on an empty string.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            image.rgba.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        images[uid] = image;
    }
    return images;
}

// The size checks come first, so that one index is valid in both buffers. A failed ASSERT leaves
// only this function, and the calling test goes on.
void ProceduralTest::ExpectPixels(const ProceduralTexture& texture, const ReferenceImage& expected)
{
    ASSERT_EQ(texture.GetDataWidth(), expected.width) << texture.GetName();
    ASSERT_EQ(texture.GetDataHeight(), expected.height) << texture.GetName();
    const std::vector<uint8_t> pixels = ReadTexture(texture);
    ASSERT_EQ(pixels.size(), expected.rgba.size());
    // Counts bytes more than 1 off: 128 against 129 passes, 128 against 130 does not. Only the
    // first four are printed, but all are counted.
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (std::abs(int(pixels[i]) - int(expected.rgba[i])) > 1 && wrong++ < 4)
            ADD_FAILURE() << texture.GetName() << " byte " << i << ": " << int(pixels[i]) << " expected "
                          << int(expected.rgba[i]);
    EXPECT_EQ(wrong, 0) << texture.GetName();
}
