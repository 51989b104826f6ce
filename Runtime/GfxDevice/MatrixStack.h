#pragma once
// A fixed-depth stack of matrices with which immediate drawing saves and restores the device's
// view, world and projection transforms.
#include "Runtime/Math/Matrix4x4.h"

class MatrixStack
{
public:
    static constexpr int kMaxDepth = 16;

    // Depth 1, with the identity on top.
    MatrixStack();

    // Saves the matrix and makes it the top as well, so GetMatrix right after Push reads it. At
    // the full depth reports an error and changes nothing.
    void Push(const Matrix4x4f& matrix);
    // Drops the last saved matrix; on the bottom slot reports an error and changes nothing.
    void Pop();
    // The top matrix, valid until the next Push.
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int m_Depth = 1;
};
