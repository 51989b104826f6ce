// The screen grab of grab passes: one copy per name per camera, one per unnamed pass.
#include <gtest/gtest.h>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"

namespace
{
constexpr int kSize = 64;

// Keeps a current camera during each test, because a grab pass copies nothing without one, and
// owns the passes the tests create.
class GrabPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        InitializeFacetryGlobals();
        m_SavedWindow = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        m_Camera = NewGameObject("camera", {Camera::kClassID});
        GetRenderManager().SetCurrentCamera(&GetCamera());
    }
    // googletest runs this even when an assertion in SetUp failed, hence the null check on the
    // camera. The camera stops being the current one before it is destroyed, so the render manager
    // is not left pointing at a deleted object.
    void TearDown() override
    {
        ReleaseGrabTextures();
        for (ShaderPass* pass : m_Passes)
            pass->Release();
        GetRenderManager().SetCurrentCamera(nullptr);
        if (m_Camera != nullptr)
            DestroyGameObject(m_Camera);
        GetRenderManager().SetWindowRect(m_SavedWindow);
    }

    Camera& GetCamera() { return *m_Camera->QueryComponent<Camera>(); }
    // A null name leaves the pass unnamed, and its copy then appears under "_GrabTexture". The
    // fixture releases the pass in TearDown, so a test must not release it itself.
    ShaderPass* NewGrabPass(const char* name)
    {
        ShaderPass* pass = new ShaderPass(kPassGrab);
        if (name != nullptr)
            pass->SetGrabTextureName(FastPropertyName(name));
        m_Passes.push_back(pass);
        return pass;
    }

    // Declared first, so the device exists before the other members and is destroyed after them,
    // once TearDown has run.
    MesaDevice m_Device{kSize, kSize};
    Rectf m_SavedWindow;
    GameObject* m_Camera = nullptr;
    std::vector<ShaderPass*> m_Passes;
};

// Returns the texture bound globally under the name, or 0 when there is none.
TextureID GlobalTexture(const char* name)
{
    TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(FastPropertyName(name));
    return texEnv != nullptr ? texEnv->GetTextureID() : TextureID(0);
}
}

TEST_F(GrabPassTest, NamedPassesGrabOncePerCameraAndUnnamedOnesEachTime)
{
    ShaderPass* namedA = NewGrabPass("_Behind");
    ShaderPass* namedB = NewGrabPass("_Behind");
    ShaderPass* unnamedA = NewGrabPass(nullptr);
    ShaderPass* unnamedB = NewGrabPass(nullptr);
    EXPECT_TRUE(namedA->IsSupported(nullptr));

    GLCallRecorder gl;
    EXPECT_EQ(namedA->Apply(nullptr), nullptr);
    // A different pass object with the same name finds the copy already made, so the sharing goes
    // by name and not by pass.
    namedB->Apply(nullptr);
    EXPECT_EQ(gl.Count("glCopyTexSubImage2D"), 1) << "one copy for the name";
    const TextureID named = GlobalTexture("_Behind");
    ASSERT_NE(named, TextureID(0));

    // Forgets the calls recorded so far, so the next count covers the unnamed passes alone.
    gl.Clear();
    unnamedA->Apply(nullptr);
    unnamedB->Apply(nullptr);
    EXPECT_EQ(gl.Count("glCopyTexSubImage2D"), 2) << "unnamed passes copy each time";
    // Both unnamed passes publish under this one name, although each makes its own copy.
    const TextureID shared = GlobalTexture("_GrabTexture");
    ASSERT_NE(shared, TextureID(0));
    EXPECT_NE(shared, named);
    TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(FastPropertyName("_GrabTexture"));
    EXPECT_EQ(texEnv->GetTexGen(), kTexGenEyeLinear);

    // The camera's end gives both back: the next requests of their kind get them again.
    ReleaseGrabTextures();
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* first = pool.GetTempBuffer(kSize, kSize, 2, kRTFormatDefault, 0, 0, 1);
    // Requested while the first buffer is still held, so the pool has to hand out a different one.
    RenderTexture* second = pool.GetTempBuffer(kSize, kSize, 2, kRTFormatDefault, 0, 0, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetWidth(), kSize);
    EXPECT_EQ(first->GetFilterMode(), kTexFilterBilinear);
    const TextureID taken[2] = {first->GetTextureID(), second->GetTextureID()};
    // The pool may hand the two back in either order, so both pairings are accepted.
    EXPECT_TRUE((taken[0] == named && taken[1] == shared) || (taken[0] == shared && taken[1] == named));
    pool.ReleaseTempBuffer(first);
    pool.ReleaseTempBuffer(second);

    gl.Clear();
    // The camera is the same as before. What makes the pass copy again is ReleaseGrabTextures,
    // which ended the life of the earlier copy.
    namedA->Apply(nullptr);
    EXPECT_EQ(gl.Count("glCopyTexSubImage2D"), 1) << "a new camera grabs the name again";
}

// While an image filter has the camera draw into a texture of its own, the camera's view is all of
// that texture: the grab reads from its origin, not from the view's place in the window.
TEST_F(GrabPassTest, AFiltersTextureIsGrabbedFromItsOrigin)
{
    Camera& camera = GetCamera();
    // The right half of the window: the view starts at x = 32 there and is 32 wide. A grab that
    // used the window position would read from x = 32, just past the edge of the 32 wide texture.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* stage = pool.GetTempBuffer(kSize / 2, kSize, 0, kRTFormatDefault, 0, 0, 1);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->Create());
    // Both are needed: the camera has to know the texture as its target, and the device has to
    // draw to it for the copy to read from it.
    camera.SetCurrentTargetTexture(stage);
    RenderTexture::SetActive(stage);

    ShaderPass* pass = NewGrabPass("_Stage");
    GLCallRecorder gl;
    pass->Apply(nullptr);
    const std::vector<GLCallRecorder::Call> copies = gl.Find("glCopyTexSubImage2D");
    // Fatal, because the checks below read copies[0].
    ASSERT_EQ(copies.size(), 1u);
    // (target, level, xoffset, yoffset, x, y, width, height)
    EXPECT_EQ(copies[0].args[4], 0.0);
    EXPECT_EQ(copies[0].args[5], 0.0);
    EXPECT_EQ(copies[0].args[6], double(kSize / 2));
    EXPECT_EQ(copies[0].args[7], double(kSize));

    // The texture is detached from the device and the camera before it goes back to the pool, so
    // neither keeps using a buffer that may be handed out again.
    RenderTexture::SetActive(nullptr);
    camera.SetCurrentTargetTexture(nullptr);
    ReleaseGrabTextures();
    pool.ReleaseTempBuffer(stage);
}

TEST_F(GrabPassTest, WithoutACameraNothingIsGrabbed)
{
    // Undoes what SetUp did; TearDown clears the current camera again, which does no harm.
    GetRenderManager().SetCurrentCamera(nullptr);
    ShaderPass* pass = NewGrabPass("_Nothing");
    GLCallRecorder gl;
    pass->Apply(nullptr);
    EXPECT_EQ(gl.Count("glCopyTexSubImage2D"), 0);
    // No other test here uses this name, so an earlier grab cannot have left a texture under it.
    EXPECT_EQ(GlobalTexture("_Nothing"), TextureID(0));
}
