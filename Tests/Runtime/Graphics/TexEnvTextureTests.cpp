/*
 * Binds textures to shader properties through a PropertySheet and checks what the property's
 * environment and the texture learn from each other: dimension errors, texel size, UV scale, mip
 * bias and the texture's list of users. The texture class used here reports whatever dimension and
 * size a test gives it and does no device work. The fixture keeps the textures it makes in a list
 * and destroys them before it cleans up the property globals. Creation goes through the class
 * registry, so RegisterTexEnvTestClasses must run before the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Texture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// A texture of a chosen dimension and size, as shader properties see it.
class EnvTestTexture : public Texture
{
    // ProbeTexture in the texture tests takes 219; the two classes are registered together, so
    // their IDs must differ.
    REGISTER_DERIVED_CLASS(EnvTestTexture, Texture, 220)

public:
    EnvTestTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return dimension; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Creation by class ID takes no size, so MakeTexture overwrites these defaults afterwards.
    int dimension = kTexDim2D;
    int width = 4;
    int height = 4;
};

IMPLEMENT_CLASS(EnvTestTexture, false)

class TexEnvTextureTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        InitializeFacetryGlobals();
    }
    void TearDown() override
    {
        // Textures go first, while the property globals and the graphics set-up still exist; the
        // clean-up then runs in the reverse order of SetUp.
        for (EnvTestTexture* texture : m_Textures)
            DestroyObjectByInstanceID(texture->GetInstanceID());
        CleanupFacetryGlobals();
        GraphicsTest::TearDown();
    }
    EnvTestTexture& MakeTexture(int dimension, int width, int height)
    {
        auto* texture = static_cast<EnvTestTexture*>(
            Object::CreateInstanceOfClass(EnvTestTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->dimension = dimension;
        texture->width = width;
        texture->height = height;
        // The upload override is empty, so the texel size is set by hand. Width and height must
        // not be zero, because both are divisors here.
        texture->SetTexelSize(1.0f / float(width), 1.0f / float(height));
        m_Textures.push_back(texture);
        return *texture;
    }
    std::vector<EnvTestTexture*> m_Textures;
};
}

// Stands outside the unnamed namespace so that RegisterGraphicsTestClasses, in another source
// file, can call it.
void RegisterTexEnvTestClasses()
{
    RegisterClassCallbacks(EnvTestTexture::kClassID, &EnvTestTexture::RegisterClass);
}

TEST_F(TexEnvTextureTest, ADimensionMismatchIsReportedTwiceAndStaysBound)
{
    EnvTestTexture& cube = MakeTexture(kTexDimCUBE, 32, 32);
    PropertySheet sheet;
    const FastPropertyName name("_FlatTex");
    // The declared dimension has to be in place before the bind; a property without one accepts a
    // cubemap silently, as the end of this test shows.
    sheet.GetOrCreateTexEnv(name).texEnv->SetDeclaredDimension(kTexDim2D);
    {
        TestLogCapture log;
        sheet.SetTexture(name, &cube);
        const std::vector<std::string> messages = log.GetMessages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_NE(messages[0].find("Error assigning cubemap texture to 2D texture property: Dimensions must match"),
                  std::string::npos);
        EXPECT_NE(messages[1].find("Error assigning cubemap texture to 2D texture property '_FlatTex': Dimensions "
                                   "must match"),
                  std::string::npos);
    }
    const TexEnv& texEnv = *sheet.GetTexEnv(name);
    // The mismatch is reported but not refused: the environment still takes over the cubemap's ID
    // and its dimension.
    EXPECT_EQ(texEnv.GetTextureID(), cube.GetUnscaledTextureID());
    EXPECT_EQ(texEnv.GetCurrentDimension(), kTexDimCUBE);

    TestLogCapture quiet;
    sheet.SetTexture(FastPropertyName("_AnyTex"), &cube);
    EXPECT_EQ(quiet.Size(), 0u) << "a property of any dimension takes it quietly";
}

TEST_F(TexEnvTextureTest, BoundTexturesHandOnTheirUVScaleAndMipBias)
{
    EnvTestTexture& texture = MakeTexture(kTexDim2D, 64, 16);
    PropertySheet sheet;
    const FastPropertyName name("_ScaledTex");
    // The scale is set before a texture is bound, so the 2 must survive the bind to count in the
    // _ST check below.
    sheet.SetTextureScale(name, 2.0f, 1.0f);
    sheet.SetTexture(name, &texture);
    const float* texel = sheet.GetVector(FastPropertyName("_ScaledTex_TexelSize"));
    EXPECT_FLOAT_EQ(texel[0], 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(texel[1], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(texel[2], 64.0f);
    EXPECT_FLOAT_EQ(texel[3], 16.0f);
    ASSERT_EQ(texture.GetTexEnvUsers().size(), 1u);

    // Storing the scale and telling the users are separate calls. After the notification the
    // environment multiplies: 0.5 x 2 gives 1 in the first _ST component.
    texture.SetUVScale(0.5f, 1.0f);
    texture.NotifyUVScaleChanged();
    const float* st = sheet.GetVector(FastPropertyName("_ScaledTex_ST"));
    EXPECT_FLOAT_EQ(st[0], 1.0f) << "UV scale times the property's own scale";
    texture.SetMipMapBias(-0.5f);
    EXPECT_FLOAT_EQ(sheet.GetTexEnv(name)->GetMipBias(), -0.5f);

    {
        // The copy adds its own environment to the texture's list, and the end of the scope takes
        // it off again: 1, 2, 1.
        PropertySheet copy(sheet);
        EXPECT_EQ(texture.GetTexEnvUsers().size(), 2u) << "a copied environment shows the same texture";
    }
    EXPECT_EQ(texture.GetTexEnvUsers().size(), 1u);
    sheet.SetTexture(name, nullptr);
    EXPECT_EQ(texture.GetTexEnvUsers().size(), 1u) << "without a texture the environment stays on the old list";
    EnvTestTexture& other = MakeTexture(kTexDim2D, 8, 8);
    // Only binding another texture moves the environment: it leaves the first list, now empty, and
    // joins the new one.
    sheet.SetTexture(name, &other);
    EXPECT_EQ(texture.GetTexEnvUsers().size(), 0u);
    EXPECT_EQ(other.GetTexEnvUsers().size(), 1u);
}
