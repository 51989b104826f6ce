/*
 * Tests what the Texture base class does for all textures: sampler settings, anisotropy limits,
 * the list of users, and reloads after a change of the master limit. ProbeTexture counts and
 * records the calls the base makes, RecordingUser keeps the last values it was told, and some
 * tests also read the parameters back from GL. Much of this state is static and shared by the
 * whole program, so TearDown resets the limits. RegisterGraphicsTestClasses must run before the
 * fixtures, which create their textures by class ID.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Texture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// A concrete texture that counts the calls the base makes of it.
class ProbeTexture : public Texture
{
    REGISTER_DERIVED_CLASS(ProbeTexture, Texture, 219)

public:
    ProbeTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 4; }
    int GetDataHeight() const override { return 4; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    // Counts and then calls the base, so the settings still reach GL and can be read back there.
    void ApplySettings() override
    {
        ++applyCount;
        Texture::ApplySettings();
    }
    // The calls are appended in order with a space after each, so a test can check the sequence as
    // well as the number.
    void UnloadFromGfxDevice(bool) override { trace += "unload "; }
    void UploadToGfxDevice() override { trace += "upload "; }

    int applyCount = 0;
    std::string trace;
};

IMPLEMENT_CLASS(ProbeTexture, false)

struct RecordingUser : TextureUser
{
    void SetMipBias(float bias) override { mipBias = bias; }
    void SetUVScale(float x, float y) override
    {
        uvX = x;
        uvY = y;
    }
    // The bias starts at -1, a value no test sends, so an untouched user can be told from one that
    // was notified.
    float mipBias = -1.0f, uvX = 0.0f, uvY = 0.0f;
};

class TextureTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_Texture = static_cast<ProbeTexture*>(Object::CreateInstanceOfClass(ProbeTexture::kClassID, 0, kMemTexture,
                                                                             kCreateObjectDefault));
        ASSERT_NE(m_Texture, nullptr);
    }
    void TearDown() override
    {
        // The probe goes first, so the resets below no longer reach it.
        DestroyObjectByInstanceID(m_Texture->GetInstanceID());
        // Engine-wide values back to their start.
        Texture::SetGlobalAnisoLimits(-1, -1);
        // Forced, because a test may have changed the user limits directly while the mode stayed
        // 1; an unforced call with the same mode does nothing.
        Texture::ApplyAnisoLimit(1, true);
        Texture::SetMasterTextureLimit(0, false);
        GraphicsTest::TearDown();
    }
    // Reads what GL really holds. glGetTexParameteriv answers for the bound texture, so the
    // probe's GL name is looked up and bound first, and it stays bound.
    GLint TextureParameter(GLenum name)
    {
        glBindTexture(GL_TEXTURE_2D, TextureIDMap::QueryNativeTexture(m_Texture->GetTextureID()));
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    ProbeTexture* m_Texture = nullptr;
};
}

// Registers the test classes of both texture test files in one call.
void RegisterGraphicsTestClasses()
{
    RegisterClassCallbacks(ProbeTexture::kClassID, &ProbeTexture::RegisterClass);
    RegisterTexEnvTestClasses();
}

TEST_F(TextureTest, ConstructionTakesADeviceIDAndNeutralValues)
{
    // The ID is there straight after construction, before any upload.
    EXPECT_NE(m_Texture->GetTextureID(), 0);
    EXPECT_EQ(m_Texture->GetUVScaleX(), 1.0f);
    EXPECT_EQ(m_Texture->GetTexelSizeY(), 1.0f);
    EXPECT_EQ(m_Texture->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(m_Texture->GetAnisoLevel(), 1);
    EXPECT_EQ(m_Texture->GetWrapMode(), kTexWrapRepeat);
    EXPECT_TRUE(Object::IsDerivedFromClassID(ProbeTexture::kClassID, Texture::kClassID));
}

TEST_F(TextureTest, EffectiveAnisotropyFollowsTheMode)
{
    struct Case { int mode; int level; int filter; int expected; };
    // Mode 2 lifts level 1 to the minimum 9 and cuts 20 to 16, mode 1 only cuts, and mode 0 always
    // gives 1. The last two rows are the exceptions in mode 2: level 0 and nearest filtering are
    // not lifted and give 1.
    const Case cases[] = {
        {2, 1, 1, 9}, {2, 12, 1, 12}, {2, 20, 1, 16}, {1, 1, 1, 1}, {1, 12, 1, 12}, {1, 20, 1, 16},
        {0, 1, 1, 1}, {0, 12, 1, 1}, {0, 20, 1, 1}, {2, 0, 1, 1}, {2, 12, 0, 1},
    };
    for (const Case& c : cases)
    {
        // The limits are global, so bare settings without a texture are enough to see their
        // effect.
        Texture::SetAnisoLimit(c.mode);
        GLTextureSettings settings;
        settings.m_Aniso = c.level;
        settings.m_FilterMode = c.filter;
        EXPECT_EQ(settings.GetEffectiveAniso(), c.expected) << "mode " << c.mode << " level " << c.level;
    }
}

TEST_F(TextureTest, GlobalLimitsReapplyTheModeOnlyWhenTheyChange)
{
    Texture::SetGlobalAnisoLimits(4, 8);
    // The first change is only required to apply at least once; the later checks count from here.
    const int afterChange = m_Texture->applyCount;
    EXPECT_GE(afterChange, 1);
    int minimum = 0, maximum = 0;
    GetUserAnisoLimits(minimum, maximum);
    EXPECT_EQ(maximum, 8) << "mode 1 takes the new maximum";

    Texture::SetGlobalAnisoLimits(-1, -1);
    EXPECT_EQ(m_Texture->applyCount, afterChange + 1) << "the defaults differ from 4 and 8: re-applied";
    // The -1 pair above stored the defaults, 9 and 16. Giving the same numbers outright is
    // therefore no change and applies nothing.
    Texture::SetGlobalAnisoLimits(9, 16);
    EXPECT_EQ(m_Texture->applyCount, afterChange + 1) << "9 and 16 already stored";
    Texture::SetAnisoLimit(1);
    EXPECT_EQ(m_Texture->applyCount, afterChange + 1) << "same mode, not forced";
}

TEST_F(TextureTest, UserLimitsOutOfRangeAreStoredAndReported)
{
    TestLogCapture log;
    // Each value is one step outside the range 1 to 16. They are reported but kept, so level 20 is
    // cut to 17 below, not to 16.
    SetUserAnisoLimits(0, 17);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    int minimum = -1, maximum = -1;
    GetUserAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    GLTextureSettings settings;
    settings.m_Aniso = 20;
    EXPECT_EQ(settings.GetEffectiveAniso(), 17);
}

// The user limits may hold a minimum below 1 and a texture a level below 1: what reaches GL is
// never below 1, which GL refuses (the texture would keep its last anisotropy).
TEST_F(TextureTest, NoAnisotropyBelowOneReachesGL)
{
    // Every case first sets an anisotropy of 4, so the GL must support at least that much.
    if (!gGraphicsCaps.hasAnisoFilter || gGraphicsCaps.maxAnisoLevel < 4)
        GTEST_SKIP() << "no anisotropic filtering of 4 on this GL";
    struct Case { int minimum; int maximum; int level; int effective; };
    // Level -1 is lifted to the minimum 0, and -5 to -3. In the last row the maximum 0 lies below
    // the minimum 1, and level 5 ends at 0.
    const Case cases[] = {{0, 16, -1, 0}, {-3, 16, -5, -3}, {1, 0, 5, 0}};
    // Empties GL's error queue, so that an error found below comes from this test.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    for (const Case& c : cases)
    {
        // Valid limits come back first, so that 4 really reaches GL. Reading 1 afterwards then
        // proves that a new value was sent and not that an old one was left over.
        SetUserAnisoLimits(1, 16);
        m_Texture->SetAnisoLevel(4);
        ASSERT_EQ(TextureParameter(GL_TEXTURE_MAX_ANISOTROPY_EXT), 4);
        TestLogCapture log;
        SetUserAnisoLimits(c.minimum, c.maximum);
        m_Texture->SetAnisoLevel(c.level);
        GLTextureSettings settings;
        settings.m_Aniso = c.level;
        EXPECT_EQ(settings.GetEffectiveAniso(), c.effective) << c.level;
        // The effective value stays 0 or -3; the lift to 1 happens only on the way to GL.
        EXPECT_EQ(TextureParameter(GL_TEXTURE_MAX_ANISOTROPY_EXT), 1) << c.level;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.level;
    }
}

TEST_F(TextureTest, SettersApplyOnlyChangedValues)
{
    m_Texture->SetFilterMode(kTexFilterBilinear);
    m_Texture->SetWrapMode(kTexWrapRepeat);
    m_Texture->SetAnisoLevel(1);
    m_Texture->SetMipMapBias(0.0f);
    // The four calls repeat the values a new texture already has, so none of them may apply the
    // settings.
    EXPECT_EQ(m_Texture->applyCount, 0);
    m_Texture->SetWrapMode(kTexWrapClamp);
    m_Texture->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(m_Texture->applyCount, 2);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    m_Texture->SetFilterMode(kTexFilterTrilinear);
    // The probe reports no mipmaps. A mipmap filter would leave such a texture incomplete in GL,
    // so plain linear filtering is set.
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR) << "trilinear without mipmaps is bilinear";
    EXPECT_EQ(TextureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(TextureTest, ConsistencyClampsFilterAndWrap)
{
    struct Case { int filter, wrap, expectedFilter, expectedWrap; };
    // The filter is held within 0 to 2 and the wrap mode within 0 to 1: 5 and 3 become 2 and 1,
    // negative values become 0.
    const Case cases[] = {{5, 3, 2, 1}, {-1, -4, 0, 0}, {1, 1, 1, 1}};
    for (const Case& c : cases)
    {
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_WrapMode = c.wrap;
        settings.m_Aniso = 40;
        settings.CheckConsistency();
        EXPECT_EQ(settings.m_FilterMode, c.expectedFilter);
        EXPECT_EQ(settings.m_WrapMode, c.expectedWrap);
        EXPECT_EQ(settings.m_Aniso, 40) << "anisotropy is not clamped";
    }
}

TEST_F(TextureTest, UserListKeepsIndicesAndHandsOnChanges)
{
    RecordingUser users[3];
    for (RecordingUser& user : users)
        m_Texture->AddTexEnvUser(&user);
    EXPECT_EQ(users[2].userIndex, 2);
    EXPECT_EQ(users[0].userOf, m_Texture);

    // Removal needs the user's current index, which can change whenever another user leaves. Here
    // the last of three, index 2, takes slot 0, while users[1] keeps its place.
    m_Texture->RemoveTexEnvUser(&users[0], users[0].userIndex);
    EXPECT_EQ(users[0].userOf, nullptr);
    EXPECT_EQ(users[0].userIndex, -1);
    EXPECT_EQ(users[2].userIndex, 0) << "the last user moves into the freed slot";
    ASSERT_EQ(m_Texture->GetTexEnvUsers().size(), 2u);
    EXPECT_EQ(m_Texture->GetTexEnvUsers()[0], &users[2]);

    // The bias goes to the users from the setter itself; the UV scale below waits for
    // NotifyUVScaleChanged.
    m_Texture->SetMipMapBias(-0.5f);
    EXPECT_EQ(users[1].mipBias, -0.5f);
    EXPECT_EQ(users[0].mipBias, -1.0f) << "a removed user hears nothing";
    m_Texture->SetUVScale(0.5f, 0.25f);
    m_Texture->NotifyUVScaleChanged();
    EXPECT_EQ(users[2].uvX, 0.5f);
    EXPECT_EQ(users[2].uvY, 0.25f);

    // Releasing detaches the remaining users as well, so none keeps a pointer to a texture that is
    // going away.
    m_Texture->ReleaseResources();
    EXPECT_EQ(users[1].userOf, nullptr);
    EXPECT_EQ(users[2].userIndex, -1);
    EXPECT_TRUE(m_Texture->GetTexEnvUsers().empty());
}

TEST_F(TextureTest, MasterTextureLimitReloadsOnlyOnAChangeWithReload)
{
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_EQ(m_Texture->trace, "") << "the current value";
    // The new limit is stored, but without the reload flag the texture is left alone.
    Texture::SetMasterTextureLimit(1, false);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 1);
    EXPECT_EQ(m_Texture->trace, "");
    // A change from 1 to 2 with the flag set unloads first and then uploads.
    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(m_Texture->trace, "unload upload ");
    m_Texture->trace.clear();
    // The first flag asks for the unload and the second for the upload; with only the first set,
    // the trace ends after the unload.
    Texture::ReloadAll(true, false, false);
    EXPECT_EQ(m_Texture->trace, "unload ");
}

namespace
{
// The hook is a plain function pointer and cannot carry state, so its calls are collected in this
// variable; a test clears it before use.
std::string gProceduralReloads;
void RecordProceduralReload(bool unload, bool load)
{
    // Each call adds one word group: true and true give "unload+load ", true and false give
    // "unload ".
    gProceduralReloads += std::string(unload ? "unload" : "keep") + (load ? "+load " : " ");
}
}

TEST_F(TextureTest, TheProceduralReloadFollowsALimitChangeAndEveryReloadOfAll)
{
    // The hook is shared by the whole program, so the installed one is kept and put back at the
    // end of the test.
    const Texture::ProceduralReloadFunction installed = Texture::GetProceduralReloadHook();
    Texture::SetProceduralReloadHook(&RecordProceduralReload);
    gProceduralReloads.clear();
    Texture::SetMasterTextureLimit(0, true);
    Texture::SetMasterTextureLimit(1, false);
    EXPECT_EQ(gProceduralReloads, "") << "no reload: the same value, or reload false";
    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(gProceduralReloads, "unload+load ");
    gProceduralReloads.clear();
    Texture::ReloadAll(true, false, false);
    Texture::ReloadAll(true, true, false);
    // Two calls, two entries: the first only unloads, the second unloads and loads. ReloadAll
    // calls the hook although no limit has changed.
    EXPECT_EQ(gProceduralReloads, "unload unload+load ");
    Texture::SetProceduralReloadHook(installed);
    Texture::SetMasterTextureLimit(0, false);
}
