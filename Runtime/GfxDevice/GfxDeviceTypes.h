#pragma once
// Value types shared by the graphics device interface, its devices and their callers.
#include <compare>
#include <cstdint>

// Texture identifiers are handed out by GfxDevice::CreateTextureID; 0 is never one.
using TextureID = int;

enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDimAny = 5,
};

// Buffers named by Clear.
enum GfxClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

// Topologies of draws; immediate mode takes the first four.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2, // four indices per quad
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
    kFuncCount
};

enum StencilOp
{
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
    kStencilOpCount
};

enum BlendMode
{
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendCount
};

enum BlendOp
{
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax,
    kBlendOpCount
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
    kCullCount
};

enum ColorWriteMask
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15,
};

// Render-state descriptors. Equal descriptors make one device state object; the order is the
// member order.
struct BlendState
{
    int srcBlend = kBlendOne;
    int dstBlend = kBlendZero;
    int srcBlendAlpha = kBlendOne;
    int dstBlendAlpha = kBlendZero;
    int blendOp = kBlendOpAdd;
    int blendOpAlpha = kBlendOpAdd;
    int renderTargetWriteMask = kColorWriteAll;
    int alphaTest = kFuncDisabled;
    int alphaToMask = 0;
    auto operator<=>(const BlendState&) const = default;
};

struct DepthState
{
    int depthWrite = 1;
    int depthFunc = kFuncLEqual;
    auto operator<=>(const DepthState&) const = default;
};

struct StencilState
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    int stencilFuncFront = kFuncAlways;
    int stencilPassOpFront = kStencilOpKeep;
    int stencilFailOpFront = kStencilOpKeep;
    int stencilZFailOpFront = kStencilOpKeep;
    int stencilFuncBack = kFuncAlways;
    int stencilPassOpBack = kStencilOpKeep;
    int stencilFailOpBack = kStencilOpKeep;
    int stencilZFailOpBack = kStencilOpKeep;
    auto operator<=>(const StencilState&) const = default;
};

struct RasterState
{
    int cullMode = kCullBack;
    float depthBias = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    auto operator<=>(const RasterState&) const = default;
};

// Device state objects: made once per distinct descriptor by the device, which owns them;
// callers hold them as opaque pointers.
struct DeviceBlendState
{
    BlendState sourceState;
};

struct DeviceDepthState
{
    DepthState sourceState;
};

struct DeviceStencilState
{
    StencilState sourceState;
};

struct DeviceRasterState
{
    RasterState sourceState;
};

enum FogMode
{
    kFogUnknown = -1,
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

struct GfxFogParams
{
    int mode = kFogDisabled;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatCount = 20
};

inline bool IsDepthRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

// Render-texture formats that are sampled without filtering: depth and the half floats.
inline bool IsPointFilteredRTFormat(int format)
{
    return IsDepthRTFormat(format) || format == kRTFormatARGBHalf || format == kRTFormatRGHalf ||
           format == kRTFormatRHalf;
}

enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};

// Creation flags of render surfaces.
enum SurfaceCreateFlags
{
    kSurfaceCreateMipmap = 1 << 1,   // generate mipmaps after rendering into it
    kSurfaceCreateSRGB = 1 << 2,
    kSurfaceCreateShadowmap = 1 << 3, // depth texture with compare mode
};

// Opaque render surface of the device that made it; null means none.
struct RenderSurfaceBase;

struct RenderSurfaceHandle
{
    RenderSurfaceBase* object = nullptr;

    RenderSurfaceHandle() = default;
    explicit RenderSurfaceHandle(RenderSurfaceBase* surface) : object(surface) {}
    bool IsValid() const { return object != nullptr; }
    bool operator==(const RenderSurfaceHandle&) const = default;
};

class RenderTexture;

// Program slots of a pass.
enum ShaderSlot
{
    kShaderSlotNone = 0,
    kShaderSlotVertex = 1,
    kShaderSlotFragment = 2,
    kShaderSlotCount = 6
};

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
};

// One light as callers hand it to the device.
struct GfxVertexLight
{
    float position[4] = {0, 0, 0, 0};
    float spotDirection[4] = {0, 0, 0, 0};
    float color[4] = {0, 0, 0, 0};
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = -1.0f; // degrees; 0 or less: no cone
    int type = kLightDirectional;
};
