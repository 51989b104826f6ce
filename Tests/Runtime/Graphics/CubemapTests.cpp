#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
class CubemapTest : public GraphicsTest
{
protected:
    Cubemap* NewCubemap()
    {
        Cubemap* cubemap =
            static_cast<Cubemap*>(Object::CreateInstanceOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
        cubemap->ResetToDefaults();
        m_Cubemaps.push_back(cubemap);
        return cubemap;
    }
    void TearDown() override
    {
        for (Cubemap* cubemap : m_Cubemaps)
            DestroyObjectByInstanceID(cubemap->GetInstanceID());
        GraphicsTest::TearDown();
    }
    std::vector<Cubemap*> m_Cubemaps;
};
}

TEST_F(CubemapTest, FacesMustBeSquarePowersOfTwo)
{
    Cubemap* cubemap = NewCubemap();
    TestLogCapture log;
    EXPECT_FALSE(cubemap->InitCubemapTexture(64, 32, kTexFormatRGBA32));
    EXPECT_TRUE(log.Contains("Cubemap faces must be square"));
    EXPECT_FALSE(cubemap->InitCubemapTexture(48, 48, kTexFormatRGBA32));
    EXPECT_TRUE(log.Contains("Texture has non-power of two size"));
    ASSERT_TRUE(cubemap->InitCubemapTexture(4, 4, kTexFormatRGBA32));
    EXPECT_EQ(cubemap->GetImageCount(), 6);
    EXPECT_EQ(cubemap->GetDimension(), kTexDimCUBE);
}

TEST_F(CubemapTest, UploadSendsSixFacesAndRefusesAnythingElse)
{
    Cubemap* cubemap = NewCubemap();
    ASSERT_TRUE(cubemap->InitCubemapTexture(2, 2, kTexFormatRGBA32));
    cubemap->UploadTexture(true);
    EXPECT_TRUE(cubemap->IsUploaded());
    EXPECT_EQ(cubemap->GetWrapMode(), kTexWrapClamp);

    // Six images are what the device reads: a cube map of one image is refused, not over-read.
    Cubemap* broken = NewCubemap();
    ASSERT_TRUE(broken->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    TestLogCapture log;
    broken->UploadTexture(true);
    EXPECT_TRUE(log.Contains("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));
    EXPECT_FALSE(broken->IsUploaded());
}

TEST_F(CubemapTest, EdgeSmoothingAveragesCornersAndEdges)
{
    // 1 x 1 faces: every face ends with the average.
    std::vector<float> single[6];
    float* faces[6];
    for (int f = 0; f < 6; ++f)
    {
        single[f] = {float(f), 0, 0, 0};
        faces[f] = single[f].data();
    }
    FixupCubemapEdges(faces, 1, 4, 1);
    for (int f = 0; f < 6; ++f)
        EXPECT_FLOAT_EQ(single[f][0], 2.5f);

    // 4 x 4 faces, face f filled with f: corner texels take the average of their three faces,
    // edge texels the average of their two.
    std::vector<float> grid[6];
    for (int f = 0; f < 6; ++f)
    {
        grid[f].assign(16, float(f));
        faces[f] = grid[f].data();
    }
    FixupCubemapEdges(faces, 4, 1, 1);
    // Face 0's first texel is cube corner 7, shared with face 2 (last column, last row... corner 3)
    // and face 4: (0 + 2 + 4) / 3.
    EXPECT_NEAR(grid[0][0], (0 + 2 + 4) / 3.0f, 1e-5);
    // Face 0, side 0 (first column) meets face 4's last column: (0 + 4) / 2 away from the corners.
    EXPECT_FLOAT_EQ(grid[0][1 * 4 + 0], 2.0f);
    EXPECT_FLOAT_EQ(grid[4][1 * 4 + 3], 2.0f);
    EXPECT_FLOAT_EQ(grid[0][1 * 4 + 1], 0.0f) << "width 1 leaves the inner texels";
}
