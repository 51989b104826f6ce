/*
 * Checks that a matrix stack hands back pushed matrices in reverse order and that overflow and
 * underflow log a message without changing the stack. A new stack already holds one entry, the
 * identity, so its depth starts at 1.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/MatrixStack.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A different x for each push makes every entry recognisable.
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 3) = x;
    return matrix;
}

bool Equal(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.GetPtr()[i] != b.GetPtr()[i])
            return false;
    return true;
}
}

TEST(MatrixStackTest, PushAndPopRestoreWhatWasPushed)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix4x4f a = Translation(1), b = Translation(2);

    MatrixStack fresh;
    EXPECT_TRUE(Equal(fresh.GetMatrix(), identity));

    MatrixStack one;
    one.Push(a);
    EXPECT_TRUE(Equal(one.GetMatrix(), a)) << "the pushed matrix is also the new top";
    one.Pop();
    EXPECT_TRUE(Equal(one.GetMatrix(), a));

    MatrixStack two;
    two.Push(a);
    two.Push(b);
    // The first pop still shows b, not a: a pop returns to the matrix last pushed, and the second
    // pop uncovers a.
    two.Pop();
    EXPECT_TRUE(Equal(two.GetMatrix(), b));
    two.Pop();
    EXPECT_TRUE(Equal(two.GetMatrix(), a));
}

TEST(MatrixStackTest, FullAndEmptyStacksReportAndStayPut)
{
    TestLogCapture log;
    MatrixStack stack;
    stack.Pop();
    EXPECT_EQ(log.Count("Matrix stack empty"), 1);
    EXPECT_EQ(stack.GetDepth(), 1);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(Equal(stack.GetMatrix(), identity));

    for (int i = 0; i < 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 0) << "fifteen nested pushes fit";
    // Depth is 16 after fifteen pushes, so this one is refused and 14 stays on top.
    stack.Push(Translation(99));
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 1);
    EXPECT_EQ(stack.GetDepth(), 16);
    EXPECT_TRUE(Equal(stack.GetMatrix(), Translation(14)));
    // The first pop shows 14 again, then the values count down to 0.
    for (int i = 14; i >= 0; --i)
    {
        stack.Pop();
        EXPECT_TRUE(Equal(stack.GetMatrix(), Translation(float(i)))) << i;
    }
}
