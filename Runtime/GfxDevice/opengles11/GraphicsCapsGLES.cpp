// The capabilities of the OpenGL ES 1.x device.
#include <algorithm>
#include <string>
#include <unistd.h>

#include "Runtime/GfxDevice/GLESCapsProbes.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"

namespace
{
// A plain function, because SetGLStringQuery wants something to call. It reads gGLES at each call,
// so the table must be loaded before the first query.
const unsigned char* QueryString(unsigned int name)
{
    return gGLES.glGetString(name);
}

bool Ext(const char* name)
{
    return IsGLExtensionSupported(name);
}

// Asks the platform's hook first and falls back on sysconf. Zero means unknown and becomes an
// estimate of 0 MB.
int PhysicalMemoryMB()
{
    const GfxDevicePlatform& platform = GetGfxDevicePlatform();
    if (platform.getPhysicalMemoryMB)
        return platform.getPhysicalMemoryMB();
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Multiplied as long long because long may have 32 bits: 1048576 pages of 4096 bytes are
    // 4294967296 bytes, which gives 4096 MB. The cap keeps the result within int.
    return int(std::min<long long>((long long)pages * pageSize / (1024 * 1024), 1 << 30));
}

// The initialiser is positional, so this order has to follow the fields of GLFramebufferEntries.
GLFramebufferEntries FramebufferEntries()
{
    return {gGLES.glGenFramebuffersOES,       gGLES.glBindFramebufferOES,        gGLES.glDeleteFramebuffersOES,
            gGLES.glGenRenderbuffersOES,      gGLES.glBindRenderbufferOES,       gGLES.glDeleteRenderbuffersOES,
            gGLES.glRenderbufferStorageOES,   gGLES.glFramebufferTexture2DOES,   gGLES.glFramebufferRenderbufferOES,
            gGLES.glCheckFramebufferStatusOES};
}

// Mesa names GL_OES_vertex_array_object for 1.1 but its 1.1 dispatch refuses the calls
// (GL_INVALID_OPERATION): only objects that can be made count.
bool VertexArrayObjectsWork()
{
    if (!gGLES.glBindVertexArrayOES || !gGLES.glDeleteVertexArraysOES || !gGLES.glGenVertexArraysOES)
        return false;
    // Empties the error queue first; an error left by earlier calls would otherwise be taken for a
    // failure of the call tested below.
    while (gGLES.glGetError() != GL_NO_ERROR)
    {
    }
    GLuint name = 0;
    gGLES.glGenVertexArraysOES(1, &name);
    const bool made = gGLES.glGetError() == GL_NO_ERROR && name != 0;
    if (made)
        gGLES.glDeleteVertexArraysOES(1, &name);
    return made;
}

// Wider than the probe's list: mipmap generation and the attachment query are included because the
// render surface code calls them with no check but hasRenderToTexture.
bool HasFramebufferEntries()
{
    return gGLES.glBindFramebufferOES && gGLES.glBindRenderbufferOES && gGLES.glCheckFramebufferStatusOES &&
           gGLES.glDeleteFramebuffersOES && gGLES.glDeleteRenderbuffersOES && gGLES.glFramebufferRenderbufferOES &&
           gGLES.glFramebufferTexture2DOES && gGLES.glGenerateMipmapOES && gGLES.glGenFramebuffersOES &&
           gGLES.glGenRenderbuffersOES && gGLES.glGetFramebufferAttachmentParameterivOES &&
           gGLES.glRenderbufferStorageOES;
}
}

// 3000 MB rises to 4096 and gives 1024; 2048 is already a power of two and gives 512. The division
// is on integers, so 1 MB gives 0.
float EstimateVideoMemoryMB(int physicalMemoryMB)
{
    if (physicalMemoryMB <= 0)
        return 0.0f;
    long long power = 1;
    while (power < physicalMemoryMB)
        power *= 2;
    return float(power / 4);
}

// Order matters: the capabilities are reset first, the string query is installed before
// InitGLCapsStrings, and the extension tests follow. Later steps read flags set earlier, such as
// hasRenderToTexture.
void InitGLESCaps()
{
    gGraphicsCaps = GraphicsCaps();
    SetGLStringQuery(QueryString);
    InitGLCapsStrings();
    GraphicsCaps& caps = gGraphicsCaps;
    caps.videoMemoryMB = EstimateVideoMemoryMB(PhysicalMemoryMB());

    caps.shaderCaps = 6;
    caps.maxLights = 8;
    caps.hasAnisoFilter = Ext("GL_EXT_texture_filter_anisotropic");
    // Asked only with the extension present, since the enum is an error without it; 1 means no
    // anisotropy.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? QueryInteger(gGLES, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    caps.maxTexUnits = 0;
    caps.maxTexCoords = 2;
    // A driver reporting 10 units is cut to 8, the size of the device's per-unit arrays, and a
    // report of 0 is raised to 1.
    caps.maxTexImageUnits = std::clamp(QueryInteger(gGLES, GL_MAX_TEXTURE_UNITS, 2), 1, 8);
    caps.maxTextureSize = QueryInteger(gGLES, GL_MAX_TEXTURE_SIZE, 1024);
    caps.maxCubeMapSize = 0;
    caps.maxRenderTextureSize = QueryInteger(gGLES, GL_MAX_RENDERBUFFER_SIZE_OES, 1024);
    caps.hasMipLevelBias = Ext("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Ext("GL_APPLE_texture_max_level");

    caps.hasVertexPrograms = false;
    caps.hasMultiSample = false;
    caps.hasMultiSampleAutoResolve = false;
    caps.hasBlendColorFactors = true;
    caps.hasSeparateAlphaBlend = false;
    caps.hasBlendSub = false;
    caps.hasBlendMinMax = false;
    caps.hasCubeMaps = false;
    caps.has3DTexture = false;

    // 0 is none, 1 limited and 2 full support. The full test comes second so that it wins when a
    // driver names both kinds.
    caps.npot = 0;
    if (Ext("GL_APPLE_texture_2D_limited_npot") || Ext("GL_IMG_texture_npot"))
        caps.npot = 1;
    if (Ext("GL_OES_texture_npot") || Ext("GL_ARB_texture_non_power_of_two"))
        caps.npot = 2;
    caps.npotRT = caps.npot;

    // Render to texture needs every framebuffer entry point; a flag without them would call null.
    caps.hasRenderToTexture = Ext("GL_OES_framebuffer_object") && HasFramebufferEntries();
    caps.hasRenderToCubemap = false;
    caps.hasRenderTargetStencil = false;
    caps.hasNativeDepthTexture = false;
    caps.hasStencilInDepthTexture = false;
    caps.hasNativeShadowMap = false;
    caps.hasTwoSidedStencil = false;

    InitGLTextureFormatCaps();
    bool* formats = caps.supportsTextureFormat;
    formats[kTexFormatBGRA32] = true;
    formats[kTexFormatDXT3] = formats[kTexFormatDXT5] = Ext("GL_EXT_texture_compression_s3tc");

    // The probe goes through the framebuffer entry points, which may be null without this flag.
    // ARGB32 is taken as given; the three 16-bit formats are each tried.
    if (caps.hasRenderToTexture)
    {
        bool* renderFormats = caps.supportsRenderTextureFormat;
        renderFormats[kRTFormatARGB32] = true;
        {
            GLESRenderProbe probe(gGLES, FramebufferEntries(), true);
            renderFormats[kRTFormatRGB565] = probe.Test(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
            renderFormats[kRTFormatARGB4444] = probe.Test(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
            renderFormats[kRTFormatARGB1555] = probe.Test(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
        }
        gGLES.glDisable(GL_TEXTURE_2D);
        // Done after the probes, so nothing set earlier for these entries survives.
        for (int format : {1, 2, 3, 8, 10})
            renderFormats[format] = false;
    }

    caps.hasVertexHalfFloat = false;
    // The short circuit keeps the trial object from being created when the extension is not even
    // named.
    caps.gles1HasVertexArrayObject = Ext("GL_OES_vertex_array_object") && VertexArrayObjectsWork();
    caps.gles1HasDepth24 = Ext("GL_OES_depth24");
    // These three searches are case-sensitive matches anywhere in the renderer string.
    caps.gles1IsPowerVR = caps.rendererString.find("PowerVR") != std::string::npos;
    caps.gles1IsMali = caps.rendererString.find("Mali") != std::string::npos;
    caps.gles1IsAdreno = caps.rendererString.find("Adreno") != std::string::npos;
}
