#pragma once
// Hands a mesh's vertex range to the batch vertex transform: the channels of the mask, read
// where the mesh's streams put them, written packed into the batch output.
#include <cstdint>

class Matrix4x4f;
struct VertexData;

// Writes vertexCount vertices, from firstVertex on, transformed by matrix; answers the end of
// what it wrote. Channels of the mask that the vertex data lacks are left out of the output.
uint8_t* TransformBatchVertices(uint8_t* output, const Matrix4x4f& matrix, const VertexData& vertexData,
                                int firstVertex, int vertexCount, uint32_t channelMask);
