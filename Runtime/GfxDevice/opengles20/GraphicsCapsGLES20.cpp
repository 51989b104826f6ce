/*
 * Fills gGraphicsCaps for an ES 2.0 context from GL strings, extensions, integer limits and a few
 * trial render targets. InitGLES20Caps drives it and needs a current context: it resets the
 * structure, reads the strings, loads the extension entry points and only then derives the flags,
 * since these depend on all three. GlslGpuProgramGLES20 later reads several of the limits and GPU
 * flags to decide what it can build.
 */
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Runtime/GfxDevice/GLESCapsProbes.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// GL answers null on failure, and a std::string must not be built from null.
std::string GetGLString(GLenum name)
{
    const GLubyte* text = QueryGLString(name);
    return text ? reinterpret_cast<const char*>(text) : "<unknown>";
}

// "OpenGL ES 2.0 <driver version>": the rest after the third word, else "n/a".
std::string ExtractDriverVersion(const std::string& version)
{
    // nextWord shares this position and moves it past one space per call, so a double space yields
    // an empty word. "OpenGL ES 2.0 build 7" gives "build 7", while "OpenGL ES 2.0" has nothing
    // left after its third word and gives "n/a".
    size_t position = 0;
    auto nextWord = [&](std::string& word) {
        if (position >= version.size())
            return false;
        const size_t end = version.find(' ', position);
        word = version.substr(position, end == std::string::npos ? std::string::npos : end - position);
        position = end == std::string::npos ? version.size() : end + 1;
        return true;
    };
    std::string api, es, number;
    // The first two words are tested by prefix, so "ES-CM" passes as well. The cast to unsigned
    // char is needed because isdigit is undefined for negative values, and the limit of 127 keeps
    // the test to ASCII.
    if (!nextWord(api) || api.rfind("OpenGL", 0) != 0 || !nextWord(es) || es.rfind("ES", 0) != 0 ||
        !nextWord(number) || number.empty() || static_cast<unsigned char>(number[0]) > 127 ||
        !std::isdigit(static_cast<unsigned char>(number[0])) || position >= version.size())
        return "n/a";
    return version.substr(position);
}

bool Ext(const char* name)
{
    return IsGLExtensionSupported(name);
}

// The order of the entries must follow the order GLFramebufferEntries expects.
GLFramebufferEntries FramebufferEntries()
{
    return {gGL.glGenFramebuffers,     gGL.glBindFramebuffer,        gGL.glDeleteFramebuffers,
            gGL.glGenRenderbuffers,    gGL.glBindRenderbuffer,       gGL.glDeleteRenderbuffers,
            gGL.glRenderbufferStorage, gGL.glFramebufferTexture2D,   gGL.glFramebufferRenderbuffer,
            gGL.glCheckFramebufferStatus};
}
}

void InitGLCapsStrings()
{
    GraphicsCaps& caps = gGraphicsCaps;
    caps.vendorID = 0;
    caps.rendererID = 0;
    caps.rendererString = GetGLString(GL_RENDERER);
    caps.vendorString = GetGLString(GL_VENDOR);
    caps.versionString = GetGLString(GL_VERSION);
    caps.driverVersionString = ExtractDriverVersion(caps.versionString);
    caps.fixedVersionString = caps.versionString;

    // Comes ahead of the extension tests of this initialisation, so that they are not answered
    // from an earlier context's string.
    ResetGLExtensionString();
    const GLubyte* extensions = QueryGLString(GL_EXTENSIONS);
    ConsolePrintf("Renderer: %s\n", caps.rendererString.c_str());
    ConsolePrintf("Vendor:   %s\n", caps.vendorString.c_str());
    ConsolePrintf("Version:  %s\n", caps.versionString.c_str());
    // A null extension string is only logged, and initialisation goes on.
    if (extensions)
        ConsolePrintLines(reinterpret_cast<const char*>(extensions), 1023);
    else
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure");

    // Core ES 2.0 has no query for video memory, so the platform layer supplies the figure.
    caps.videoMemoryMB = GetGfxDevicePlatform().videoMemoryMB;
}

// Works purely from extension tests, so InitGLCapsStrings has to run first. InitGLES20Caps adds
// DXT3, DXT5 and BGRA32 afterwards.
void InitGLTextureFormatCaps()
{
    bool* formats = gGraphicsCaps.supportsTextureFormat;
    formats[kTexFormatARGB32] = formats[8] = formats[9] = false;
    formats[kTexFormatDXT1] = Ext("GL_EXT_texture_compression_s3tc") || Ext("GL_EXT_texture_compression_dxt1");
    const bool pvrtc = Ext("GL_IMG_texture_compression_pvrtc");
    // Relies on the PVRTC formats having consecutive values from RGB2 to RGBA4.
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        formats[format] = pvrtc;
    formats[kTexFormatETC_RGB4] = Ext("GL_OES_compressed_ETC1_RGB8_texture");
    formats[kTexFormatATC_RGB4] = formats[kTexFormatATC_RGBA8] =
        Ext("GL_AMD_compressed_ATC_texture") || Ext("GL_ATI_texture_compression_atitc");
}

void InitGLES20Caps()
{
    // Has to come first: InitGLCapsStrings writes into the same object, and some limits below pass
    // their default value on to QueryInteger.
    gGraphicsCaps = GraphicsCaps();
    SetGLStringQuery(nullptr);
    InitGLCapsStrings();
    GLExtensionEntryPoints& entries = gGL.ext;
    // Must precede the flags below, which test these pointers as well as the extension names.
    LoadGLExtensionEntryPoints(entries);

    GraphicsCaps& caps = gGraphicsCaps;
    caps.shaderCaps = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Ext("GL_EXT_texture_filter_anisotropic");
    // The enum exists only with the extension; asking without it would raise a GL error, so the
    // level is simply 1 then.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? QueryInteger(gGL, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, caps.maxAnisoLevel) : 1;
    // A driver reporting 32 units is held to 8. The same number is the sampler limit past which
    // GlslGpuProgramGLES20 marks a program as not supported.
    caps.maxTexUnits = std::clamp(QueryInteger(gGL, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8), 1, 8);
    caps.maxTexCoords = caps.maxTexUnits;
    caps.maxTexImageUnits = caps.maxTexUnits;
    caps.maxTextureSize = QueryInteger(gGL, GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = QueryInteger(gGL, GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = QueryInteger(gGL, GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);

    // Extension flags that also need their entry points. A flag whose entry points are missing
    // stays false, so no code path calls a null entry.
    caps.hasDepth24 = Ext("GL_OES_depth24");
    caps.hasVertexArrayObject = Ext("GL_OES_vertex_array_object") && entries.glBindVertexArrayOES &&
                                entries.glDeleteVertexArraysOES && entries.glGenVertexArraysOES;
    caps.hasMapBuffer = Ext("GL_OES_mapbuffer") && entries.glMapBufferOES && entries.glUnmapBufferOES;
    caps.hasDebugMarker = Ext("GL_EXT_debug_marker") && entries.glPushGroupMarkerEXT && entries.glPopGroupMarkerEXT;
    caps.hasDiscardFramebuffer = Ext("GL_EXT_discard_framebuffer") && entries.glDiscardFramebufferEXT;
    caps.hasHalfFloatLinearFilter = Ext("GL_OES_texture_half_float_linear");
    caps.hasAppleMSAA = Ext("GL_APPLE_framebuffer_multisample") && entries.glRenderbufferStorageMultisampleAPPLE &&
                        entries.glResolveMultisampleFramebufferAPPLE;
    caps.hasImgMSAA = Ext("GL_IMG_multisampled_render_to_texture") && entries.glRenderbufferStorageMultisampleIMG &&
                      entries.glFramebufferTexture2DMultisampleIMG;
    caps.hasNVDepthNonlinear = Ext("GL_NV_depth_nonlinear");
    caps.hasNVMRT = Ext("GL_NV_draw_buffers") && Ext("GL_NV_fbo_color_attachments") && entries.glDrawBuffersNV;
    caps.hasQCOMAlphaTest = Ext("GL_QCOM_alpha_test") && entries.glAlphaFuncQCOM;
    const GfxDevicePlatform& platform = GetGfxDevicePlatform();
    // Both platform hooks are optional, so they are tested for null before the calls; && stops at
    // the first one that is not set.
    caps.hasColorMaskQuirk = platform.getDeviceGeneration && platform.isSystemVersionInRange &&
                             platform.getDeviceGeneration() == 10 && platform.isSystemVersionInRange("4.3", "5.0");

    // As with anisotropy, the limit is queried only when its extension is there. The result is
    // kept between 1 and 4.
    caps.maxMRTs = caps.hasNVMRT ? std::clamp(QueryInteger(gGL, GL_MAX_DRAW_BUFFERS_NV, 1), 1, 4) : 1;
    caps.hasMipLevelBias = Ext("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Ext("GL_APPLE_texture_max_level");
    caps.hasVertexPrograms = true;
    caps.hasMultiSample = caps.hasAppleMSAA || caps.hasImgMSAA;
    // The IMG extension resolves samples implicitly, while the APPLE one needs an explicit resolve
    // call, so only the former counts here.
    caps.hasMultiSampleAutoResolve = caps.hasImgMSAA;
    caps.hasBlendColorFactors = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = Ext("GL_EXT_blend_minmax");

    InitGLTextureFormatCaps();
    bool* textureFormats = caps.supportsTextureFormat;
    const bool s3tc = Ext("GL_EXT_texture_compression_s3tc");
    textureFormats[kTexFormatDXT3] = s3tc || Ext("GL_CHROMIUM_texture_compression_dxt3");
    textureFormats[kTexFormatDXT5] = s3tc || Ext("GL_CHROMIUM_texture_compression_dxt5");
    textureFormats[kTexFormatBGRA32] = Ext("GL_APPLE_texture_format_BGRA8888");

    caps.hasCubeMaps = true;
    caps.has3DTexture = false;
    // The || binds tighter than the conditional, so either extension gives 2 and neither gives 1.
    // Core ES 2.0 already accepts such textures if they have no mipmaps and are clamped.
    caps.npot = Ext("GL_OES_texture_npot") || Ext("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRT = caps.npot;
    caps.hasSRGBReadWrite = Ext("GL_EXT_sRGB") && Ext("GL_NV_sRGB_formats");
    caps.hasComputeShaders = false;
    caps.hasInstancing = false;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    // Shadows on this device: one cascade, no screen-space collection, no soft shadows.
    caps.hasShadowCollectorPass = false;
    caps.softShadowsUnusable = true;
    caps.hasStencil = Ext("GL_OES_packed_depth_stencil");
    caps.hasNativeDepthTexture = Ext("GL_OES_depth_texture") || Ext("GL_GOOGLE_depth_texture");
    caps.hasNativeShadowMap = Ext("GL_EXT_shadow_samplers");
    caps.hasTwoSidedStencil = Ext("GL_OES_packed_depth_stencil");
    caps.hasVertexHalfFloat = Ext("GL_OES_vertex_half_float");

    bool* renderFormats = caps.supportsRenderTextureFormat;
    // The first extension makes half floats renderable and the second provides the texture type,
    // so both are required. The one and two channel variants below also need GL_EXT_texture_rg.
    const bool halfFloatTarget = Ext("GL_EXT_color_buffer_half_float") && Ext("GL_OES_texture_half_float");
    const bool rg = Ext("GL_EXT_texture_rg");
    renderFormats[kRTFormatARGB32] = true;
    renderFormats[kRTFormatDepth] = caps.hasNativeDepthTexture;
    renderFormats[kRTFormatARGBHalf] = halfFloatTarget;
    renderFormats[kRTFormatShadowMap] = caps.hasNativeShadowMap;
    renderFormats[kRTFormatRGHalf] = halfFloatTarget && rg;
    renderFormats[kRTFormatRHalf] = halfFloatTarget && rg;
    renderFormats[kRTFormatR8] = rg;
    {
        // These three packed 16-bit formats are decided by a trial on the running driver instead
        // of an extension name. The braces end the probe's life before the remaining caps are
        // worked out.
        GLESRenderProbe probe(gGL, FramebufferEntries(), false);
        renderFormats[kRTFormatRGB565] = probe.Test(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        renderFormats[kRTFormatARGB4444] = probe.Test(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        renderFormats[kRTFormatARGB1555] = probe.Test(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    }

    // The GPU family is recognised by a case-sensitive search in the renderer string; with
    // "<unknown>" all of these flags stay false.
    const bool powerVR = caps.rendererString.find("PowerVR") != std::string::npos;
    const bool mali = caps.rendererString.find("Mali") != std::string::npos;
    const bool adreno = caps.rendererString.find("Adreno") != std::string::npos;
    // Packed depth stencil is enough on other GPUs, but Adreno must also offer
    // GL_OES_depth_texture_cube_map. An Adreno without it keeps hasStencil true and loses this
    // flag, and with it hasStencilInDepthTexture.
    caps.hasRenderTargetStencil = caps.hasStencil && !(adreno && !Ext("GL_OES_depth_texture_cube_map"));
    caps.hasStencilInDepthTexture = caps.hasRenderTargetStencil && caps.hasNativeDepthTexture;
    caps.isTileBasedGPU = powerVR || adreno || mali;
    caps.hasAlphaTestQuirk = powerVR || adreno;
    caps.useClientMemoryForDynamicGeometry = caps.isTileBasedGPU;
    caps.isMaliGPU = mali;
    caps.isAdrenoGPU = adreno;
    // Together with isAdrenoGPU this selects highp instead of mediump as the default precision of
    // fragment shaders in GlslGpuProgramGLES20.
    caps.isSoftwareRasterizer = caps.rendererString.find("llvmpipe") != std::string::npos ||
                                caps.rendererString.find("softpipe") != std::string::npos;

    // Decides which fixed attribute locations can be used. ES 2.0 guarantees only 8, and a vertex
    // shader naming an attribute placed beyond the limit fails to build.
    caps.maxVertexAttribs = QueryInteger(gGL, GL_MAX_VERTEX_ATTRIBS, 16);
    // GetFogProgramIndex compares this with the varyings in the vertex text to see whether two
    // more fit.
    caps.maxVaryings = QueryInteger(gGL, GL_MAX_VARYING_VECTORS, caps.maxVaryings);
    if (caps.hasAppleMSAA)
        caps.maxSamples = QueryInteger(gGL, GL_MAX_SAMPLES_APPLE, caps.maxSamples);
    // Each query needs its own extension's enum. When both extensions are present, this second
    // result replaces the first.
    if (caps.hasImgMSAA)
        caps.maxSamples = QueryInteger(gGL, GL_MAX_SAMPLES_IMG, caps.maxSamples);
}
