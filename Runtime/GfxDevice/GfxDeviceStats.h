#pragma once
// Per-frame rendering statistics of the graphics device.
#include <cstdint>

struct GfxDeviceStats
{
    // The counters: zeroed by ResetFrameStats, copied by Save/RestoreFrameStats.
    struct Counters
    {
        int renderTargetChanges = 0; // bindings of a render target or of the display framebuffer
        int vertexBufferUploads = 0;
        int vertexBufferUploadBytes = 0;
        int indexBufferUploads = 0;
        int indexBufferUploadBytes = 0;
        int drawCalls = 0;
        int triangles = 0;           // lines and points count as their primitives
        int primitives = 0;
        int vertices = 0;
        int batches = 0;
        int batchedDrawCalls = 0;
        int batchedTriangles = 0;
        int batchedVertices = 0;
        int64_t drawTicks = 0;       // time spent issuing draws
        int64_t batchingTicks = 0;   // time from the start to the end of each batch
        // The rendering code's own.
        int64_t clearTicks = 0;      // time the cameras spent clearing
        int shadowCasters = 0;       // shadow-caster draw items sorted for the shadow maps
        int further[4] = {};         // left to other subsystems' statistics
    };

    Counters counters;

    // Screen figures.
    int screenWidth = 64;
    int screenHeight = 64;
    int screenFrontBPP = 4;
    int screenBackBPP = 4;
    int screenDepthBPP = 4;
    int screenAntiAliasing = 0;
    int screenBytes = 64 * 64 * 12;
    int renderTextureBytes = 0;

    // The statistics interval.
    double intervalStart = 0.0; // seconds since start-up when BeginFrameStats ran
    double intervalTotal = 0.0; // accumulated seconds between BeginFrameStats and EndFrameStats
    bool intervalRunning = false;

    void AddDrawCall(int primitiveCount, int vertexCount)
    {
        counters.drawCalls++;
        counters.triangles += primitiveCount;
        counters.primitives += primitiveCount;
        counters.vertices += vertexCount;
    }
};
