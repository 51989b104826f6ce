/*
 * Checks how the global capability record is filled from the driver's strings, limits and entry
 * points. The record is written when a device is created, so a test first puts its overrides in
 * place, then recreates the device, and then reads the record. For the unaltered driver the
 * expected values are mostly asked of GL itself, so the checks hold where drivers differ. Tests
 * that change global settings undo them before they end.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstring>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

TEST(GLExtensionTests, NamesMatchOnlyAsWholeWords)
{
    struct Case { const char* list; const char* name; bool expected; };
    // The longer name in the third row contains the wanted one as a prefix, so the search must go
    // on after a false hit. The others cover extra letters in front, an empty name, a name that
    // spans two words and a null list; none of these match.
    const Case cases[] = {
        {"GL_OES_depth24 GL_OES_depth_texture", "GL_OES_depth24", true},
        {"GL_OES_depth_texture_cube_map", "GL_OES_depth_texture", false},
        {"GL_OES_depth_texture_cube_map GL_OES_depth_texture", "GL_OES_depth_texture", true},
        {"XGL_OES_depth24", "GL_OES_depth24", false},
        {"GL_A GL_B", "GL_B", true},
        {"GL_A GL_B", "", false},
        {"GL_A GL_B", "GL_A GL_B", false},
        {nullptr, "GL_A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsExtensionInList(c.list, c.name), c.expected) << (c.list ? c.list : "(null)") << " / " << c.name;
}

class GraphicsCapsTest : public GLES20DeviceTest
{
protected:
    // The figures the driver itself gives, asked of it directly.
    static bool DriverHasExtension(const char* name)
    {
        return IsExtensionInList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
    }
    static int DriverInteger(GLenum name)
    {
        // Stays 0 if the driver does not know the name, since a failed query writes nothing.
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
};

TEST_F(GraphicsCapsTest, MesaContextFillsTheRecord)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    EXPECT_EQ(caps.rendererString, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_EQ(caps.fixedVersionString, caps.versionString);
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.maxLights, 4);
    // The driver's own figure with the upper limit of eight applied, so the test holds for drivers
    // on either side of it.
    EXPECT_EQ(caps.maxTexUnits, std::min(8, DriverInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS)));
    EXPECT_EQ(caps.maxTexImageUnits, caps.maxTexUnits);
    EXPECT_EQ(caps.maxRenderTextureSize, DriverInteger(GL_MAX_RENDERBUFFER_SIZE));
    EXPECT_EQ(caps.maxVertexAttribs, DriverInteger(GL_MAX_VERTEX_ATTRIBS));
    EXPECT_TRUE(caps.hasRenderToTexture);
    // Compared with the driver's list and not with a fixed answer, because Mesa drivers differ in
    // what they offer.
    EXPECT_EQ(caps.hasDiscardFramebuffer, DriverHasExtension("GL_EXT_discard_framebuffer"));
    EXPECT_EQ(caps.hasStencil, DriverHasExtension("GL_OES_packed_depth_stencil"));
    EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT1], DriverHasExtension("GL_EXT_texture_compression_s3tc"));
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatPVRTC_RGB4]);
    // Textures and render textures have separate tables: ARGB32 cannot be uploaded as a texture
    // here, yet it can be rendered to.
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatARGB32]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGB32]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatRGB565]) << "the 5-6-5 render probe completes on Mesa";
    EXPECT_FALSE(caps.isTileBasedGPU);
    EXPECT_FALSE(caps.hasAppleMSAA) << "Mesa offers no platform multisample extension";
    EXPECT_NE(gGL.ext.glDiscardFramebufferEXT, nullptr);
}

TEST_F(GraphicsCapsTest, VideoMemoryComesFromTheSetting)
{
    EXPECT_FLOAT_EQ(gGraphicsCaps.videoMemoryMB, 128.0f) << "documented default";
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    // Set before the device is recreated, because the figure is taken over at that point.
    platform.videoMemoryMB = 48.0f;
    RecreateDevice();
    EXPECT_FLOAT_EQ(gGraphicsCaps.videoMemoryMB, 48.0f);
    // The settings outlive the test, so the default is taken from a fresh object and put back for
    // the tests that follow.
    platform.videoMemoryMB = GfxDevicePlatform().videoMemoryMB;
}

TEST_F(GraphicsCapsTest, DriverVersionIsTheRestAfterTheApiVersion)
{
    struct Case { const char* version; const char* driver; };
    // The text must begin with "OpenGL ES", may carry a profile such as "-CM", and needs a numeric
    // version; what follows is the driver's part. With nothing left over, a version like "x2.0" or
    // another prefix, the result is "n/a".
    const Case cases[] = {
        {"OpenGL ES 2.0 IMGSGX543-124.1", "IMGSGX543-124.1"},
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES-CM 1.1 Apple A5", "Apple A5"},
        {"OpenGL ES 2.0", "n/a"},
        {"OpenGL ES x2.0 driver", "n/a"},
        {"WebGL 1.0 driver", "n/a"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so one case's string is gone before the next is set.
        GLOverrides overrides;
        overrides.SetString(GL_VERSION, c.version);
        RecreateDevice();
        EXPECT_EQ(gGraphicsCaps.driverVersionString, c.driver) << c.version;
    }
}

TEST_F(GraphicsCapsTest, PhoneRendererStringsSelectTheirPaths)
{
    struct Case { const char* renderer; bool tileBased, alphaTestQuirk, mali, adreno, software; };
    // The strings carry model numbers and other details, so the family has to be found within
    // them. The alpha test quirk is not the same as being tile based: Mali is tile based without
    // it.
    const Case cases[] = {
        {"PowerVR SGX 543", true, true, false, false, false},
        {"Mali-400 MP", true, false, true, false, false},
        {"Adreno (TM) 320", true, true, false, true, false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false, false, false, true},
        {"softpipe", false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        GLOverrides overrides;
        overrides.SetString(GL_RENDERER, c.renderer);
        RecreateDevice();
        const GraphicsCaps& caps = gGraphicsCaps;
        EXPECT_EQ(caps.isTileBasedGPU, c.tileBased) << c.renderer;
        // Has no column of its own, because it follows the tile-based flag in each of these cases.
        EXPECT_EQ(caps.useClientMemoryForDynamicGeometry, c.tileBased) << c.renderer;
        EXPECT_EQ(caps.hasAlphaTestQuirk, c.alphaTestQuirk) << c.renderer;
        EXPECT_EQ(caps.isMaliGPU, c.mali) << c.renderer;
        EXPECT_EQ(caps.isAdrenoGPU, c.adreno) << c.renderer;
        EXPECT_EQ(caps.isSoftwareRasterizer, c.software) << c.renderer;
    }
}

TEST_F(GraphicsCapsTest, AdrenoWithoutDepthCubeMapsHasNoRenderTargetStencil)
{
    GLOverrides overrides;
    overrides.SetString(GL_RENDERER, "Adreno (TM) 320");
    overrides.SetString(GL_EXTENSIONS, "GL_OES_packed_depth_stencil GL_OES_depth_texture");
    RecreateDevice();
    // A reference to the global record, so the checks after the second RecreateDevice see the new
    // values.
    GraphicsCaps& caps = gGraphicsCaps;
    EXPECT_TRUE(caps.hasStencil);
    EXPECT_TRUE(caps.hasTwoSidedStencil);
    // The packed format is still listed, so stencil itself remains. On this GPU the missing cube
    // map extension takes it away from render targets and depth textures.
    EXPECT_FALSE(caps.hasRenderTargetStencil);
    EXPECT_FALSE(caps.hasStencilInDepthTexture);
    // Works the flags out again in place for a given memory size. Zero sets no limit, as the
    // second half shows, so the refusal here does not come from memory.
    caps.ComputeDerivedFlags(0);
    EXPECT_FALSE(caps.hasRenderPath2Support);

    // Replaces the earlier list and adds one extension to it; that alone turns both stencil flags
    // on.
    overrides.SetString(GL_EXTENSIONS, "GL_OES_packed_depth_stencil GL_OES_depth_texture GL_OES_depth_texture_cube_map");
    RecreateDevice();
    EXPECT_TRUE(caps.hasRenderTargetStencil);
    EXPECT_TRUE(caps.hasStencilInDepthTexture);
    caps.ComputeDerivedFlags(0);
    EXPECT_TRUE(caps.hasRenderPath2Support) << "memory unknown";
    caps.ComputeDerivedFlags(256);
    EXPECT_FALSE(caps.hasRenderPath2Support) << "too little memory";
}

TEST_F(GraphicsCapsTest, CompressedFormatsFollowTheirExtensions)
{
    GLOverrides overrides;
    // This list stands in for the driver's whole list, so DXT1 and ETC must be off even where the
    // real driver has them.
    overrides.SetString(GL_EXTENSIONS, "GL_IMG_texture_compression_pvrtc GL_AMD_compressed_ATC_texture "
                                       "GL_APPLE_texture_format_BGRA8888");
    RecreateDevice();
    const bool* formats = gGraphicsCaps.supportsTextureFormat;
    // Relies on the PVRTC formats standing next to each other in the enumeration, from the first
    // RGB one to the last RGBA one.
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        EXPECT_TRUE(formats[format]) << format;
    EXPECT_TRUE(formats[kTexFormatATC_RGB4]);
    EXPECT_TRUE(formats[kTexFormatATC_RGBA8]);
    EXPECT_TRUE(formats[kTexFormatBGRA32]);
    EXPECT_FALSE(formats[kTexFormatDXT1]);
    EXPECT_FALSE(formats[kTexFormatETC_RGB4]);
    // Needs no extension, so it stays on whatever the list says.
    EXPECT_TRUE(formats[kTexFormatRGBA32]);
}

TEST_F(GraphicsCapsTest, TextureUnitsAreClampedToEight)
{
    struct Case { GLint reported; int expected; };
    // One case above the range, one below and one inside: 16 comes down to 8, 0 is raised to 1,
    // and 4 is kept.
    const Case cases[] = {{16, 8}, {0, 1}, {4, 4}};
    for (const Case& c : cases)
    {
        GLOverrides overrides;
        overrides.SetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, c.reported);
        RecreateDevice();
        EXPECT_EQ(gGraphicsCaps.maxTexUnits, c.expected) << c.reported;
        EXPECT_EQ(gGraphicsCaps.maxTexCoords, c.expected) << c.reported;
    }
}

TEST_F(GraphicsCapsTest, AdvertisedExtensionWithoutEntryPointIsMissing)
{
    GLOverrides overrides;
    // The extension list is left as the driver gives it. The pointer alone is taken away, and the
    // flag must follow the pointer so that no code calls through null.
    overrides.SetEntryPoint("glDiscardFramebufferEXT", nullptr);
    RecreateDevice();
    EXPECT_EQ(gGL.ext.glDiscardFramebufferEXT, nullptr);
    EXPECT_FALSE(gGraphicsCaps.hasDiscardFramebuffer);

    // The platform multisample extension needs both of its entry points.
    overrides.SetString(GL_EXTENSIONS, "GL_APPLE_framebuffer_multisample");
    // Any address that is not null will do, since the test is about whether the entry point is
    // present.
    overrides.SetEntryPoint("glRenderbufferStorageMultisampleAPPLE", reinterpret_cast<void*>(&glRenderbufferStorageMultisample));
    // With one of the pair missing the extension counts as absent, and as the list offers no
    // other, the general multisample flag is off too.
    overrides.SetEntryPoint("glResolveMultisampleFramebufferAPPLE", nullptr);
    RecreateDevice();
    EXPECT_FALSE(gGraphicsCaps.hasAppleMSAA);
    EXPECT_FALSE(gGraphicsCaps.hasMultiSample);
}
