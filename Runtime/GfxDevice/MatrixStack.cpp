#include "Runtime/GfxDevice/MatrixStack.h"

#include "Runtime/Utilities/Log.h"

MatrixStack::MatrixStack()
{
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // The slot below keeps the matrix for the matching Pop; the new top starts as its copy.
    m_Matrices[m_Depth - 1] = matrix;
    m_Matrices[m_Depth] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}
