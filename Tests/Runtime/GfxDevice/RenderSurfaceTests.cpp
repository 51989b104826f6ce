/*
 * Drives the GLES20 device's render surfaces through a live GL context and checks them by pixels
 * read back, GL calls recorded and state queried from the device. A typical test makes a colour
 * and depth pair, binds it, clears or copies into it, then returns to the display before
 * destroying it, because destroying the active colour surface logs a warning and switches targets
 * by itself. A GLCallRecorder is created just before the step under test, so that setup calls stay
 * out of its counts. GL bindings, the device's current targets and gGraphicsCaps are shared by the
 * steps of a test, so their order matters.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// The platform multisample extension, played by the OpenGL ES 3 functions Mesa has.
int gResolveSize = 0;
// The resolve entry point takes no arguments, so the side of the square arrives through
// gResolveSize, which has to be set before a resolve. The blit uses whatever framebuffers are
// bound for reading and drawing at that moment.
void GL_APIENTRY ResolveMultisampleWithBlit()
{
    // OpenGL ES 3 resolves a multisampled source only when both rectangles have the same bounds,
    // so the source and destination must not be scaled or offset.
    glBlitFramebuffer(0, 0, gResolveSize, gResolveSize, 0, 0, gResolveSize, gResolveSize, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}
}

class RenderSurfaceTest : public GLES20DeviceTest
{
protected:
    // Holds plain handles without ownership: copying a Target makes both copies refer to the same
    // surfaces, and nothing is released until a test destroys them.
    struct Target
    {
        RenderSurfaceHandle color;
        RenderSurfaceHandle depth;
    };

    // Makes a square, single-sampled pair. With colorTexture false the colour surface is requested
    // with texture ID 0, just as the depth surface is in every case.
    Target CreateTarget(int size, int colorFormat = kRTFormatARGB32, int flags = 0, bool colorTexture = true)
    {
        Target target;
        target.color = m_Device->CreateRenderColorSurface(colorTexture ? m_Device->CreateTextureID() : 0, size, size,
                                                          1, 1, kTexDim2D, colorFormat, flags);
        target.depth = m_Device->CreateRenderDepthSurface(0, size, size, 1, kTexDim2D, kDepthFormat24, 0);
        return target;
    }

    void Bind(const Target& target) { m_Device->SetRenderTargets(1, &target.color, target.depth, 0, 0); }
    // An invalid colour handle stands for the display, so the device reports no valid active
    // colour surface afterwards.
    void BindDisplay()
    {
        RenderSurfaceHandle none;
        m_Device->SetRenderTargets(1, &none, RenderSurfaceHandle(), -1, 0);
    }
    // Expects another target to be bound already; otherwise the destruction takes the fallback
    // path that DestroyingTheActiveTargetFallsBackToTheDisplay covers.
    void Destroy(Target& target)
    {
        m_Device->DestroyRenderSurface(target.color);
        m_Device->DestroyRenderSurface(target.depth);
    }
};

TEST_F(RenderSurfaceTest, CreateBindClearAndReadBack)
{
    // The display becomes blue first, so that the later green clear would show up here if it
    // reached the wrong framebuffer.
    ClearTo(0, 0, 1, 1);
    Target target = CreateTarget(16);
    ASSERT_TRUE(target.color.IsValid());
    ASSERT_TRUE(target.depth.IsValid());
    int width = 0, height = 0;
    m_Device->GetRenderSurfaceSize(target.color, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);

    // The counter may already have moved during setup, so only its growth is compared.
    const int changesBefore = m_Device->GetFrameStats().counters.renderTargetChanges;
    Bind(target);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), target.color);
    EXPECT_EQ(m_Device->GetActiveRenderDepthSurface(), target.depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    ClearTo(0, 1, 0, 1);
    EXPECT_EQ(ReadPixel(8, 8), (Pixel{0, 255, 0, 255}));

    BindDisplay();
    // One change to the target and one back to the display make two.
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, changesBefore + 2);
    EXPECT_FALSE(m_Device->GetActiveRenderColorSurface(0).IsValid());
    EXPECT_EQ(ReadPixel(8, 8), (Pixel{0, 0, 255, 255})) << "the display kept its own contents";
    // The far corner of the 16 by 16 surface is read this time, which also shows that the clear
    // covered more than the middle.
    Bind(target);
    EXPECT_EQ(ReadPixel(15, 15), (Pixel{0, 255, 0, 255})) << "the surface kept its contents";
    BindDisplay();
    Destroy(target);
}

TEST_F(RenderSurfaceTest, BindingTheSameTargetsTwiceCallsNoGL)
{
    Target target = CreateTarget(8);
    Bind(target);
    // Recording starts after the first bind, so an empty list means that the repeated bind was
    // recognised as no change at all.
    GLCallRecorder gl;
    Bind(target);
    EXPECT_TRUE(gl.GetCalls().empty());
    BindDisplay();
    Destroy(target);
}

TEST_F(RenderSurfaceTest, MipmappedTargetGetsMipmapsWhenLeft)
{
    // Mipmaps are built when the target is left, once its contents are complete. The recorder
    // therefore starts after the bind and sees only the switch to the display.
    Target target = CreateTarget(8, kRTFormatARGB32, kSurfaceCreateMipmap);
    Bind(target);
    GLCallRecorder gl;
    BindDisplay();
    EXPECT_EQ(gl.Count("glGenerateMipmap"), 1);
    Destroy(target);
}

TEST_F(RenderSurfaceTest, DiscardedColourIsDiscardedWhenLeft)
{
    // Without the extension the device has no discard call to make, and the counts below would say
    // nothing.
    ASSERT_TRUE(gGraphicsCaps.hasDiscardFramebuffer);
    Target first = CreateTarget(8), second = CreateTarget(8);
    Bind(first);
    // This only marks the surface. The GL call follows when Bind(second) leaves the framebuffer,
    // which is why recording can start after it.
    m_Device->DiscardContents(first.color);
    m_Device->DiscardContents(first.depth); // not the current first colour surface: kept
    GLCallRecorder gl;
    Bind(second);
    const std::vector<GLCallRecorder::Call> discards = gl.Find("glDiscardFramebufferEXT");
    ASSERT_EQ(discards.size(), 1u);
    // The first argument is the framebuffer target and the second the number of attachments; a
    // depth discard taken along would make it 2.
    EXPECT_EQ(discards[0].args[0], GL_FRAMEBUFFER);
    EXPECT_EQ(discards[0].args[1], 1) << "the colour attachment only";
    gl.Clear();
    // This switch leaves the second target, which was never marked, so no discard may follow.
    Bind(first);
    EXPECT_EQ(gl.Count("glDiscardFramebufferEXT"), 0) << "the flag was taken";
    BindDisplay();
    Destroy(first);
    Destroy(second);
}

TEST_F(RenderSurfaceTest, SharedDepthSurfaceMakesTwoFramebuffersAndTakesThemAlong)
{
    Target first = CreateTarget(8);
    // Copying the handles makes both targets share one depth surface; only the colour is replaced
    // below.
    Target second = first;
    second.color = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D,
                                                      kRTFormatARGB32, 0);
    // The cache may already hold framebuffers, so the test compares against this count.
    const size_t cachedBefore = m_Device->GetRenderSurfaces().GetCachedFramebufferCount();
    Bind(first);
    Bind(second);
    // Framebuffers are cached per combination of surfaces, so a shared depth with two colours
    // takes two entries.
    EXPECT_EQ(m_Device->GetRenderSurfaces().GetCachedFramebufferCount(), cachedBefore + 2);
    BindDisplay();

    GLCallRecorder gl;
    // Both cached framebuffers attach this depth surface, so both must go with it. If they stayed,
    // they would refer to a deleted attachment.
    m_Device->DestroyRenderSurface(first.depth);
    EXPECT_EQ(gl.Count("glDeleteFramebuffers"), 2);
    EXPECT_EQ(m_Device->GetRenderSurfaces().GetCachedFramebufferCount(), cachedBefore);
    EXPECT_FALSE(first.depth.IsValid()) << "the handle is cleared";
    // Only first.depth was cleared. second.depth still holds the old handle, so the colours are
    // destroyed singly and not through Destroy().
    m_Device->DestroyRenderSurface(first.color);
    m_Device->DestroyRenderSurface(second.color);
}

TEST_F(RenderSurfaceTest, DestroyingTheActiveTargetFallsBackToTheDisplay)
{
    Target target = CreateTarget(8);
    // The ID has to be read now, because the surface is gone once it is destroyed.
    const TextureID texture = static_cast<RenderSurfaceGLES20*>(target.color.object)->textureID;
    Bind(target);
    TestLogCapture log;
    m_Device->DestroyRenderSurface(target.color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_FALSE(m_Device->GetActiveRenderColorSurface(0).IsValid());
    EXPECT_EQ(TextureIDMap::Find(texture), nullptr) << "its texture is deleted";
    // Starting from -1 makes sure that the 0 checked below was written by GL.
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    m_Device->DestroyRenderSurface(target.depth);
}

TEST_F(RenderSurfaceTest, DestroyingAnActiveMipmappedTargetLeavesOtherTexturesAlone)
{
    Target mipmapped = CreateTarget(8, kRTFormatARGB32, kSurfaceCreateMipmap);
    // Leaving a mipmapped target normally generates its mipmaps, and destroying it while active is
    // also a way of leaving it.
    Bind(mipmapped);
    // Making another target binds its texture on unit 0.
    Target other = CreateTarget(8);
    const GLuint otherName =
        TextureIDMap::QueryNativeTexture(static_cast<RenderSurfaceGLES20*>(other.color.object)->textureID);
    // GL reports the texture binding of the active unit only, so unit 0 is selected before the
    // query.
    glActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // This is the situation the test depends on: generating mipmaps now without binding first
    // would work on the other target's texture.
    ASSERT_EQ(GLuint(bound), otherName);

    TestLogCapture log;
    GLCallRecorder gl;
    m_Device->DestroyRenderSurface(mipmapped.color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(gl.Count("glGenerateMipmap"), 0) << "no mip-maps for the texture being deleted, nor for another";
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), otherName) << "unit 0 keeps its texture";
    m_Device->DestroyRenderSurface(mipmapped.depth);
    Destroy(other);
}

TEST_F(RenderSurfaceTest, DepthOnlyTargetIgnoresColourClears)
{
    ASSERT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth]);
    Target target;
    // The colour slot holds a surface of the depth format, so the framebuffer has no colour to
    // clear.
    target.color = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D,
                                                      kRTFormatDepth, 0);
    target.depth = m_Device->CreateRenderDepthSurface(m_Device->CreateTextureID(), 8, 8, 1, kTexDim2D, kDepthFormat24, 0);
    Bind(target);
    GLCallRecorder gl;
    ClearTo(1, 0, 0, 1);
    const std::vector<GLCallRecorder::Call> clears = gl.Find("glClear");
    ASSERT_EQ(clears.size(), 1u);
    // The comparison is exact: the colour bit must be dropped while depth and stencil are still
    // cleared.
    EXPECT_EQ(clears[0].args[0], GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    EXPECT_EQ(gl.Count("glClearColor"), 0);
    BindDisplay();
    Destroy(target);
}

TEST_F(RenderSurfaceTest, UnsupportedRequestsGiveNoSurface)
{
    TestLogCapture log;
    // An unusable format must give an invalid handle, not a surface in some substitute format.
    EXPECT_FALSE(m_Device->CreateRenderColorSurface(1, 8, 8, 1, 1, kTexDim2D, kRTFormatCount, 0).IsValid());
    EXPECT_FALSE(m_Device->CreateRenderColorSurface(1, 8, 8, 1, 1, kTexDim2D, 8, 0).IsValid())
        << "format 8 is not supported";
    Target cube;
    cube.color = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDimCUBE,
                                                    kRTFormatARGB32, 0);
    cube.depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, kDepthFormat16, 0);
    // Cube faces run from 0 to 5, so 6 is the first bad one. The bind is refused as a whole and
    // the display stays current.
    m_Device->SetRenderTargets(1, &cube.color, cube.depth, 6, 0);
    EXPECT_TRUE(log.Contains("Invalid cube map face 6"));
    EXPECT_FALSE(m_Device->GetActiveRenderColorSurface(0).IsValid());
    // Face 5 is the last valid one, and binding it also shows that the refused call left the
    // surfaces usable.
    m_Device->SetRenderTargets(1, &cube.color, cube.depth, 5, 0);
    ClearTo(1, 1, 0, 1);
    EXPECT_EQ(ReadPixel(2, 2), (Pixel{255, 255, 0, 255})) << "face 5 is the target";
    BindDisplay();
    Destroy(cube);
}

TEST_F(RenderSurfaceTest, GrabCopiesTheCurrentTargetIntoTheTexture)
{
    ClearTo(1, 0, 1, 1);
    Target target = CreateTarget(16);
    // The display is current here and the target has never been cleared, so the magenta read back
    // can come only from the copy.
    m_Device->GrabIntoRenderTexture(target.color, target.depth, 0, 0, 16, 16);
    Bind(target);
    EXPECT_EQ(ReadPixel(5, 5), (Pixel{255, 0, 255, 255}));
    BindDisplay();
    Destroy(target);
}

// The grabbed texture already bound on unit 0 while a draw left another unit active: the copy
// must reach it, not the texture of the active unit.
TEST_F(RenderSurfaceTest, GrabReachesItsTextureWhicheverUnitIsActive)
{
    const TextureID grabbedID = m_Device->CreateTextureID(), otherID = m_Device->CreateTextureID();
    // Takes the texture ID from outside, because the test later binds the same textures to units
    // through SetTexture().
    auto targetOf = [&](TextureID texture) {
        Target target;
        target.color = m_Device->CreateRenderColorSurface(texture, 16, 16, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        target.depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat24, 0);
        return target;
    };
    Target grabbed = targetOf(grabbedID), other = targetOf(otherID);
    Bind(other);
    // Green in the other surface and magenta on the display let the final reads tell a correct
    // copy from one that landed in the wrong texture.
    ClearTo(0, 1, 0, 1);
    BindDisplay();
    ClearTo(1, 0, 1, 1);
    m_Device->SetTexture(0, 0, 0, grabbedID, kTexDim2D, 0.0f);
    // This call has to come second, so that unit 1 is the active one when the grab starts.
    m_Device->SetTexture(0, 1, 1, otherID, kTexDim2D, 0.0f);

    m_Device->GrabIntoRenderTexture(grabbed.color, grabbed.depth, 0, 0, 16, 16);
    Bind(grabbed);
    EXPECT_EQ(ReadPixel(5, 5), (Pixel{255, 0, 255, 255}));
    Bind(other);
    EXPECT_EQ(ReadPixel(5, 5), (Pixel{0, 255, 0, 255})) << "the other unit's texture is left alone";
    BindDisplay();
    Destroy(grabbed);
    Destroy(other);
}

TEST_F(RenderSurfaceTest, MultisampledColourResolvesIntoATexture)
{
    // The overrides must be in place before RecreateDevice(), since the new device takes its
    // capabilities from what GL reports then.
    GLOverrides overrides;
    // The real extensions are kept and one name is appended; the leading space separates it from
    // the last of them.
    overrides.SetString(GL_EXTENSIONS, std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) +
                                           " GL_APPLE_framebuffer_multisample");
    // The core function takes the same parameters as the extension's, so it can stand in directly.
    overrides.SetEntryPoint("glRenderbufferStorageMultisampleAPPLE",
                            reinterpret_cast<void*>(&glRenderbufferStorageMultisample));
    overrides.SetEntryPoint("glResolveMultisampleFramebufferAPPLE", reinterpret_cast<void*>(&ResolveMultisampleWithBlit));
    RecreateDevice();
    ASSERT_TRUE(gGraphicsCaps.hasAppleMSAA);
    ASSERT_GE(gGraphicsCaps.maxSamples, 4);

    // Must match the surfaces below. With the initial 0 the blit would copy nothing.
    gResolveSize = 16;
    Target multisampled;
    multisampled.color = m_Device->CreateRenderColorSurface(0, 16, 16, 4, 1, kTexDim2D, kRTFormatARGB32, 0);
    multisampled.depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 4, kTexDim2D, kDepthFormat24, 0);
    EXPECT_EQ(static_cast<RenderSurfaceGLES20*>(multisampled.color.object)->samples, 4);
    Target resolved = CreateTarget(16);
    Bind(multisampled);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // A clear gives all samples of a pixel the same colour, so the resolved pixel is exactly that
    // colour whatever the filter.
    ClearTo(1, 0, 1, 1);
    m_Device->ResolveColorSurface(multisampled.color, resolved.color);
    Bind(resolved);
    EXPECT_EQ(ReadPixel(3, 12), (Pixel{255, 0, 255, 255}));

    TestLogCapture log;
    // A depth surface as the source and a source without multisampling are each reported with
    // their own message.
    m_Device->ResolveColorSurface(multisampled.depth, resolved.color);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving non-color surfaces."));
    m_Device->ResolveColorSurface(resolved.color, resolved.color);
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving NULL buffers."));
    BindDisplay();
    Destroy(multisampled);
    Destroy(resolved);
}

TEST_F(RenderSurfaceTest, DisplayFormatFromItsChannelBits)
{
    // Bit counts the display is made to report, with the format expected for them.
    struct Case { GLint red, green, blue, alpha; int format; };
    // The last case has the 5, 6, 5 colour bits of RGB565 but also 8 alpha bits, so it must become
    // 32-bit ARGB and not lose its alpha.
    const Case cases[] = {{8, 8, 8, 8, kRTFormatARGB32}, {5, 6, 5, 0, kRTFormatRGB565}, {4, 4, 4, 4, kRTFormatARGB4444},
                          {5, 5, 5, 1, kRTFormatARGB1555}, {5, 6, 5, 8, kRTFormatARGB32}};
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so each case starts without the previous one's values.
        GLOverrides overrides;
        overrides.SetInteger(GL_RED_BITS, c.red);
        overrides.SetInteger(GL_GREEN_BITS, c.green);
        overrides.SetInteger(GL_BLUE_BITS, c.blue);
        overrides.SetInteger(GL_ALPHA_BITS, c.alpha);
        EXPECT_EQ(m_Device->GetRenderSurfaces().GetCurrentRenderFormat(), c.format) << c.red << c.green << c.blue << c.alpha;
        const bool supported = gGraphicsCaps.supportsRenderTextureFormat[c.format];
        EXPECT_EQ(m_Device->GetDefaultRTFormat(), supported ? c.format : kRTFormatARGB32);
    }
    EXPECT_EQ(m_Device->GetDefaultHDRRTFormat(), kRTFormatARGBHalf) << "Mesa renders to half floats";

    // A display format the device cannot render to falls back to 32-bit ARGB, and without half
    // floats the HDR format is that same default.
    GLOverrides overrides;
    overrides.SetInteger(GL_RED_BITS, 5);
    overrides.SetInteger(GL_GREEN_BITS, 6);
    overrides.SetInteger(GL_BLUE_BITS, 5);
    overrides.SetInteger(GL_ALPHA_BITS, 0);
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf] = false;
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565] = true;
    // Without half floats the HDR format follows the default, which is the display's own 5, 6, 5
    // format while that is supported.
    EXPECT_EQ(m_Device->GetDefaultHDRRTFormat(), kRTFormatRGB565);
    // Now both fallbacks chain: HDR goes to the default, and the default goes to 32-bit ARGB.
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565] = false;
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), kRTFormatARGB32);
    EXPECT_EQ(m_Device->GetDefaultHDRRTFormat(), kRTFormatARGB32);
}

TEST_F(RenderSurfaceTest, TargetSizeLimit)
{
    // The limit is inclusive and applies to each side: if it were 4096, 4096 by 4096 would pass,
    // and 4097 on either side would fail.
    const int limit = gGraphicsCaps.maxRenderTextureSize;
    EXPECT_TRUE(m_Device->IsRenderTargetConfigValid(limit, limit));
    EXPECT_FALSE(m_Device->IsRenderTargetConfigValid(limit + 1, limit));
    EXPECT_FALSE(m_Device->IsRenderTargetConfigValid(limit, limit + 1));
}

TEST_F(RenderSurfaceTest, WrappedDisplayBuffersRecordTheirNames)
{
    // A null record asks for a new one. The final flag chooses between RGB565 and 32-bit ARGB, as
    // the two colour calls show.
    RenderColorSurfaceGLES20* color = WrapColorSurfaceGLES20(*m_Device, nullptr, 77, 0, 32, 16, false);
    const TextureID id = color->textureID;
    EXPECT_NE(id, 0);
    EXPECT_EQ(color->format, kRTFormatRGB565);
    EXPECT_EQ(TextureIDMap::QueryNativeTexture(id), 77u);
    // Passing the existing record updates it in place, so holders of the pointer or of its texture
    // ID stay valid while the ID now maps to name 78.
    EXPECT_EQ(WrapColorSurfaceGLES20(*m_Device, color, 78, 0, 64, 64, true), color);
    EXPECT_EQ(color->textureID, id) << "the identifier is kept";
    EXPECT_EQ(TextureIDMap::QueryNativeTexture(id), 78u);
    EXPECT_EQ(color->format, kRTFormatARGB32);
    // Freeing the record must also remove its ID from the map, or the ID would go on resolving to
    // a name no longer wrapped.
    FreeWrappedColorSurfaceGLES20(color);
    EXPECT_EQ(TextureIDMap::Find(id), nullptr);

    // Here the name is that of a renderbuffer, and the texture name is 0.
    RenderDepthSurfaceGLES20* depth = WrapDepthSurfaceGLES20(*m_Device, nullptr, 0, 5, 64, 64, true);
    EXPECT_EQ(depth->format, kDepthFormat24);
    EXPECT_EQ(depth->renderbuffer, 5u);
    EXPECT_FALSE(depth->colorSurface);
    FreeWrappedDepthSurfaceGLES20(depth);
}
