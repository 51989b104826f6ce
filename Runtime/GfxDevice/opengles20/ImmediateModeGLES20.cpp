// Immediate mode of the OpenGL ES 2.0 device: vertices given one at a time, streamed to GL in
// batches of at most kImmediateFlushVertexCount.
#include <algorithm>
#include <cstddef>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// ImmediateEnd feeds these attribute slots. Texture coordinate set n goes to slot 3 + n, so set 2
// uses slot 5. A vertex program drawn from here needs its inputs bound to the same slots.
enum ImmediateAttribute
{
    kAttribPosition = 0,
    kAttribColor = 1,
    kAttribNormal = 2,
    kAttribTexCoord0 = 3,
};

// Quad mode uploads the indices of this many quads, more than one batch can hold.
constexpr int kUploadedQuads = 1024;
// The index buffer is filled once and does not grow, so a full quad batch has to fit in it. At
// four vertices each, 1024 quads use 4096 vertices, well within the range of 16-bit indices.
static_assert(GfxDeviceGLES20::kImmediateFlushVertexCount / 4 <= kUploadedQuads);

// Clamps first, because converting a float that does not fit into uint8_t is undefined. The
// product is cut, not rounded: 0.5 gives 127.5 and so 127.
uint8_t PackColorComponent(float c)
{
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return 255;
    return static_cast<uint8_t>(c * 255.0f);
}
}

// Deletes the index buffer through GL, so the context that made it must still be current. With the
// name back at 0, the next quad batch in ImmediateEnd uploads the indices again.
void GfxDeviceGLES20::ResetImmediateMode()
{
    if (m_Imm.quadIndexBuffer != 0)
    {
        UnregisterExternalAllocation(ExternalBufferKey(m_Imm.quadIndexBuffer));
        gGL.glDeleteBuffers(1, &m_Imm.quadIndexBuffer);
        m_Imm.quadIndexBuffer = 0;
    }
    m_Imm.vertices.clear();
    m_Imm.current = ImmediateVertexGLES20();
}

// Drops the names without a GL call, for a context that is already gone along with its buffers;
// deleting by name then could hit buffers of a new context. ImmediateEnd makes each buffer again
// when it next needs it.
void GfxDeviceGLES20::ForgetImmediateBuffers()
{
    if (m_Imm.quadIndexBuffer != 0)
        UnregisterExternalAllocation(ExternalBufferKey(m_Imm.quadIndexBuffer));
    m_Imm.quadIndexBuffer = 0;
    m_Imm.vertexBuffer = 0;
}

// Vertices of a batch that was not ended are dropped, but the current colour, normal and texture
// coordinates carry on. ImmediateVertex relies on this when it restarts a batch midway.
void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type)
{
    m_Imm.mode = type;
    m_Imm.vertices.clear();
}

// Stores a copy of the current attributes with the position, so colour, normal and texture
// coordinates have to be set before the vertex they belong to.
void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    std::vector<ImmediateVertexGLES20>& vertices = m_Imm.vertices;
    const size_t count = vertices.size();
    if (count >= size_t(kImmediateFlushVertexCount))
    {
        // Splitting inside a primitive would lose it, so a batch at the limit grows until the
        // count divides evenly. With a limit of 256, say, triangles would go out at 258 vertices
        // and the other modes at 256.
        const bool wholePrimitives = m_Imm.mode == kPrimitiveTriangles ? count % 3 == 0 : count % 4 == 0;
        if (wholePrimitives)
        {
            // A strip goes on from its last two vertices, so the triangles joining the two
            // batches are drawn too; the flush happens at an even count, which keeps the winding.
            ImmediateVertexGLES20 carried[2];
            const bool strip = m_Imm.mode == kPrimitiveTriangleStrip;
            // Copied before ImmediateEnd, which empties the vector.
            if (strip)
                std::copy(vertices.end() - 2, vertices.end(), carried);
            const GfxPrimitiveType mode = m_Imm.mode;
            ImmediateEnd();
            ImmediateBegin(mode);
            if (strip)
                vertices.insert(vertices.end(), carried, carried + 2);
        }
    }
    m_Imm.current.vertex[0] = x;
    m_Imm.current.vertex[1] = y;
    m_Imm.current.vertex[2] = z;
    vertices.push_back(m_Imm.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Imm.current.normal[0] = x;
    m_Imm.current.normal[1] = y;
    m_Imm.current.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    // Red lands in the lowest byte, so on a little-endian CPU the bytes lie in memory as r, g, b,
    // a, the order in which ImmediateEnd has GL read them. Opaque red becomes 0xFF0000FF.
    m_Imm.current.color = uint32_t(PackColorComponent(r)) | uint32_t(PackColorComponent(g)) << 8 |
                          uint32_t(PackColorComponent(b)) << 16 | uint32_t(PackColorComponent(a)) << 24;
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    const int count = std::min(gGraphicsCaps.maxTexCoords, kMaxTextureUnits);
    for (int unit = 0; unit < count; ++unit)
    {
        float* texCoord = m_Imm.current.texCoords[unit];
        texCoord[0] = x;
        texCoord[1] = y;
        texCoord[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= kMaxTextureUnits)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* texCoord = m_Imm.current.texCoords[unit];
    texCoord[0] = x;
    texCoord[1] = y;
    texCoord[2] = z;
}

void GfxDeviceGLES20::DisableVertexAttribArrays()
{
    // Stops as soon as the mask is empty, so slots not recorded as enabled cost no GL call. A mask
    // of binary 1001 takes four steps and two calls.
    for (int index = 0; m_State.enabledVertexAttribs != 0; ++index)
    {
        if (m_State.enabledVertexAttribs & (1u << index))
        {
            gGL.glDisableVertexAttribArray(index);
            m_State.enabledVertexAttribs &= ~(1u << index);
        }
    }
}

void GfxDeviceGLES20::EnableVertexAttribArray(int index)
{
    gGL.glEnableVertexAttribArray(index);
    m_State.enabledVertexAttribs |= 1u << index;
}

// Draws the collected vertices as one batch and empties the list. On return no buffer is bound and
// the attribute arrays are disabled again.
void GfxDeviceGLES20::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES20>& vertices = m_Imm.vertices;
    if (vertices.empty())
        return;
    const GraphicsCaps& caps = gGraphicsCaps;
    const int vertexCount = static_cast<int>(vertices.size());
    const bool quads = m_Imm.mode == kPrimitiveQuads;

    // An array left enabled by an earlier draw would still point at its own data, which may be
    // shorter than this batch.
    DisableVertexAttribArrays();
    if (quads && m_Imm.quadIndexBuffer == 0)
    {
        const GLsizeiptr indexBytes = kUploadedQuads * 6 * sizeof(uint16_t);
        gGL.glGenBuffers(1, &m_Imm.quadIndexBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Imm.quadIndexBuffer);
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_Imm.quadIndices, GL_STATIC_DRAW);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        RegisterExternalAllocation(ExternalBufferKey(m_Imm.quadIndexBuffer), indexBytes, nullptr, "", __LINE__);
    }

    // Tile-based GPUs take dynamic geometry straight from client memory.
    const char* base = nullptr;
    if (caps.useClientMemoryForDynamicGeometry)
    {
        // With buffer 0 bound, GL takes the attribute pointers as addresses in client memory, so
        // the vector must not change before the draw call. In the other branch base stays null and
        // the same sums give offsets into the bound buffer.
        gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        base = reinterpret_cast<const char*>(vertices.data());
    }
    else
    {
        if (m_Imm.vertexBuffer == 0)
            gGL.glGenBuffers(1, &m_Imm.vertexBuffer);
        gGL.glBindBuffer(GL_ARRAY_BUFFER, m_Imm.vertexBuffer);
        // Each batch gives the buffer new storage, so the driver need not wait for draws still
        // reading the old contents.
        gGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * GLsizeiptr(sizeof(ImmediateVertexGLES20)),
                         vertices.data(), GL_STREAM_DRAW);
    }
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_Imm.quadIndexBuffer : 0);

    const GLsizei stride = sizeof(ImmediateVertexGLES20);
    gGL.glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(ImmediateVertexGLES20, vertex));
    EnableVertexAttribArray(kAttribPosition);
    gGL.glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(ImmediateVertexGLES20, normal));
    EnableVertexAttribArray(kAttribNormal);
    gGL.glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(ImmediateVertexGLES20, color));
    EnableVertexAttribArray(kAttribColor);
    const int texCoordSets = std::min(caps.maxTexImageUnits, kMaxTextureUnits);
    // The attribute slots set a limit too: with 8 of them, the three fixed ones leave room for at
    // most five sets.
    for (int unit = 0; unit < texCoordSets && kAttribTexCoord0 + unit < caps.maxVertexAttribs; ++unit)
    {
        gGL.glVertexAttribPointer(kAttribTexCoord0 + unit, 3, GL_FLOAT, GL_FALSE, stride,
                                  base + offsetof(ImmediateVertexGLES20, texCoords) + unit * 3 * sizeof(float));
        EnableVertexAttribArray(kAttribTexCoord0 + unit);
    }

    // Immediate vertices always carry their colour; a generated program must read it.
    m_State.vertexColorPresent = true;
    GfxDeviceStats& stats = GetFrameStats();
    // If BeforeDrawCall returns false, -1 matches no case: the batch is dropped, but the clean-up
    // below still runs.
    switch (BeforeDrawCall(true) ? int(m_Imm.mode) : -1)
    {
        case kPrimitiveTriangles:
            gGL.glDrawArrays(GL_TRIANGLES, 0, vertexCount);
            stats.AddDrawCall(vertexCount / 3, vertexCount);
            break;
        case kPrimitiveTriangleStrip:
            gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
            // A strip of n vertices holds n - 2 triangles; a single vertex would give -1 without
            // the lower bound.
            stats.AddDrawCall(std::max(vertexCount - 2, 0), vertexCount);
            break;
        case kPrimitiveQuads:
        {
            // Only whole quads: the indices of a partial one would reach past the vertices.
            const int quadCount = vertexCount / 4;
            // The null pointer is an offset into the bound index buffer. Ten vertices give 2 quads
            // and 12 indices, and the last two vertices are not drawn.
            gGL.glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
            stats.AddDrawCall(quadCount * 2, vertexCount);
            break;
        }
        case kPrimitiveLines:
            gGL.glDrawArrays(GL_LINES, 0, vertexCount);
            stats.AddDrawCall(vertexCount / 2, vertexCount);
            break;
        default:
            break;
    }

    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableVertexAttribArrays();
    vertices.clear();
}
