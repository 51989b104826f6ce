// The capabilities of the OpenGL ES 1.x device.
#include <algorithm>
#include <string>
#include <unistd.h>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"

namespace
{
const unsigned char* QueryString(unsigned int name)
{
    return gGLES.glGetString(name);
}

bool Ext(const char* name)
{
    return IsGLExtensionSupported(name);
}

int QueryInteger(GLenum name, int value)
{
    GLint result = value;
    gGLES.glGetIntegerv(name, &result);
    return result;
}

int PhysicalMemoryMB()
{
    const GfxDevicePlatform& platform = GetGfxDevicePlatform();
    if (platform.getPhysicalMemoryMB)
        return platform.getPhysicalMemoryMB();
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return int(std::min<long long>((long long)pages * pageSize / (1024 * 1024), 1 << 30));
}

// Whether a framebuffer with an 8 x 8 texture of this definition and a 16-bit depth buffer is
// complete.
class RenderProbe
{
public:
    RenderProbe()
    {
        gGLES.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &m_SavedFramebuffer);
        gGLES.glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &m_SavedRenderbuffer);
        gGLES.glGenFramebuffersOES(1, &m_Framebuffer);
        gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_Framebuffer);
        gGLES.glGenRenderbuffersOES(1, &m_Depth);
        gGLES.glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_Depth);
        gGLES.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, kSize, kSize);
        gGLES.glGenTextures(1, &m_Texture);
    }

    ~RenderProbe()
    {
        gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
        gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
        gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(m_SavedFramebuffer));
        gGLES.glDeleteFramebuffersOES(1, &m_Framebuffer);
        gGLES.glBindRenderbufferOES(GL_RENDERBUFFER_OES, GLuint(m_SavedRenderbuffer));
        gGLES.glDeleteRenderbuffersOES(1, &m_Depth);
        gGLES.glDeleteTextures(1, &m_Texture);
    }

    bool Test(GLenum format, GLenum type)
    {
        gGLES.glEnable(GL_TEXTURE_2D);
        gGLES.glBindTexture(GL_TEXTURE_2D, m_Texture);
        gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGLES.glTexImage2D(GL_TEXTURE_2D, 0, format, kSize, kSize, 0, format, type, nullptr);
        gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_Texture, 0);
        gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, m_Depth);
        const GLenum status = gGLES.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        gGLES.glBindTexture(GL_TEXTURE_2D, 0);
        return status == GL_FRAMEBUFFER_COMPLETE_OES;
    }

private:
    static constexpr int kSize = 8;
    GLint m_SavedFramebuffer = 0;
    GLint m_SavedRenderbuffer = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Depth = 0;
    GLuint m_Texture = 0;
};

// Mesa names GL_OES_vertex_array_object for 1.1 but its 1.1 dispatch refuses the calls
// (GL_INVALID_OPERATION): only objects that can be made count.
bool VertexArrayObjectsWork()
{
    if (!gGLES.glBindVertexArrayOES || !gGLES.glDeleteVertexArraysOES || !gGLES.glGenVertexArraysOES)
        return false;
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

bool HasFramebufferEntries()
{
    return gGLES.glBindFramebufferOES && gGLES.glBindRenderbufferOES && gGLES.glCheckFramebufferStatusOES &&
           gGLES.glDeleteFramebuffersOES && gGLES.glDeleteRenderbuffersOES && gGLES.glFramebufferRenderbufferOES &&
           gGLES.glFramebufferTexture2DOES && gGLES.glGenerateMipmapOES && gGLES.glGenFramebuffersOES &&
           gGLES.glGenRenderbuffersOES && gGLES.glGetFramebufferAttachmentParameterivOES &&
           gGLES.glRenderbufferStorageOES;
}
}

float EstimateVideoMemoryMB(int physicalMemoryMB)
{
    if (physicalMemoryMB <= 0)
        return 0.0f;
    long long power = 1;
    while (power < physicalMemoryMB)
        power *= 2;
    return float(power / 4);
}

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
    caps.maxAnisoLevel = caps.hasAnisoFilter ? QueryInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    caps.maxTexUnits = 0;
    caps.maxTexCoords = 2;
    caps.maxTexImageUnits = std::clamp(QueryInteger(GL_MAX_TEXTURE_UNITS, 2), 1, 8);
    caps.maxTextureSize = QueryInteger(GL_MAX_TEXTURE_SIZE, 1024);
    caps.maxCubeMapSize = 0;
    caps.maxRenderTextureSize = QueryInteger(GL_MAX_RENDERBUFFER_SIZE_OES, 1024);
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

    bool* formats = caps.supportsTextureFormat;
    formats[kTexFormatBGRA32] = true;
    formats[kTexFormatARGB32] = formats[8] = formats[9] = false;
    const bool s3tc = Ext("GL_EXT_texture_compression_s3tc");
    formats[kTexFormatDXT1] = s3tc || Ext("GL_EXT_texture_compression_dxt1");
    formats[kTexFormatDXT3] = formats[kTexFormatDXT5] = s3tc;
    const bool pvrtc = Ext("GL_IMG_texture_compression_pvrtc");
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        formats[format] = pvrtc;
    formats[kTexFormatETC_RGB4] = Ext("GL_OES_compressed_ETC1_RGB8_texture");
    formats[kTexFormatATC_RGB4] = formats[kTexFormatATC_RGBA8] =
        Ext("GL_AMD_compressed_ATC_texture") || Ext("GL_ATI_texture_compression_atitc");

    if (caps.hasRenderToTexture)
    {
        bool* renderFormats = caps.supportsRenderTextureFormat;
        renderFormats[kRTFormatARGB32] = true;
        {
            RenderProbe probe;
            renderFormats[kRTFormatRGB565] = probe.Test(GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
            renderFormats[kRTFormatARGB4444] = probe.Test(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
            renderFormats[kRTFormatARGB1555] = probe.Test(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
        }
        gGLES.glDisable(GL_TEXTURE_2D);
        for (int format : {1, 2, 3, 8, 10})
            renderFormats[format] = false;
    }

    caps.hasVertexHalfFloat = false;
    caps.gles1HasVertexArrayObject = Ext("GL_OES_vertex_array_object") && VertexArrayObjectsWork();
    caps.gles1HasDepth24 = Ext("GL_OES_depth24");
    caps.gles1IsPowerVR = caps.rendererString.find("PowerVR") != std::string::npos;
    caps.gles1IsMali = caps.rendererString.find("Mali") != std::string::npos;
    caps.gles1IsAdreno = caps.rendererString.find("Adreno") != std::string::npos;
}
