/*
 * Draws OpenGL ES 1.x geometry through client vertex arrays, either from a mesh's buffered
 * vertices or from a chunk of client memory that a caller fills. Both paths go through
 * SetupVertexArrays, which turns channel bindings into GL pointers and relies on the device's
 * enabled-array record matching the real GL state. Mesh draws reach DrawInternal, where a cached
 * vertex array object can stand in for that setup. Chunk draws need GetChunk, ReleaseChunk and
 * DrawChunk in that order, since ReleaseChunk fixes the counts and channel addresses that
 * DrawChunk reads.
 */
#include "Runtime/GfxDevice/opengles11/VBOGLES.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Indexed by topology, so the order must follow the kPrimitive values. The third entry, for quads,
// is GL_TRIANGLES because ES has no quad primitive; Draw rewrites quads as triangles first.
const GLenum kTopologies[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};

// A strip of fewer than its first primitive's indices counts none.
int PrimitiveCount(int topology, int indexCount)
{
    return std::max(GfxDevice::PrimitiveCountFromIndices(indexCount, topology), 0);
}

GLenum ChannelType(int format)
{
    switch (format)
    {
    case kChannelFormatFloat: return GL_FLOAT;
    case kChannelFormatFloat16: return GL_HALF_FLOAT_OES;
    case kChannelFormatColor: return GL_UNSIGNED_BYTE;
    case kChannelFormatByte: return GL_BYTE;
    default: return GL_FLOAT;
    }
}

// Memory of the dynamic buffer: aligned, grown keeping its contents.
void* GrowMemory(void* memory, size_t oldSize, size_t newSize, size_t alignment)
{
    // The old block is freed only once the new one holds its contents, so a failed allocation
    // returns null and leaves the caller's memory valid.
    void* grown = MallocWithLabel(newSize, alignment, kMemGfxDevice, kAllocateOptionNone, "", __LINE__);
    if (grown == nullptr)
        return nullptr;
    if (memory != nullptr)
    {
        std::memcpy(grown, memory, std::min(oldSize, newSize));
        FreeWithLabel(memory, kMemGfxDevice);
    }
    return grown;
}

// The input fed by each of the first five channels, for dropping missing ones.
const int kMissingPairs[5][2] = {{kShaderChannelVertex, kVertexInputPosition},
                                 {kShaderChannelColor, kVertexInputColor},
                                 {kShaderChannelNormal, kVertexInputNormal},
                                 {kShaderChannelTexCoord0, kVertexInputTexCoord0},
                                 {kShaderChannelTexCoord1, kVertexInputTexCoord0 + 1}};
}

void SetupVertexArrays(GfxDeviceGLES& device, const ChannelAssigns& channels,
                       const uint8_t* const addresses[kShaderChannelCount], const int strides[kShaderChannelCount],
                       const int componentCounts[kShaderChannelCount], const GLenum types[kShaderChannelCount],
                       uint32_t missingChannels)
{
    uint32_t wanted = channels.GetTargetMap();
    for (const auto& pair : kMissingPairs)
    {
        // An input whose default channel has no data is switched off, since an enabled array would
        // make GL fetch from an address that holds no such data.
        if (missingChannels & (1u << pair[0]))
            wanted &= ~(1u << pair[1]);
    }
    const uint32_t record = device.GetEnabledArrays();
    // With a record of 0b0011 and wanted at 0b0110, newlyWanted is 0b0100 and unwanted is 0b0001;
    // the shared input stays enabled and just gets a new pointer.
    const uint32_t newlyWanted = wanted & ~record, unwanted = record & ~wanted;
    auto source = [&](int input) { return channels.GetSourceForTarget(input); };

    struct ClientArray
    {
        int input;
        GLenum state;
    };
    for (const ClientArray& array : {ClientArray{kVertexInputPosition, GL_VERTEX_ARRAY},
                                     ClientArray{kVertexInputColor, GL_COLOR_ARRAY},
                                     ClientArray{kVertexInputNormal, GL_NORMAL_ARRAY}})
    {
        const uint32_t bit = 1u << array.input;
        const int channel = source(array.input);
        if ((wanted & bit) && channel >= 0 && channel < kShaderChannelCount)
        {
            if (newlyWanted & bit)
                gGLES.glEnableClientState(array.state);
            if (array.input == kVertexInputPosition)
                gGLES.glVertexPointer(componentCounts[channel], types[channel], strides[channel], addresses[channel]);
            else if (array.input == kVertexInputColor)
                gGLES.glColorPointer(componentCounts[channel], types[channel], strides[channel], addresses[channel]);
            else
                gGLES.glNormalPointer(types[channel], strides[channel], addresses[channel]);
        }
        else if (unwanted & bit)
            gGLES.glDisableClientState(array.state);
    }
    const int units = device.GetTextureUnitCount();
    const int coordinateUnits = units > 2 ? std::min(units, 8) : std::min(units, 2);
    for (int unit = 0; unit < coordinateUnits; ++unit)
    {
        const int input = kVertexInputTexCoord0 + unit;
        const uint32_t bit = 1u << input;
        const int channel = source(input);
        if ((wanted & bit) && channel >= 0 && channel < kShaderChannelCount)
        {
            // The coordinate array's enable and pointer belong to the client active unit, so the
            // unit is selected before either call.
            gGLES.glClientActiveTexture(GL_TEXTURE0 + unit);
            if (newlyWanted & bit)
                gGLES.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLES.glTexCoordPointer(componentCounts[channel], types[channel], strides[channel], addresses[channel]);
        }
        else if (unwanted & bit)
        {
            gGLES.glClientActiveTexture(GL_TEXTURE0 + unit);
            gGLES.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    uint32_t enabled = wanted;
    // Generated coordinates: positions or normals fed as the unit's coordinates.
    const uint32_t sourceMask = channels.GetSourceMap();
    for (int unit = 0; unit < units; ++unit)
    {
        int channel = -1;
        // Runs after the ordinary coordinates because it replaces them. Positions are tested
        // first, so a unit that requires both gets positions. The enable below ignores the record,
        // as the loop above may just have turned this array off.
        if (device.IsPositionRequiredForTexGenAny() && (sourceMask & kShaderChannelsVertex) &&
            device.IsPositionRequiredForTexGen(unit))
            channel = kShaderChannelVertex;
        else if (device.IsNormalRequiredForTexGenAny() && (sourceMask & kShaderChannelsNormal) &&
                 device.IsNormalRequiredForTexGen(unit))
            channel = kShaderChannelNormal;
        if (channel < 0)
            continue;
        gGLES.glClientActiveTexture(GL_TEXTURE0 + unit);
        gGLES.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gGLES.glTexCoordPointer(3, types[channel], strides[channel], addresses[channel]);
        // The bit is recorded although the bindings did not ask for this input; otherwise a later
        // call would not know the array is on.
        enabled |= 1u << (kVertexInputTexCoord0 + unit);
    }
    device.SetEnabledArrays(enabled);
}

// GLESVBO --------------------------------------------------------------------------------------------

GLESVBO::GLESVBO(GfxDeviceGLES& device) : m_Device(device)
{
}

GLESVBO::~GLESVBO()
{
    ReleaseBuffers();
}

bool GLESVBO::HasDynamicStream() const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        if (m_StreamModes[stream] == kStreamModeDynamic)
            return true;
    }
    return false;
}

void GLESVBO::DropVertexArrays()
{
    // Names enter the map only where the extension exists, so returning here leaves nothing behind
    // and avoids calling functions the driver lacks.
    if (!gGraphicsCaps.gles1HasVertexArrayObject)
        return;
    gGLES.glBindVertexArrayOES(0);
    for (const auto& [mask, name] : m_VertexArrays)
        gGLES.glDeleteVertexArraysOES(1, &name);
    m_VertexArrays.clear();
}

void GLESVBO::UploadBuffer(bool countUpload)
{
    // Replaces the whole buffer, whichever stream changed. The binding returns to 0 because GL
    // reads pointers as buffer offsets while a buffer is bound.
    gGLES.glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    gGLES.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_VertexDataSize), m_VertexData, GL_STATIC_DRAW);
    gGLES.glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (countUpload)
    {
        GfxDeviceStats::Counters& counters = m_Device.GetFrameStats().counters;
        counters.vertexBufferUploads++;
        counters.vertexBufferUploadBytes += int(m_VertexDataSize);
    }
}

void GLESVBO::UploadVertices(const VertexBufferData& data)
{
    // On failure the GL buffer, the channel layout and the cached vertex array objects keep their
    // previous state.
    if (!BufferAllVertexData(data))
        return;
    std::copy(data.streams, data.streams + kMaxVertexStreams, m_Streams);
    std::copy(data.channels, data.channels + kShaderChannelCount, m_Channels);
    // Whether m_Buffer is 0 later tells DrawInternal to use CPU addresses or buffer offsets. A
    // mesh that turns dynamic therefore gives up its buffer here, unless on Adreno, and one that
    // turns static gains one.
    const bool wanted = !HasDynamicStream() || gGraphicsCaps.gles1IsAdreno;
    if (m_Buffer != 0 && !wanted)
    {
        gGLES.glDeleteBuffers(1, &m_Buffer);
        m_Buffer = 0;
    }
    if (m_Buffer == 0 && wanted)
        gGLES.glGenBuffers(1, &m_Buffer);
    if (m_Buffer != 0)
        UploadBuffer(true);
    // Cached objects hold the old offsets, strides and buffer name, so they are dropped after each
    // new layout; DrawInternal builds them again on demand.
    DropVertexArrays();
}

void GLESVBO::UploadIndices(const IndexBufferData& data)
{
    m_SourceIndices = data.indices;
    // Null indices force the count to 0, whatever data.count says. Draw reads through the kept
    // pointer, so the array must stay alive until it is replaced.
    m_IndexCount = data.indices != nullptr ? std::max(data.count, 0) : 0;
    m_TopologyMask = data.topologyMask;
}

void GLESVBO::Recreate()
{
    if (!HasDynamicStream() || gGraphicsCaps.gles1IsAdreno)
    {
        // The old name is overwritten without a delete: it belonged to the lost context, and the
        // new one may give the same number to another buffer.
        gGLES.glGenBuffers(1, &m_Buffer);
        UploadBuffer(true);
    }
    // The objects died with the old context.
    m_VertexArrays.clear();
}

void GLESVBO::UnlockVertexStream(int stream)
{
    BufferedVBO::UnlockVertexStream(stream);
    // The name and layout do not change, so cached vertex array objects remain valid. This upload
    // is left out of the frame statistics.
    if (m_Buffer != 0)
        UploadBuffer(false);
}

void GLESVBO::ReleaseBuffers()
{
    if (m_Buffer != 0)
        gGLES.glDeleteBuffers(1, &m_Buffer);
    // The zero lets the destructor run this again without a second delete, and makes
    // IsVertexBufferLost true for a mesh without dynamic streams.
    m_Buffer = 0;
    DropVertexArrays();
}

void GLESVBO::Draw(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, int topology,
                   int firstVertex, int vertexCount)
{
    if (m_SourceIndices == nullptr || indexCount <= 0 || topology < kPrimitiveTriangles ||
        topology > kPrimitivePoints)
        return;
    // The range must lie inside the indices the buffer was given.
    if ((firstIndexByte & 1) != 0 || firstIndexByte / 2 > uint32_t(m_IndexCount) ||
        uint32_t(indexCount) > uint32_t(m_IndexCount) - firstIndexByte / 2)
    {
        ErrorString("Draw range is outside the vertex buffer's indices");
        return;
    }
    // The offset is in bytes, two to an index: with 12 indices and an offset of 12, drawing starts
    // at index 6 and at most 6 indices pass the check. Its subtraction cannot wrap, because a
    // start beyond the count is rejected first.
    const uint16_t* indices = m_SourceIndices + firstIndexByte / 2;
    if (topology != kPrimitiveQuads)
    {
        DrawInternal(channels, indices, indexCount, topology, vertexCount);
        return;
    }
    // Four indices become six, so 10 indices give 2 quads and 12 triangle indices, and the last
    // two are dropped. GL reads client indices during the draw call, so the vector may die right
    // after it.
    const int quadCount = indexCount / 4;
    std::vector<uint16_t> triangles(size_t(quadCount) * 6);
    QuadsToTriangles(indices, quadCount, triangles.data(), triangles.size() * sizeof(uint16_t));
    DrawInternal(channels, triangles.data(), quadCount * 6, kPrimitiveTriangles, vertexCount);
}

void GLESVBO::DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, int indexCount, int topology,
                              int firstVertex, int vertexEnd, int vertexCount)
{
    if (indices == nullptr || indexCount <= 0 || topology < kPrimitiveTriangles || topology > kPrimitivePoints)
        return;
    DrawInternal(channels, indices, indexCount, topology, vertexCount);
}

// Feeds the arrays in one of three ways: bind a cached vertex array object, record a new one, or
// set the pointers on default object 0.
void GLESVBO::DrawInternal(const ChannelAssigns& channels, const uint16_t* indices, int indexCount, int topology,
                           int vertexCount)
{
    uint32_t streamChannels = 0;
    for (const StreamInfo& stream : m_BufferedStreams)
        streamChannels |= stream.channelMask;
    const uint32_t missing = channels.GetSourceMap() & ~streamChannels;

    const bool haveObjects = gGraphicsCaps.gles1HasVertexArrayObject && m_Buffer != 0;
    // Objects are cached by source map alone, so they serve only draws whose setup that mask
    // settles; generated coordinates would also depend on texture unit state.
    const bool useObject = haveObjects && !m_Device.IsPositionRequiredForTexGenAny() &&
                           !m_Device.IsNormalRequiredForTexGenAny() && channels.IsDirectlyWired();
    const uint32_t savedRecord = m_Device.GetEnabledArrays();
    bool setUp = true;
    if (useObject)
    {
        auto found = m_VertexArrays.find(channels.GetSourceMap());
        if (found != m_VertexArrays.end())
        {
            gGLES.glBindVertexArrayOES(found->second);
            setUp = false;
        }
        else
        {
            gGLES.glBindVertexArrayOES(0);
            GLuint name = 0;
            gGLES.glGenVertexArraysOES(1, &name);
            m_VertexArrays[channels.GetSourceMap()] = name;
            // A new object starts with its arrays off, while the record describes object 0. The
            // record is therefore 0 while the new object is filled, and the saved value returns
            // once object 0 is bound again.
            m_Device.SetEnabledArrays(0);
            gGLES.glBindVertexArrayOES(name);
        }
    }
    else if (haveObjects)
        gGLES.glBindVertexArrayOES(0);

    if (setUp)
    {
        // Pointer calls capture the buffer bound at that moment, so this precedes the setup. With
        // a buffer the addresses are offsets into it; with 0 they are CPU addresses.
        gGLES.glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        const uint8_t* addresses[kShaderChannelCount] = {};
        int strides[kShaderChannelCount] = {}, components[kShaderChannelCount] = {};
        GLenum types[kShaderChannelCount] = {};
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& info = m_Channels[channel];
            const uint8_t* data = nullptr;
            int stride = 0;
            GetChannelDataAndStride(channel, data, stride);
            addresses[channel] =
                m_Buffer != 0 ? reinterpret_cast<const uint8_t*>(uintptr_t(GetChannelOffset(channel))) : data;
            strides[channel] = stride;
            components[channel] = info.format == kChannelFormatColor ? 4 : info.dimension;
            if (info.dimension != 0 && info.format >= kChannelFormatCount)
                ErrorString("Vertex channel has invalid type for GLES");
            types[channel] = ChannelType(info.format);
        }
        SetupVertexArrays(m_Device, channels, addresses, strides, components, types, missing);
    }

    m_Device.BeforeDrawCall(false);
    const int64_t start = GetGfxDeviceTicks();
    gGLES.glDrawElements(kTopologies[topology], indexCount, GL_UNSIGNED_SHORT, indices);
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.AddDrawCall(PrimitiveCount(topology, indexCount), vertexCount);
    stats.counters.drawTicks += GetGfxDeviceTicks() - start;

    if (useObject)
    {
        // Left bound, the object would absorb the array changes of later draws, such as DrawChunk,
        // which does not bind one itself.
        gGLES.glBindVertexArrayOES(0);
        m_Device.SetEnabledArrays(savedRecord);
    }
}

// DynamicGLESVBO ---------------------------------------------------------------------------------------

DynamicGLESVBO::DynamicGLESVBO(GfxDeviceGLES& device) : m_Device(device)
{
    m_Vertices = static_cast<uint8_t*>(GrowMemory(nullptr, 0, m_VertexCapacity, 32));
    m_Indices = static_cast<uint16_t*>(GrowMemory(nullptr, 0, m_IndexCapacity, 4));
    // Zero capacity makes the next GetChunk that needs memory allocate again instead of lending a
    // null block.
    if (m_Vertices == nullptr)
        m_VertexCapacity = 0;
    if (m_Indices == nullptr)
        m_IndexCapacity = 0;
}

DynamicGLESVBO::~DynamicGLESVBO()
{
    FreeWithLabel(m_Vertices, kMemGfxDevice);
    FreeWithLabel(m_Indices, kMemGfxDevice);
    delete[] m_QuadIndices;
}

size_t DynamicGLESVBO::ChunkVertexBytes(int stride, int maxVertices)
{
    // Adding 4 reaches a multiple of 8 only if the stride is a multiple of 4: 12 bytes x 3
    // vertices is 36, which becomes 40.
    size_t bytes = size_t(std::max(stride, 0)) * size_t(maxVertices > 0 ? maxVertices : 8);
    if (bytes % 8 != 0)
        bytes += 4;
    return bytes;
}

bool DynamicGLESVBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode,
                              void** outVertices, void** outIndices)
{
    m_Lent = true;
    m_RenderMode = renderMode;
    m_ChunkChannels = channelMask;
    m_ChunkStride = GetDefaultVertexStride(channelMask);
    m_ChunkMaxVertices = std::max(maxVertices, 0);
    m_ChunkMaxIndices = std::max(maxIndices, 0);
    const size_t bytes = ChunkVertexBytes(m_ChunkStride, maxVertices);
    if (m_VertexCapacity < bytes)
    {
        void* grown = GrowMemory(m_Vertices, m_VertexCapacity, bytes, 32);
        if (grown == nullptr)
            return false;
        m_Vertices = static_cast<uint8_t*>(grown);
        m_VertexCapacity = bytes;
    }
    *outVertices = m_Vertices;
    // The caller's index pointer is written only for indexed modes with maxIndices above 0;
    // otherwise it keeps its old value.
    if (maxIndices > 0 && (renderMode == kDrawIndexedTriangles || renderMode == kDrawIndexedTriangleStrip))
    {
        const size_t indexBytes = size_t(maxIndices) * 2;
        if (m_IndexCapacity < indexBytes)
        {
            void* grown = GrowMemory(m_Indices, m_IndexCapacity, indexBytes, 4);
            if (grown == nullptr)
                return false;
            m_Indices = static_cast<uint16_t*>(grown);
            m_IndexCapacity = indexBytes;
        }
        if (outIndices != nullptr)
            *outIndices = m_Indices;
    }
    return true;
}

void DynamicGLESVBO::ReleaseChunk(int verticesWritten, int indicesWritten)
{
    m_Lent = false;
    // Counts above what was lent would draw memory nobody wrote.
    if (verticesWritten < 0 || verticesWritten > m_ChunkMaxVertices || indicesWritten < 0 ||
        indicesWritten > m_ChunkMaxIndices)
    {
        ErrorString("Dynamic vertex chunk released with more vertices or indices than it lent");
        verticesWritten = indicesWritten = 0;
    }
    m_ChunkVertices = verticesWritten;
    m_ChunkIndices = indicesWritten;
    const bool indexed = m_RenderMode == kDrawIndexedTriangles || m_RenderMode == kDrawIndexedTriangleStrip;
    if (verticesWritten == 0 || (indexed && indicesWritten == 0))
    {
        // An empty mask is what DrawChunk tests to skip a chunk with nothing to draw.
        m_ChunkChannels = 0;
        return;
    }
    // Channels are interleaved in channel order, each starting where the previous present one
    // ends. If positions take 12 bytes and colours 4, a coordinate set after them starts at byte
    // 16.
    const uint8_t* address = m_Vertices;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (m_ChunkChannels & (1u << channel))
        {
            m_ChannelAddresses[channel] = address;
            address += GetDefaultVertexChannelSize(channel);
        }
        else
            m_ChannelAddresses[channel] = nullptr;
    }
}

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels)
{
    if (m_ChunkChannels == 0)
        return;
    // The shared quad indices are 16-bit and cover 16380 quads, vertices 0 to 65519; a larger
    // chunk would read past the table.
    if (m_RenderMode == kDrawQuads && m_ChunkVertices > kQuadIndexQuads * 4)
    {
        ErrorString("Quad chunk has more vertices than the quad indices cover: it is not drawn");
        return;
    }
    // A mesh draw may leave its buffer bound, and GL would then take the chunk's client addresses
    // as offsets into it.
    gGLES.glBindBuffer(GL_ARRAY_BUFFER, 0);
    const int strides[kShaderChannelCount] = {m_ChunkStride, m_ChunkStride, m_ChunkStride,
                                              m_ChunkStride, m_ChunkStride, m_ChunkStride};
    // Listed in channel order; sizes and types must agree with the default channel sizes
    // ReleaseChunk used to space the addresses.
    const int components[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
    const GLenum types[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT};
    SetupVertexArrays(m_Device, channels, m_ChannelAddresses, strides, components, types,
                      channels.GetSourceMap() & ~m_ChunkChannels);
    m_Device.BeforeDrawCall(false);
    const int64_t start = GetGfxDeviceTicks();
    int primitives = 0;
    switch (m_RenderMode)
    {
    case kDrawIndexedTriangles:
        gGLES.glDrawElements(GL_TRIANGLES, m_ChunkIndices, GL_UNSIGNED_SHORT, m_Indices);
        primitives = m_ChunkIndices / 3;
        break;
    case kDrawTriangleStrip:
        gGLES.glDrawArrays(GL_TRIANGLE_STRIP, 0, m_ChunkVertices);
        primitives = std::max(m_ChunkVertices - 2, 0);
        break;
    case kDrawQuads:
        if (m_QuadIndices == nullptr)
        {
            m_QuadIndices = new uint16_t[size_t(kQuadIndexQuads) * 6];
            FillQuadIndices(m_QuadIndices, kQuadIndexQuads);
        }
        // Dividing first drops an incomplete quad: 10 vertices give 2 quads, hence 12 indices and
        // 4 triangles.
        gGLES.glDrawElements(GL_TRIANGLES, m_ChunkVertices / 4 * 6, GL_UNSIGNED_SHORT, m_QuadIndices);
        primitives = m_ChunkVertices / 4 * 2;
        break;
    case kDrawIndexedTriangleStrip:
        gGLES.glDrawElements(GL_TRIANGLE_STRIP, m_ChunkIndices, GL_UNSIGNED_SHORT, m_Indices);
        primitives = std::max(m_ChunkIndices - 2, 0);
        break;
    default:
        break;
    }
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.AddDrawCall(primitives, m_ChunkVertices);
    stats.counters.drawTicks += GetGfxDeviceTicks() - start;
}
