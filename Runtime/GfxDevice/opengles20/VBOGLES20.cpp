/*
 * Feeds vertex and index data to OpenGL ES 2.0 and issues the draw calls, for geometry that is
 * kept and for chunks rebuilt as they are drawn. Kept geometry is buffered on the CPU, copied into
 * one GL buffer, or three in rotation when a stream is dynamic, and drawn through vertex arrays
 * cached per channel set. Transient geometry goes chunk by chunk: lend memory, release it with the
 * counts written, then draw. Where the device prefers client memory, small dynamic data skips GL
 * buffers and pointers take the place of offsets. Both paths meet in one routine that points the
 * shader inputs at the data.
 */
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Attribute locations are fixed: texture coordinates follow the first three inputs, so units 0 to
// 7 take locations 3 to 10.
constexpr int kLocationPosition = 0;
constexpr int kLocationColor = 1;
constexpr int kLocationNormal = 2;
constexpr int kLocationTexCoord0 = 3;
constexpr int kTexCoordInputs = 8;

// Above this many bytes, dynamic data on tile-based GPUs goes into GL buffers after all.
constexpr size_t kClientMemoryLimit = 1024;

// Indexed by channel format, so the order must follow that enum. The topology table below is
// likewise indexed by the topology value, which callers of DrawInternal range-check first.
const GLenum kChannelFormatTypes[kChannelFormatCount] = {GL_FLOAT, GL_HALF_FLOAT_OES, GL_UNSIGNED_BYTE, GL_BYTE};
// Quads are converted to triangles before they are drawn.
const GLenum kTopologyPrimitives[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};

// Integer division drops the remainder after the value has been pushed past the next multiple:
// 2400 with 1024 gives 3423 / 1024 = 3, hence 3072, while 2048 stays 2048. The multiple must not
// be zero.
size_t RoundUp(size_t value, size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// GL names are plain integers, so the memory tracker is given a key derived from the name instead
// of an address. Each change of a buffer's size needs an unregister and a new register to keep the
// tracked bytes right.
void RegisterBuffer(GLuint name, size_t bytes, void* owner)
{
    RegisterExternalAllocation(GfxDeviceGLES20::ExternalBufferKey(name), bytes, owner, __FILE__, __LINE__);
}

void UnregisterBuffer(GLuint name)
{
    UnregisterExternalAllocation(GfxDeviceGLES20::ExternalBufferKey(name));
}

// Zero means "no buffer". The name is cleared through the reference, so a repeated call does
// nothing and a later test against zero sees that the buffer must be generated again.
void DeleteBuffer(GLuint& name)
{
    if (name == 0)
        return;
    UnregisterBuffer(name);
    gGL.glDeleteBuffers(1, &name);
    name = 0;
}

void AddDrawStats(GfxDeviceGLES20& device, int primitives, int vertices, int64_t ticks)
{
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.AddDrawCall(primitives, vertices);
    stats.counters.drawTicks += ticks;
}

// Blocks from here carry the kMemGfxDevice label and must be given back through FreeWithLabel with
// that same label.
void* AllocateBlock(size_t bytes)
{
    return MallocWithLabel(bytes, 32, kMemGfxDevice, 0, __FILE__, __LINE__);
}
}

// Vertex input setup ---------------------------------------------------------------------------

void SetupVertexInputs(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                       const uint8_t* const addresses[kShaderChannelCount], const int strides[kShaderChannelCount],
                       const int componentCounts[kShaderChannelCount], const GLenum types[kShaderChannelCount],
                       uint32_t missingChannels)
{
    // Starts from the inputs the assignment wants to feed and takes away those the data cannot
    // supply.
    uint32_t fed = channels.GetTargetMap();
    if (missingChannels != 0)
    {
        // An input goes unfed when the data lacks its default channel.
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if (missingChannels & (1u << channel))
                fed &= ~(1u << ChannelAssigns::GetDefaultInput(channel));
        }
    }

    struct InputLocation
    {
        int input;
        int location;
    };
    InputLocation inputs[3 + kTexCoordInputs] = {
        {kVertexInputPosition, kLocationPosition}, {kVertexInputColor, kLocationColor},
        {kVertexInputNormal, kLocationNormal}};
    for (int unit = 0; unit < kTexCoordInputs; ++unit)
        inputs[3 + unit] = {kVertexInputTexCoord0 + unit, kLocationTexCoord0 + unit};

    // Every location is either enabled with a pointer or explicitly disabled. Otherwise an
    // attribute left enabled by an earlier draw would keep reading through its old pointer.
    for (const InputLocation& entry : inputs)
    {
        const int channel = channels.GetSourceForTarget(entry.input);
        const bool feed = (fed & (1u << entry.input)) && channel >= 0 && entry.location < gGraphicsCaps.maxVertexAttribs;
        if (!feed)
        {
            device.SetVertexAttribEnabled(entry.location, false);
            continue;
        }
        // Colours are scaled to the 0..1 range, so a byte of 255 reaches the shader as 1.0. Signed
        // bytes are scaled for other inputs too, 127 becoming 1.0, but positions keep their raw
        // values. GL ignores the flag for float data.
        const bool normalized = entry.input == kVertexInputColor || (entry.input != kVertexInputPosition &&
                                                                     types[channel] == GL_BYTE);
        device.SetVertexAttribEnabled(entry.location, true);
        gGL.glVertexAttribPointer(entry.location, componentCounts[channel], types[channel],
                                  normalized ? GL_TRUE : GL_FALSE, strides[channel], addresses[channel]);
    }

    // Units that generate their coordinates read positions or normals through their texture
    // coordinate attribute; normals win where a unit asks for both.
    const uint32_t sources = channels.GetSourceMap();
    // Runs after the loop above on purpose: it replaces whatever that loop set for the texture
    // coordinate. Unit 2, for example, has its pointer at location 5 redirected to the position or
    // normal data.
    const int units = std::min(gGraphicsCaps.maxTexImageUnits, int(kTexCoordInputs));
    struct TexGenFeed
    {
        bool (GfxDevice::*any)() const;
        bool (GfxDevice::*unit)(int) const;
        int channel;
    };
    // The order decides priority: the normal entry comes second and overwrites the pointer set by
    // the position entry.
    const TexGenFeed feeds[2] = {
        {&GfxDevice::IsPositionRequiredForTexGenAny, &GfxDevice::IsPositionRequiredForTexGen, kShaderChannelVertex},
        {&GfxDevice::IsNormalRequiredForTexGenAny, &GfxDevice::IsNormalRequiredForTexGen, kShaderChannelNormal}};
    for (const TexGenFeed& feed : feeds)
    {
        // Without the source channel in the assignment's map there is nothing to point at, so the
        // units keep what the first loop gave them.
        if (!(device.*feed.any)() || (sources & (1u << feed.channel)) == 0)
            continue;
        for (int unit = 0; unit < units; ++unit)
        {
            const int location = kLocationTexCoord0 + unit;
            if (!(device.*feed.unit)(unit) || location >= gGraphicsCaps.maxVertexAttribs)
                continue;
            device.SetVertexAttribEnabled(location, true);
            gGL.glVertexAttribPointer(location, componentCounts[feed.channel], types[feed.channel], GL_FALSE,
                                      strides[feed.channel], addresses[feed.channel]);
        }
    }
}

// GLES2VBO ----------------------------------------------------------------------------------------

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {}

GLES2VBO::~GLES2VBO()
{
    ReleaseBuffers();
}

// All streams share one GL buffer, so a single dynamic stream that carries channels makes the
// whole buffer dynamic. Streams without channels do not count.
bool GLES2VBO::IsDynamic() const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        if (m_StreamModes[stream] == kStreamModeDynamic && m_Streams[stream].channelMask != 0)
            return true;
    }
    return false;
}

// Takes a CPU copy first and leaves the object as it was if that fails. The old size must be read
// before buffering, because it decides between reallocating and overwriting in place: going from
// 3000 to 4000 bytes reallocates, going from 4000 to 3000 does not.
void GLES2VBO::UploadVertices(const VertexBufferData& data)
{
    const size_t previousSize = GetVertexDataSize();
    if (!BufferAllVertexData(data))
        return;
    // The layout has to be in place before the buffers are updated, since IsDynamic reads the
    // channel masks of m_Streams.
    std::copy(data.streams, data.streams + kMaxVertexStreams, m_Streams);
    std::copy(data.channels, data.channels + kShaderChannelCount, m_Channels);
    UpdateVertexBuffers(GetVertexDataSize() > previousSize);
    // Cached vertex arrays hold offsets, strides and buffer names of the previous layout, so none
    // of them may survive an upload.
    ClearVertexArrayCaches(true);
}

// Brings the GL buffers in line with the CPU copy. Dynamic data gets three buffers, static data
// one, and each of them receives the full contents, so a dynamic upload of 3000 bytes counts as
// three uploads and 9000 bytes.
void GLES2VBO::UpdateVertexBuffers(bool reallocate)
{
    const bool dynamic = IsDynamic();
    const int wanted = dynamic ? 3 : 1;
    bool generate = false;
    // Newly generated names have no storage yet, so they force a reallocation: glBufferSubData can
    // only write into storage that exists.
    if (m_VertexBuffers[0] == 0)
    {
        generate = true;
        reallocate = true;
    }
    else if (dynamic && m_VertexBuffers[1] == 0)
    {
        generate = true;
        reallocate = true;
    }
    else if (!dynamic && m_VertexBuffers[1] != 0)
    {
        // The data has turned static: only buffer 0 stays in use, and the two spare copies are
        // freed.
        DeleteBuffer(m_VertexBuffers[1]);
        DeleteBuffer(m_VertexBuffers[2]);
    }
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const size_t size = GetVertexDataSize();
    // Dynamic data on client-memory devices goes into a buffer only above the limit: 1024 bytes
    // still stay in client memory, 1025 do not. Static data is buffered at any size.
    m_VerticesInBuffer = !(dynamic && gGraphicsCaps.useClientMemoryForDynamicGeometry) || size > kClientMemoryLimit;

    if (m_VerticesInBuffer)
    {
        if (generate)
        {
            for (int index = 0; index < wanted; ++index)
            {
                if (m_VertexBuffers[index] == 0)
                    gGL.glGenBuffers(1, &m_VertexBuffers[index]);
            }
        }
        for (int index = 0; index < wanted; ++index)
        {
            gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[index]);
            if (reallocate)
            {
                // The tracked size is replaced together with the storage. The in-place branch
                // keeps the allocation, so its registration stays valid.
                UnregisterBuffer(m_VertexBuffers[index]);
                gGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), GetVertexData(), m_VertexUsage);
                RegisterBuffer(m_VertexBuffers[index], size, this);
            }
            else
            {
                gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(size), GetVertexData());
            }
            GfxDeviceStats::Counters& counters = m_Device.GetFrameStats().counters;
            counters.vertexBufferUploads++;
            counters.vertexBufferUploadBytes += int(size);
        }
    }
    // With a buffer left bound, GL would read later client-memory pointers as offsets into it. The
    // rotation restarts at buffer 0, which has just been filled like the others.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentBuffer = 0;
}

// Only the pointer is kept, so the caller's array must outlive its use here: quad draws,
// client-memory draws and Recreate all read it again. A null pointer gives a count of zero, which
// makes Draw refuse every range.
void GLES2VBO::UploadIndices(const IndexBufferData& data)
{
    m_SourceIndices = data.indices;
    m_IndexCount = data.indices ? std::max(data.count, 0) : 0;
    UpdateIndexBuffer();
}

void GLES2VBO::UpdateIndexBuffer()
{
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Indices are 16 bits wide, hence two bytes each.
    const int bytes = m_SourceIndices ? m_IndexCount * 2 : 0;
    if (m_IndicesDynamic && gGraphicsCaps.useClientMemoryForDynamicGeometry)
    {
        m_IndicesInBuffer = size_t(bytes) > kClientMemoryLimit;
        if (!m_IndicesInBuffer)
        {
            // Draw takes a zero index buffer name as the sign to read from m_SourceIndices, so a
            // buffer left from a larger upload has to go.
            DeleteBuffer(m_IndexBuffer);
            return;
        }
    }
    else
    {
        m_IndicesInBuffer = true;
    }
    if (m_IndexBuffer == 0)
        gGL.glGenBuffers(1, &m_IndexBuffer);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    UnregisterBuffer(m_IndexBuffer);
    gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_SourceIndices, m_IndexUsage);
    RegisterBuffer(m_IndexBuffer, size_t(bytes), this);
    GfxDeviceStats::Counters& counters = m_Device.GetFrameStats().counters;
    counters.indexBufferUploads++;
    counters.indexBufferUploadBytes += bytes;
    m_IndexBufferSize = bytes;
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Gives the caller write access to one stream, either mapped GL memory or the CPU copy. Each lock
// must be unlocked before the next one, because UnlockVertexStream works on whichever buffer is
// current.
bool GLES2VBO::LockVertexStream(VertexStreamData& data, int stream)
{
    if (IsDynamic())
    {
        // Dynamic data moves on through the buffers 0, 1, 2, 0, so that the CPU writes into
        // another buffer than the one the last draws read. A cached vertex array would stay tied
        // to one of the three names, so caching is switched off for good on this path.
        m_CurrentBuffer = (m_CurrentBuffer + 1) % 3;
        m_AllowVertexArrays = false;
    }
    else
    {
        m_CurrentBuffer = 0;
    }
    // Without a GL buffer or without mapping support, the caller writes into the CPU copy, which
    // UnlockVertexStream uploads if a buffer is in use.
    if (!m_VerticesInBuffer || !gGraphicsCaps.hasMapBuffer)
        return BufferedVBO::LockVertexStream(data, stream);

    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    uint8_t* mapped = static_cast<uint8_t*>(gGL.ext.glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
    if (mapped == nullptr)
    {
        ErrorString("Failed to map the vertex buffer: the stream is not locked");
        gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        return false;
    }
    const StreamInfo& info = m_BufferedStreams[stream];
    // The mapping covers the whole buffer; the stream's offset leads to its own part. Stride and
    // channel mask come from the buffered layout, which is the one the GL data was written in.
    data.buffer = mapped + info.offset;
    data.channelMask = info.channelMask;
    data.stride = info.stride;
    data.vertexCount = GetVertexCount();
    // The GL buffer now holds the only copy.
    UnloadSourceVertices();
    m_StreamLocked[stream] = true;
    return true;
}

// Finishes what LockVertexStream began: a mapped buffer must be unmapped before GL may draw from
// it, and without mapping the whole CPU copy is sent. Client-memory data needs neither, as draws
// read it directly.
void GLES2VBO::UnlockVertexStream(int stream)
{
    m_StreamLocked[stream] = false;
    if (!m_VerticesInBuffer)
        return;
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    if (gGraphicsCaps.hasMapBuffer)
        gGL.ext.glUnmapBufferOES(GL_ARRAY_BUFFER);
    else
        gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(GetVertexDataSize()), GetVertexData());
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool GLES2VBO::IsVertexBufferLost() const
{
    return m_VerticesInBuffer && m_VertexBuffers[m_CurrentBuffer] == 0;
}

// Rebuilds everything after the GL context was lost, using the CPU vertex data and the caller's
// index array, which must still be there.
void GLES2VBO::Recreate()
{
    // The old names died with the context: forget them, never delete them in the new one.
    for (GLuint& name : m_VertexBuffers)
    {
        if (name != 0)
            UnregisterBuffer(name);
        name = 0;
    }
    if (GetVertexDataSize() > 0)
        UpdateVertexBuffers(true);
    if (m_IndexBuffer != 0)
        UnregisterBuffer(m_IndexBuffer);
    m_IndexBuffer = 0;
    if (m_IndexBufferSize > 0)
        UpdateIndexBuffer();
    // The vertex array names belonged to the old context as well, so the caches are emptied
    // without deleting anything in GL. Later draws fill them again.
    ClearVertexArrayCaches(false);
}

// Vertex arrays go first, since they refer to the buffers deleted after them.
void GLES2VBO::ReleaseBuffers()
{
    ClearVertexArrayCaches(true);
    for (GLuint& name : m_VertexBuffers)
        DeleteBuffer(name);
    DeleteBuffer(m_IndexBuffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Empties both caches, the one for draws with an index buffer and the one for client-memory
// indices. Pass false only when the context that owned the arrays is gone.
void GLES2VBO::ClearVertexArrayCaches(bool deleteArrays)
{
    for (VertexArrayCache& cache : m_VertexArrays)
    {
        if (deleteArrays && gGraphicsCaps.hasVertexArrayObject)
        {
            for (const auto& [mask, vertexArray] : cache)
            {
                // The element buffer binding is part of the vertex array's own state, so it is
                // cleared while the array is bound. Array 0 is bound again before the deletion.
                gGL.ext.glBindVertexArrayOES(vertexArray);
                gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
                gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
                gGL.ext.glBindVertexArrayOES(0);
                gGL.ext.glDeleteVertexArraysOES(1, &vertexArray);
            }
        }
        cache.clear();
    }
}

// Draws a range of the uploaded indices, with the start given in bytes and the length in indices.
// Quads are rewritten as triangles first, as GL ES has no quad primitive; the other topologies use
// the indices as they are.
void GLES2VBO::Draw(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, int topology,
                    int firstVertex, int vertexCount)
{
    if (topology < kPrimitiveTriangles || topology > kPrimitivePoints || indexCount <= 0)
        return;
    // The range must lie inside the index data the buffer was given.
    if ((firstIndexByte & 1) != 0 || firstIndexByte / 2 > uint32_t(m_IndexCount) ||
        uint32_t(indexCount) > uint32_t(m_IndexCount) - firstIndexByte / 2)
    {
        ErrorString("Draw range is outside the vertex buffer's indices");
        return;
    }
    const GLuint vertexBuffer = m_VerticesInBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;

    if (topology != kPrimitiveQuads)
    {
        // With an index buffer bound, GL takes this pointer as a byte offset; without one it must
        // be a real address.
        const uint8_t* address = reinterpret_cast<const uint8_t*>(uintptr_t(firstIndexByte));
        if (m_IndexBuffer == 0)
            address = reinterpret_cast<const uint8_t*>(m_SourceIndices) + firstIndexByte;
        VertexArrayCache* cache =
            m_AllowVertexArrays ? &m_VertexArrays[m_IndexBuffer != 0 ? 0 : 1] : nullptr;
        DrawInternal(vertexBuffer, m_IndexBuffer, channels, address, indexCount, topology, vertexCount, cache);
        return;
    }

    // Four indices become six of two bytes each, hence 12 bytes per quad. Eight indices give two
    // quads and 24 bytes; leftover indices that do not fill a quad are dropped.
    const int quadCount = indexCount / 4;
    // The conversion reads the caller's index array, not the GL buffer, which GL ES 2.0 cannot
    // read back.
    const uint16_t* quads = m_SourceIndices + firstIndexByte / 2;
    const size_t triangleBytes = size_t(quadCount) * 12;
    VertexArrayCache* clientCache = m_AllowVertexArrays ? &m_VertexArrays[1] : nullptr;
    if (gGraphicsCaps.useClientMemoryForDynamicGeometry)
    {
        uint16_t* triangles = static_cast<uint16_t*>(MallocWithLabel(triangleBytes, 16, kMemGfxDevice, 0,
                                                                     __FILE__, __LINE__));
        QuadsToTriangles(quads, quadCount, triangles, triangleBytes);
        DrawInternal(vertexBuffer, 0, channels, triangles, quadCount * 6, kPrimitiveTriangles, vertexCount,
                     clientCache);
        // GL reads client-memory indices during the draw call itself, so the block can be freed as
        // soon as DrawInternal returns.
        FreeWithLabel(triangles, kMemGfxDevice);
        return;
    }
    DynamicGLES2VBO& shared = *static_cast<DynamicGLES2VBO*>(m_Device.GetDynamicVBO());
    uint16_t* triangles =
        static_cast<uint16_t*>(shared.MapSharedDynamicBuffer(GL_ELEMENT_ARRAY_BUFFER, triangleBytes, false));
    if (triangles == nullptr)
        return;
    QuadsToTriangles(quads, quadCount, triangles, triangleBytes);
    // Zero bytes stands for the full mapped size. The triangles start at offset 0 of the returned
    // buffer, which is why the index pointer below is null.
    const GLuint indexBuffer = shared.UnmapSharedDynamicBuffer(0, false);
    VertexArrayCache* cache = m_AllowVertexArrays ? &m_VertexArrays[0] : nullptr;
    DrawInternal(vertexBuffer, indexBuffer, channels, nullptr, quadCount * 6, kPrimitiveTriangles, vertexCount, cache);
}

// Draws the stored vertices with indices owned by the caller, read straight from client memory.
// They must refer to vertices that exist and must already be in triangle, line or point form, as
// quads are turned away.
void GLES2VBO::DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, int indexCount, int topology,
                               int firstVertex, int vertexEnd, int vertexCount)
{
    if (topology < kPrimitiveTriangles || topology > kPrimitivePoints || topology == kPrimitiveQuads ||
        indices == nullptr || indexCount <= 0)
        return;
    const GLuint vertexBuffer = m_VerticesInBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    DrawInternal(vertexBuffer, 0, channels, indices, indexCount, topology, vertexCount,
                 m_AllowVertexArrays ? &m_VertexArrays[1] : nullptr);
}

// Every draw of stored geometry ends here. It reuses or records a vertex array when a cache is
// given and the vertices are in a GL buffer, and otherwise sets each attribute anew. A vertex
// array cannot stand in for client memory here, as the recorded addresses could change.
void GLES2VBO::DrawInternal(GLuint vertexBuffer, GLuint indexBuffer, const ChannelAssigns& channels,
                            const void* indices, int indexCount, int topology, int vertexCount,
                            VertexArrayCache* cache)
{
    uint32_t streamChannels = 0;
    for (const StreamInfo& stream : m_Streams)
        streamChannels |= stream.channelMask;
    const uint32_t missing = channels.GetSourceMap() & ~streamChannels;
    // Enabled attributes are state of the bound vertex array. The device's record describes array
    // 0, so it is put aside here and restored once array 0 is bound again.
    const uint32_t savedAttribs = m_Device.GetEnabledVertexAttribs();
    const bool colorFed = channels.GetSourceForTarget(kVertexInputColor) == kShaderChannelColor;

    bool vertexArrayBound = false;
    bool setUp = false;
    if (gGraphicsCaps.hasVertexArrayObject && cache && vertexBuffer != 0)
    {
        // The cache key is the source channel map alone. Texture coordinate generation or rewired
        // channels change the attribute pointers without changing that key, so such draws are set
        // up on array 0.
        if (m_Device.IsPositionRequiredForTexGenAny() || m_Device.IsNormalRequiredForTexGenAny() ||
            !channels.IsDirectlyWired())
        {
            gGL.ext.glBindVertexArrayOES(0);
        }
        else
        {
            const auto found = cache->find(channels.GetSourceMap());
            if (found != cache->end())
            {
                gGL.ext.glBindVertexArrayOES(found->second);
                m_Device.SetHasVertexColor(colorFed);
                // The vertex array remembers the index buffer of its last use, but quad draws
                // bring a different one from the pool, so the binding is renewed. The vertex
                // buffer needs no binding: the attribute pointers captured it.
                gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
                setUp = true;
            }
            else
            {
                gGL.ext.glBindVertexArrayOES(0);
                GLuint vertexArray = 0;
                gGL.ext.glGenVertexArraysOES(1, &vertexArray);
                (*cache)[channels.GetSourceMap()] = vertexArray;
                // A new vertex array starts with all attributes disabled. The record must say so,
                // or the setup below would work from the state of array 0 while filling this one.
                m_Device.SetEnabledVertexAttribsRecord(0);
                gGL.ext.glBindVertexArrayOES(vertexArray);
            }
            vertexArrayBound = true;
        }
    }

    if (!setUp)
    {
        m_Device.SetHasVertexColor(colorFed);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        // glVertexAttribPointer captures the buffer bound at that moment, so this must come before
        // SetupVertexInputs.
        gGL.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const uint8_t* addresses[kShaderChannelCount];
        int strides[kShaderChannelCount];
        int counts[kShaderChannelCount];
        GLenum types[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT};
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& info = m_Channels[channel];
            GetChannelDataAndStride(channel, addresses[channel], strides[channel]);
            // For buffered vertices the addresses become byte offsets into the buffer, with the
            // strides of the buffered layout. Channels without data get null and zero; the missing
            // mask keeps their default inputs from being fed.
            if (vertexBuffer != 0)
            {
                addresses[channel] = info.IsValid() ? reinterpret_cast<const uint8_t*>(GetChannelOffset(channel))
                                                    : nullptr;
                strides[channel] = info.IsValid() ? m_BufferedStreams[info.stream].stride : 0;
            }
            // A colour is four bytes whatever dimension the channel states.
            counts[channel] = info.format == kChannelFormatColor ? 4 : info.dimension;
            if (info.IsValid())
            {
                if (info.format < kChannelFormatCount)
                    types[channel] = kChannelFormatTypes[info.format];
                else
                    ErrorString("Vertex channel has invalid type for GLES");
            }
        }
        SetupVertexInputs(m_Device, channels, addresses, strides, counts, types, missing);
    }

    // A refusal by the device skips only the draw; the vertex array is still unbound below.
    if (m_Device.BeforeDrawCall(false))
    {
        const int64_t start = GetGfxDeviceTicks();
        gGL.glDrawElements(kTopologyPrimitives[topology], indexCount, GL_UNSIGNED_SHORT, indices);
        AddDrawStats(m_Device, GfxDevice::PrimitiveCountFromIndices(indexCount, topology), vertexCount,
                     GetGfxDeviceTicks() - start);
    }

    if (vertexArrayBound)
    {
        // Leaving the array bound would let the next index buffer binding elsewhere alter the
        // cached array.
        gGL.ext.glBindVertexArrayOES(0);
        m_Device.SetEnabledVertexAttribsRecord(savedAttribs);
    }
}

// DynamicBufferPool -------------------------------------------------------------------------------

DynamicBufferPool::DynamicBufferPool(GLenum target, size_t bufferSize, int bufferCount)
    : m_Target(target), m_Buffers(size_t(bufferCount), 0), m_InitialSize(RoundUp(bufferSize, 8))
{
    // The first upload in CreateBuffers copies m_InitialSize bytes from the staging block, so it
    // must be allocated and cleared beforehand.
    m_Staging = static_cast<uint8_t*>(AllocateBlock(m_InitialSize));
    std::memset(m_Staging, 0, m_InitialSize);
    m_StagingCapacity = m_InitialSize;
    CreateBuffers();
}

DynamicBufferPool::~DynamicBufferPool()
{
    for (size_t index = 0; index < m_Buffers.size(); ++index)
    {
        Unregister(int(index));
        gGL.glDeleteBuffers(1, &m_Buffers[index]);
    }
    FreeWithLabel(m_Staging, kMemGfxDevice);
}

// Gives every buffer storage of the initial size, whatever it had grown to before. The staging
// block is never smaller than that, as Map only replaces it with a larger one. No buffer counts as
// filled yet, hence the -1.
void DynamicBufferPool::CreateBuffers()
{
    m_Sizes.assign(m_Buffers.size(), m_InitialSize);
    gGL.glGenBuffers(GLsizei(m_Buffers.size()), m_Buffers.data());
    for (size_t index = 0; index < m_Buffers.size(); ++index)
    {
        gGL.glBindBuffer(m_Target, m_Buffers[index]);
        gGL.glBufferData(m_Target, GLsizeiptr(m_InitialSize), m_Staging, GL_STREAM_DRAW);
        Register(int(index));
    }
    gGL.glBindBuffer(m_Target, 0);
    m_Next = 0;
    m_LastFilled = -1;
}

void DynamicBufferPool::Register(int index)
{
    RegisterBuffer(m_Buffers[index], m_Sizes[index], this);
}

void DynamicBufferPool::Unregister(int index)
{
    UnregisterBuffer(m_Buffers[index]);
}

// Old names are taken out of the tracker before CreateBuffers overwrites them. They are not
// deleted, as they belonged to the lost context.
void DynamicBufferPool::Recreate()
{
    for (size_t index = 0; index < m_Buffers.size(); ++index)
        Unregister(int(index));
    CreateBuffers();
}

// Lends the staging block, not GL memory. There is one block per pool, so each Map needs its Unmap
// before the next. Growing discards the old contents and invalidates pointers handed out earlier.
void* DynamicBufferPool::Map(size_t bytes)
{
    m_MappedBytes = bytes;
    if (m_StagingCapacity < bytes)
    {
        FreeWithLabel(m_Staging, kMemGfxDevice);
        m_StagingCapacity = RoundUp(bytes, 8);
        m_Staging = static_cast<uint8_t*>(AllocateBlock(m_StagingCapacity));
    }
    return m_Staging;
}

// Copies the staging block into the next buffer of the ring, so that consecutive uploads do not
// overwrite a buffer that recent draws may still use. Passing the bytes really written saves
// upload: of 3072 mapped bytes, 2400 may be enough.
void DynamicBufferPool::Unmap(size_t bytes)
{
    if (bytes == 0)
        bytes = m_MappedBytes;
    // Never more than the staging block holds.
    bytes = std::min(bytes, m_StagingCapacity);
    const int index = m_Next;
    m_Next = (m_Next + 1) % int(m_Buffers.size());
    m_LastFilled = index;
    gGL.glBindBuffer(m_Target, m_Buffers[index]);
    // A buffer grows to the size it needs and keeps it: an 8096-byte buffer given 9000 bytes is
    // reallocated once and later takes 9000 in place.
    if (m_Sizes[index] < bytes)
    {
        Unregister(index);
        gGL.glBufferData(m_Target, GLsizeiptr(bytes), m_Staging, GL_STREAM_DRAW);
        m_Sizes[index] = bytes;
        Register(index);
    }
    else
    {
        gGL.glBufferSubData(m_Target, 0, GLsizeiptr(bytes), m_Staging);
    }
    gGL.glBindBuffer(m_Target, 0);
    m_MappedBytes = 0;
}

// DynamicGLES2VBO ---------------------------------------------------------------------------------

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
    // The two modes exclude each other: either the client blocks exist or the pools do. Later code
    // tells them apart by which pointers are set.
    if (gGraphicsCaps.useClientMemoryForDynamicGeometry)
    {
        m_ClientVertexCapacity = 8096;
        m_ClientVertices = static_cast<uint8_t*>(AllocateBlock(m_ClientVertexCapacity));
        m_ClientIndexCapacity = 4096;
        m_ClientIndices = static_cast<uint8_t*>(AllocateBlock(m_ClientIndexCapacity));
        return;
    }
    m_VertexPools[0] = new DynamicBufferPool(GL_ARRAY_BUFFER, 8096, 32);
    m_IndexPools[0] = new DynamicBufferPool(GL_ELEMENT_ARRAY_BUFFER, 4096, 16);
    m_VertexPools[1] = new DynamicBufferPool(GL_ARRAY_BUFFER, 32768, 32);
    m_IndexPools[1] = new DynamicBufferPool(GL_ELEMENT_ARRAY_BUFFER, 16384, 32);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_ClientVertices)
        FreeWithLabel(m_ClientVertices, kMemGfxDevice);
    if (m_ClientIndices)
        FreeWithLabel(m_ClientIndices, kMemGfxDevice);
    for (DynamicBufferPool* pool : {m_VertexPools[0], m_VertexPools[1], m_IndexPools[0], m_IndexPools[1]})
        delete pool;
    DeleteBuffer(m_QuadIndexBuffer);
}

// Picks the large pool when the request exceeds twice the small pool's next buffer, or when that
// buffer has grown too near the large one. With next buffers of 8096 and 32768 bytes, requests up
// to 16192 go to the small pool, since 16192 is below 16384.
DynamicBufferPool* DynamicGLES2VBO::ChoosePool(DynamicBufferPool* small, DynamicBufferPool* large,
                                               size_t bytes) const
{
    if (large == nullptr)
        return small;
    const size_t twiceSmall = 2 * small->GetNextBufferSize();
    return twiceSmall < bytes || twiceSmall >= large->GetNextBufferSize() / 2 ? large : small;
}

// Updates the caller's pointer and capacity through the references. The old contents are not
// carried over, so the block must be filled again after each call.
uint8_t* DynamicGLES2VBO::GrowClientBuffer(uint8_t*& buffer, size_t& capacity, size_t bytes)
{
    if (capacity < bytes)
    {
        FreeWithLabel(buffer, kMemGfxDevice);
        buffer = static_cast<uint8_t*>(AllocateBlock(bytes));
        capacity = bytes;
    }
    return buffer;
}

// Lends memory to other code for vertices or indices. The chosen pool is remembered as pending
// until UnmapSharedDynamicBuffer uploads the data and names the buffer, so the two calls must come
// in pairs.
void* DynamicGLES2VBO::MapSharedDynamicBuffer(GLenum target, size_t bytes, bool forceBuffer)
{
    const bool vertices = target == GL_ARRAY_BUFFER;
    if (gGraphicsCaps.useClientMemoryForDynamicGeometry && !forceBuffer)
    {
        return vertices ? GrowClientBuffer(m_ClientVertices, m_ClientVertexCapacity, bytes)
                        : GrowClientBuffer(m_ClientIndices, m_ClientIndexCapacity, bytes);
    }
    if (m_VertexPools[0] == nullptr)
        return nullptr; // client memory only: there are no pools to force the data into
    if (m_PendingPool == nullptr)
        m_PendingPool = vertices ? ChoosePool(m_VertexPools[0], m_VertexPools[1], bytes)
                                 : ChoosePool(m_IndexPools[0], m_IndexPools[1], bytes);
    return m_PendingPool->Map(bytes);
}

// Returns the buffer that now holds the data. Zero means that none does: the data is in client
// memory or nothing was mapped.
GLuint DynamicGLES2VBO::UnmapSharedDynamicBuffer(size_t bytes, bool forceBuffer)
{
    if ((gGraphicsCaps.useClientMemoryForDynamicGeometry && !forceBuffer) || m_PendingPool == nullptr)
        return 0;
    DynamicBufferPool* pool = m_PendingPool;
    pool->Unmap(bytes);
    m_PendingPool = nullptr;
    return pool->GetLastFilledBuffer();
}

// First step of a chunk: lends room for the stated maximum of vertices and indices. ReleaseChunk
// must follow before DrawChunk. The index pointer is written only for indexed modes with a maximum
// above zero, so other callers must not read it.
bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode,
                               void** outVertices, void** outIndices)
{
    m_ChunkRenderMode = renderMode;
    m_ChunkChannels = channelMask;
    m_ChunkStride = GetDefaultVertexStride(channelMask);
    m_ChunkMaxVertices = std::max(maxVertices, 0);
    m_ChunkMaxIndices = std::max(maxIndices, 0);

    // Sizes go up in steps of 1024 bytes: 100 vertices of 24 bytes need 2400 and get 3072. An
    // empty request still gets 1024.
    const size_t vertexBytes =
        RoundUp(m_ChunkMaxVertices == 0 ? 8 : size_t(m_ChunkStride) * size_t(m_ChunkMaxVertices), 1024);
    if (m_ClientVertices)
    {
        *outVertices = GrowClientBuffer(m_ClientVertices, m_ClientVertexCapacity, vertexBytes);
        m_CurrentVertexPool = nullptr;
    }
    else
    {
        m_CurrentVertexPool = ChoosePool(m_VertexPools[0], m_VertexPools[1], vertexBytes);
        *outVertices = m_CurrentVertexPool->Map(vertexBytes);
        if (*outVertices == nullptr)
            return false;
    }

    // Cleared before the early return, so that ReleaseChunk does not unmap an index pool left from
    // an earlier chunk.
    m_CurrentIndexPool = nullptr;
    if (m_ChunkMaxIndices == 0 || (renderMode != kDrawIndexedTriangles && renderMode != kDrawIndexedTriangleStrip))
        return true;
    const size_t indexBytes = RoundUp(size_t(m_ChunkMaxIndices) * 2, 1024);
    if (m_ClientIndices)
    {
        *outIndices = GrowClientBuffer(m_ClientIndices, m_ClientIndexCapacity, indexBytes);
        return true;
    }
    m_CurrentIndexPool = ChoosePool(m_IndexPools[0], m_IndexPools[1], indexBytes);
    *outIndices = m_CurrentIndexPool->Map(indexBytes);
    return *outIndices != nullptr;
}

// Uploads what was written and works out where each channel begins. The layout stays valid for
// DrawChunk until the next GetChunk.
void DynamicGLES2VBO::ReleaseChunk(int verticesWritten, int indicesWritten)
{
    // Counts above what was lent would upload and draw memory nobody wrote.
    if (verticesWritten < 0 || verticesWritten > m_ChunkMaxVertices || indicesWritten < 0 ||
        indicesWritten > m_ChunkMaxIndices)
    {
        ErrorString("Dynamic vertex chunk released with more vertices or indices than it lent");
        verticesWritten = indicesWritten = 0;
    }
    m_ChunkVertices = verticesWritten;
    m_ChunkIndices = indicesWritten;
    if (m_CurrentVertexPool)
        m_CurrentVertexPool->Unmap(size_t(m_ChunkStride) * size_t(verticesWritten));
    if (m_CurrentIndexPool)
        m_CurrentIndexPool->Unmap(size_t(indicesWritten) * 2);

    const bool indexed = m_ChunkRenderMode == kDrawIndexedTriangles || m_ChunkRenderMode == kDrawIndexedTriangleStrip;
    // An empty channel mask marks the chunk as having nothing to draw; DrawChunk tests it first.
    if (verticesWritten == 0 || (indexed && indicesWritten == 0))
    {
        m_ChunkChannels = 0;
        return;
    }
    // Channels are interleaved in ascending order, each starting where the previous one ends. With
    // pools the client pointer is null, so the same sums yield offsets from the start of the GL
    // buffer. The first channel then has address zero just like an absent one, and only the
    // channel mask tells them apart.
    uintptr_t address = reinterpret_cast<uintptr_t>(m_ClientVertices);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (m_ChunkChannels & (1u << channel))
        {
            m_ChannelAddresses[channel] = reinterpret_cast<const uint8_t*>(address);
            address += GetDefaultVertexChannelSize(channel);
        }
        else
        {
            m_ChannelAddresses[channel] = nullptr;
        }
    }
}

// Built on first use and shared by all quad chunks, since the index pattern is the same for every
// quad. The CPU copy is kept so that the buffer can be refilled after a context loss.
GLuint DynamicGLES2VBO::GetQuadIndexBuffer()
{
    if (m_QuadIndices.empty())
    {
        m_QuadIndices.resize(size_t(kQuadIndexQuads) * 6);
        FillQuadIndices(m_QuadIndices.data(), kQuadIndexQuads);
    }
    if (m_QuadIndexBuffer == 0)
    {
        const size_t bytes = m_QuadIndices.size() * sizeof(uint16_t);
        gGL.glGenBuffers(1, &m_QuadIndexBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), m_QuadIndices.data(), GL_STATIC_DRAW);
        RegisterBuffer(m_QuadIndexBuffer, bytes, this);
    }
    return m_QuadIndexBuffer;
}

// Draws the chunk last released. Vertices and indices come from the buffers their pools filled
// last, or from client memory when there are no pools; quads use the shared index buffer in both
// modes.
void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    if (m_ChunkChannels == 0)
        return;
    // The shared indices reach only kQuadIndexQuads quads of four vertices; a longer draw would
    // read past the end of that buffer.
    if (m_ChunkRenderMode == kDrawQuads && m_ChunkVertices > kQuadIndexQuads * 4)
    {
        ErrorString("Quad chunk has more vertices than the quad indices cover: it is not drawn");
        return;
    }
    const GLuint vertexBuffer = m_CurrentVertexPool ? m_CurrentVertexPool->GetLastFilledBuffer() : 0;
    GLuint indexBuffer = 0;
    const void* indices = nullptr;
    if (m_ChunkRenderMode == kDrawQuads)
        indexBuffer = GetQuadIndexBuffer();
    else if (m_CurrentIndexPool)
        indexBuffer = m_CurrentIndexPool->GetLastFilledBuffer();
    else
        indices = m_ClientIndices;

    // Both bindings come before the attribute setup. Binding zero makes GL take the channel
    // addresses as client pointers.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    m_Device.SetHasVertexColor((m_ChunkChannels & kShaderChannelsColor) != 0);

    // Component counts and types by channel for the fixed chunk layout. They must agree with
    // GetDefaultVertexChannelSize, from which the channel addresses were built.
    static const int kCounts[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
    static const GLenum kTypes[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                       GL_FLOAT, GL_FLOAT, GL_FLOAT};
    int strides[kShaderChannelCount];
    std::fill(strides, strides + kShaderChannelCount, m_ChunkStride);
    SetupVertexInputs(m_Device, channels, m_ChannelAddresses, strides, kCounts, kTypes,
                      channels.GetSourceMap() & ~m_ChunkChannels);

    if (!m_Device.BeforeDrawCall(false))
        return;
    const int64_t start = GetGfxDeviceTicks();
    int primitives = 0;
    switch (m_ChunkRenderMode)
    {
        case kDrawIndexedTriangles:
            gGL.glDrawElements(GL_TRIANGLES, m_ChunkIndices, GL_UNSIGNED_SHORT, indices);
            primitives = m_ChunkIndices / 3;
            break;
        case kDrawTriangleStrip:
            gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, m_ChunkVertices);
            // Each strip vertex after the second adds a triangle: five vertices make three.
            primitives = m_ChunkVertices - 2;
            break;
        case kDrawQuads:
            // Four vertices take six indices, so eight vertices give 8 / 2 * 3 = 12 indices and
            // four triangles.
            gGL.glDrawElements(GL_TRIANGLES, m_ChunkVertices / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
            primitives = m_ChunkVertices / 2;
            break;
        case kDrawIndexedTriangleStrip:
            gGL.glDrawElements(GL_TRIANGLE_STRIP, m_ChunkIndices, GL_UNSIGNED_SHORT, indices);
            primitives = m_ChunkIndices - 2;
            break;
        default:
            return;
    }
    AddDrawStats(m_Device, primitives, m_ChunkVertices, GetGfxDeviceTicks() - start);
}

// After a context loss the pools build new buffers at once, while the quad index buffer waits for
// the next quad chunk. A pending map is dropped, so its memory must be requested again.
void DynamicGLES2VBO::Recreate()
{
    if (m_QuadIndexBuffer != 0)
        UnregisterBuffer(m_QuadIndexBuffer);
    m_QuadIndexBuffer = 0;
    for (DynamicBufferPool* pool : {m_VertexPools[0], m_VertexPools[1], m_IndexPools[0], m_IndexPools[1]})
    {
        if (pool)
            pool->Recreate();
    }
    m_PendingPool = nullptr;
}
