#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
GfxDevice* gDevice = nullptr;
// Texture identifiers may be made on the loading thread.
std::atomic<int> gTextureIDCounter{0};
GfxResourceReloadHooks gReloadHooks;
GfxDevicePlatform gPlatform;
}

GfxDevicePlatform& GetGfxDevicePlatform()
{
    return gPlatform;
}

GfxResourceReloadHooks& GetGfxResourceReloadHooks()
{
    return gReloadHooks;
}

GfxDevice::GfxDevice()
{
    CommonReset();
}

GfxDevice::~GfxDevice() = default;

void GfxDevice::CommonReset()
{
    m_Stats.counters = GfxDeviceStats::Counters();
    m_SavedStats.counters = GfxDeviceStats::Counters();
    m_ActiveRenderTexture = nullptr;
    m_InsideFrame = false;
    m_FramebufferDepthFormat = 0;
    TextureIDMap::Initialize();
}

bool GfxDevice::IsRenderTargetConfigValid(int width, int height)
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID()
{
    return gTextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    TextureIDMap::Update(texture, static_cast<unsigned>(nativeTexture));
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.counters = GfxDeviceStats::Counters();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.intervalRunning = true;
    m_Stats.intervalStart = GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.intervalRunning = false;
    m_Stats.intervalTotal += GetTimeSinceStartup() - m_Stats.intervalStart;
}

void GfxDevice::SaveFrameStats()
{
    m_SavedStats.counters = m_Stats.counters;
    m_SavedStats.intervalTotal = m_Stats.intervalTotal;
}

void GfxDevice::RestoreFrameStats()
{
    m_Stats.counters = m_SavedStats.counters;
    m_Stats.intervalTotal = m_SavedStats.intervalTotal;
}

void GfxDevice::ReloadResources(int flags)
{
    if ((flags & 4) && gReloadHooks.reloadTextures)
        gReloadHooks.reloadTextures();
    if ((flags & 2) && gReloadHooks.reloadShaders)
        gReloadHooks.reloadShaders();
    if ((flags & 1) && gReloadHooks.releaseRenderTextures)
        gReloadHooks.releaseRenderTextures();
}

GfxDevice& GetGfxDevice()
{
    return *gDevice;
}

bool IsGfxDeviceCreated()
{
    return gDevice != nullptr;
}

void DestroyGfxDevice()
{
    delete gDevice;
    gDevice = nullptr;
}

GfxDevice* CreateGfxDeviceForContext(int apiVersion, int screenWidth, int screenHeight)
{
    if (apiVersion == 2)
        return CreateGfxDeviceGLES20();
    if (apiVersion == 1)
        ErrorString("The OpenGL ES 1.x device is not part of this build");
    return nullptr;
}

bool InitializeGfxDevice()
{
    int apiVersion = 0, screenWidth = 0, screenHeight = 0;
    if (gPlatform.describeContext == nullptr || !gPlatform.describeContext(apiVersion, screenWidth, screenHeight))
        return false;
    GfxDevice* device = CreateGfxDeviceForContext(apiVersion, screenWidth, screenHeight);
    if (device == nullptr)
        return false;
    gDevice = device;
    gGraphicsCaps.ComputeDerivedFlags(gPlatform.getPhysicalMemoryMB ? gPlatform.getPhysicalMemoryMB() : 0);
    return true;
}

AutoGfxDeviceBeginEndFrame::AutoGfxDeviceBeginEndFrame()
{
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
    {
        device.BeginFrame();
        m_Success = device.IsValidState();
        m_Began = true;
    }
}

AutoGfxDeviceBeginEndFrame::~AutoGfxDeviceBeginEndFrame()
{
    if (m_Began)
        GetGfxDevice().EndFrame();
}

namespace
{
// Cube corners as signs of (x, y, z), four per face.
const signed char kCubeCorners[24][3] = {
    {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1},
    {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1},
    {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1},
};

const float kDodecahedronVertices[20][3] = {
    {0.607f, 0.0f, 0.795f},     {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},  {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f},  {0.982f, 0.0f, 0.188f},     {0.795f, 0.577f, -0.188f},  {0.304f, 0.934f, 0.188f},
    {-0.304f, 0.934f, -0.188f}, {-0.795f, 0.577f, 0.188f},  {-0.982f, 0.0f, -0.188f},   {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},   {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f},
};

const unsigned char kDodecahedronTriangles[36][3] = {
    {0, 1, 2},    {0, 2, 3},    {0, 3, 4},    {0, 5, 6},    {0, 6, 7},    {0, 7, 1},    {1, 7, 8},    {1, 8, 9},
    {1, 9, 2},    {2, 9, 10},   {2, 10, 11},  {2, 11, 3},   {3, 11, 12},  {3, 12, 13},  {3, 13, 4},   {4, 13, 14},
    {4, 14, 5},   {4, 5, 0},    {15, 16, 8},  {15, 8, 7},   {15, 7, 6},   {16, 17, 10}, {16, 10, 9},  {16, 9, 8},
    {17, 18, 12}, {17, 12, 11}, {17, 11, 10}, {18, 19, 14}, {18, 14, 13}, {18, 13, 12}, {19, 15, 6},  {19, 6, 5},
    {19, 5, 14},  {15, 19, 18}, {15, 18, 17}, {15, 17, 16},
};
}

void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape)
{
    if (shape == kImmediateShapeCube)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const signed char* corner : kCubeCorners)
            device.ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        device.ImmediateEnd();
    }
    else if (shape == kImmediateShapeDodecahedron)
    {
        const float radius = size * 1.258408f;
        device.ImmediateBegin(kPrimitiveTriangles);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const unsigned char* triangle : kDodecahedronTriangles)
        {
            for (int corner = 0; corner < 3; ++corner)
            {
                const float* v = kDodecahedronVertices[triangle[corner]];
                device.ImmediateVertex(x + radius * v[0], y + radius * v[1], z + radius * v[2]);
            }
        }
        device.ImmediateEnd();
    }
    else
    {
        ErrorString("Unknown ImmediateShape");
    }
}

int DepthBufferFormatFromBits(int bits)
{
    if (bits <= 0)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

Matrix4x4f GetGPUProjectionMatrix(const GfxDevice& device, const Matrix4x4f& projection, bool renderIntoTexture)
{
    Matrix4x4f result = projection;
    if (device.UsesOpenGLTextureCoords())
        return result;
    if (renderIntoTexture)
    {
        for (int column = 0; column < 4; ++column)
            result.Get(1, column) = -result.Get(1, column);
    }
    // Clip depth from -1..1 to 0..1.
    for (int column = 0; column < 4; ++column)
        result.Get(2, column) = (result.Get(2, column) + result.Get(3, column)) * 0.5f;
    return result;
}
