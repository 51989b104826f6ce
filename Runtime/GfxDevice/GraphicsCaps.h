#pragma once
// What the GPU and its driver can do: filled once when the device is created, read by every
// subsystem afterwards.
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/TextureFormat.h"

struct GraphicsCaps
{
    GraphicsCaps();

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fixedVersionString;  // reported to scripts as the device version
    std::string driverVersionString; // the version string after "OpenGL", "ES" and the number
    int vendorID = 0;
    int rendererID = 0;
    int shaderCaps = 5;
    float videoMemoryMB = 16.0f;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexUnits = 1;      // most texture parameters a GPU program may have
    int maxTexCoords = 1;     // texture coordinate sets immediate mode sets at once
    int maxTexImageUnits = 1; // texture units the device drives
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasFixedFunction = true; // passes without programs can be drawn
    bool hasVertexPrograms = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendColorFactors = false; // SrcColor, DstColor and their inverses as blend factors
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;

    bool supportsTextureFormat[kTexFormatCount];
    bool supportsRenderTextureFormat[kRTFormatCount];

    bool hasCubeMaps = false;
    bool has3DTexture = false;
    int npot = 0;   // 1 restricted, 2 full non-power-of-two textures
    int npotRT = 0;
    bool hasSRGBReadWrite = false;
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasRenderToTexture = false;
    bool hasStencil = false;
    bool hasRenderTargetStencil = false;
    bool hasNativeDepthTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeShadowMap = false;
    bool isTileBasedGPU = false;
    bool hasTwoSidedStencil = false;
    bool hasVertexHalfFloat = false;
    bool hasGrabPass = true;
    bool hasRenderPath2Support = false; // computed by InitializeGfxDevice
    bool hasRenderToCubemap = false;
    bool hasShadowCollectorPass = false;      // directional shadows are collected into screen space
    bool softShadowsUnusable = false;
    bool filteredShadowMapsUnusable = false;
    bool spotNativeShadowMapsUnusable = false;

    // Written only by the OpenGL ES 1.x device.
    bool gles1HasVertexArrayObject = false;
    bool gles1HasDepth24 = false;
    bool gles1IsPowerVR = false;
    bool gles1IsMali = false;
    bool gles1IsAdreno = false;

    int maxVertexAttribs = 0;
    int maxVaryings = 0;
    int maxSamples = 0;
    bool hasAlphaTestQuirk = false;
    bool useClientMemoryForDynamicGeometry = false;
    bool hasDepth24 = false;
    bool hasVertexArrayObject = false;
    bool hasMapBuffer = false;
    bool hasDebugMarker = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasAppleMSAA = false;
    bool hasImgMSAA = false;
    bool hasColorMaskQuirk = false;
    bool isMaliGPU = false;
    bool isAdrenoGPU = false;
    // A rasteriser on the CPU (Mesa's llvmpipe, softpipe): it has no half-precision arithmetic and
    // emulates it, lane by lane, for every mediump or lowp value of a shader.
    bool isSoftwareRasterizer = false;
    bool hasNVDepthNonlinear = false;
    bool hasNVMRT = false;
    bool hasQCOMAlphaTest = false;

    // The flag that needs the device to exist; see InitializeGfxDevice.
    void ComputeDerivedFlags(int physicalMemoryMB);
};

extern GraphicsCaps gGraphicsCaps;

// Whether the GL extension string names the extension as a whole word. The string is fetched
// on first use and kept; ResetGLExtensionString makes the next use fetch it again (a new
// context may answer differently).
bool IsGLExtensionSupported(const char* extension);
void ResetGLExtensionString();
// Where the GL strings are read: the OpenGL ES 1.x device reads them through its own table. Null
// (the default) reads them through the OpenGL ES 2.0 table.
using GLStringQuery = const unsigned char* (*)(unsigned int name);
void SetGLStringQuery(GLStringQuery query);
const unsigned char* QueryGLString(unsigned int name);
// The whole-word test on a given extension list; a null list supports nothing.
bool IsExtensionInList(const char* extensionList, const char* extension);
