#pragma once
// Vertices of a mesh range, transformed by one matrix into the packed layout of a batch: per
// vertex the given channels in the order position, normal, colour, TexCoord0, TexCoord1,
// tangent, with no gaps. Positions are transformed as points; normals and tangents by the
// upper 3x3 divided by the length of the matrix's x axis, so a uniform scale keeps their length.
#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"

class Matrix4x4f;

// One source channel: its first vertex and the step to the next; a null pointer leaves the
// channel out of the output.
struct StridedChannel
{
    const uint8_t* pointer = nullptr;
    int stride = 0;
};

// Writes vertexCount vertices at output and answers the end of what it wrote.
uint8_t* TransformVerticesIntoBatch(uint8_t* output, const Matrix4x4f& matrix,
                                    const StridedChannel (&channels)[kShaderChannelCount], int vertexCount);
