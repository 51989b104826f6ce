/*
 * Checks matrix products, point transforms, inverses, projections, classification and
 * construction, plus rectangle clamping, against reference tables or hand-worked values. Where a
 * table gives exact floats the comparison is by bit pattern, so a change in the order of additions
 * or multiplications can fail a test even if it is algebraically equal. Elsewhere a tolerance
 * allows for rounding. Elements are stored column by column: index 4 * column + row in a 4x4
 * matrix. Many outputs start out filled with a marker value, so that an element the routine
 * forgets to write is noticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Tests/Runtime/Math/MathTestUtilities.h"
#include "Tests/Runtime/Math/ReferenceValues.h"

using namespace MathReference;

namespace
{
// 123 differs from the zeros and ones that setters write and from the expected results worked out
// below, so an element left unwritten shows up as a mismatch.
Matrix4x4f Garbage()
{
    Matrix4x4f m;
    for (float& value : m.m_Data)
        value = 123.0f;
    return m;
}
}

TEST(MatrixProducts, MatchTheReferenceBitForBit)
{
    const Matrix4x4f a = MakeMatrix4x4(kMatrixA);
    const Matrix4x4f b = MakeMatrix4x4(kMatrixB);

    Matrix4x4f product;
    MultiplyMatrices4x4(&a, &b, &product);
    ExpectBitsEqual(kProductAB, product.m_Data, 16, "a * b");

    // The object is the left operand: a.MultiplyInPlace(b) gives a * b and not b * a.
    Matrix4x4f inPlace = a;
    inPlace.MultiplyInPlace(b);
    ExpectBitsEqual(kProductAB, inPlace.m_Data, 16, "MultiplyInPlace");

    // All 16 elements are compared, so the 3x4 product has to fill the bottom row as well.
    Matrix4x4f affine;
    MultiplyMatrices3x4(a, b, affine);
    ExpectBitsEqual(kProduct3x4AB, affine.m_Data, 16, "MultiplyMatrices3x4");

    // Translate multiplies from the right. The same table is matched by the full product a *
    // translation in a later test, so the shortcut must round as that product does.
    Matrix4x4f translated = a;
    translated.Translate(Vector3f(kTranslation[0], kTranslation[1], kTranslation[2]));
    ExpectBitsEqual(kTranslatedA, translated.m_Data, 16, "Translate (row 3 is projective)");

    Matrix3x3f a33 = MakeMatrix3x3(kMatrix3x3A);
    a33.MultiplyInPlace(MakeMatrix3x3(kMatrix3x3B));
    ExpectBitsEqual(kProduct3x3AB, a33.m_Data, 9, "Matrix3x3f::MultiplyInPlace");
}

TEST(MatrixProducts, OutputMayAliasEitherInput)
{
    const Matrix4x4f b = MakeMatrix4x4(kMatrixB);
    Matrix4x4f a = MakeMatrix4x4(kMatrixA);
    // The output is also an input here. A routine that stored each element as soon as it was
    // computed would read overwritten values for the later ones.
    MultiplyMatrices4x4(&a, &b, &a);
    ExpectBitsEqual(kProductAB, a.m_Data, 16, "out == a");

    // The call above replaced a with the product, so it has to be loaded again.
    a = MakeMatrix4x4(kMatrixA);
    Matrix4x4f bAlias = b;
    MultiplyMatrices4x4(&a, &bAlias, &bAlias);
    ExpectBitsEqual(kProductAB, bAlias.m_Data, 16, "out == b");
}

TEST(MatrixProducts, ArrayFormsMultiplyEachPair)
{
    const Matrix4x4f a = MakeMatrix4x4(kMatrixA);
    const Matrix4x4f b = MakeMatrix4x4(kMatrixB);
    const Matrix4x4f base = MakeMatrix4x4(kMatrixBase);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Odd count, with identities around the reference pair.
    const Matrix4x4f as[3] = {identity, a, identity};
    // Pairs 0 and 2 multiply to the identity and pair 1 to the reference product, so a result
    // stored at the wrong index is noticed.
    const Matrix4x4f bs[3] = {identity, b, identity};

    Matrix4x4f products[3];
    MultiplyMatrixArray4x4(as, bs, products, 3);
    ExpectBitsEqual(identity.m_Data, products[0].m_Data, 16, "array product 0");
    ExpectBitsEqual(kProductAB, products[1].m_Data, 16, "array product 1");
    ExpectBitsEqual(identity.m_Data, products[2].m_Data, 16, "array product 2");

    Matrix4x4f withBase[3];
    // The pair is multiplied first and base is applied from the left. Grouping it as (base * a) *
    // b may round differently and miss the expected bits. With the identity pair at index 2 the
    // result is base itself.
    MultiplyMatrixArrayWithBase4x4(&base, as, bs, withBase, 3);
    ExpectBitsEqual(kProductBaseAB, withBase[1].m_Data, 16, "base * (a * b)");
    ExpectBitsEqual(kMatrixBase, withBase[2].m_Data, 16, "base * identity");
}

TEST(MatrixProducts, ScaleAndTranslateEqualProductsWithTheirMatrices)
{
    const Vector3f scale(1.5f, -0.25f, 3.0f);
    const Vector3f translation(kTranslation[0], kTranslation[1], kTranslation[2]);
    Matrix4x4f scaleMatrix, translationMatrix;
    scaleMatrix.SetScale(scale);
    translationMatrix.SetTranslate(translation);

    // Scaling from the right multiplies column 0 by 1.5, column 1 by -0.25 and column 2 by 3, and
    // leaves the translation column as it was.
    Matrix4x4f scaled = MakeMatrix4x4(kMatrixA);
    scaled.Scale(scale);
    Matrix4x4f expected = MakeMatrix4x4(kMatrixA);
    expected.MultiplyInPlace(scaleMatrix);
    ExpectBitsEqual(expected.m_Data, scaled.m_Data, 16, "Scale");

    // Reload the matrix, since expected still holds the scaled product.
    expected = MakeMatrix4x4(kMatrixA);
    expected.MultiplyInPlace(translationMatrix);
    ExpectBitsEqual(kTranslatedA, expected.m_Data, 16, "a * translation");
}

TEST(MatrixProducts, TransposeInPlaceAndIntoAnotherMatrix)
{
    const Matrix4x4f a = MakeMatrix4x4(kMatrixA);
    Matrix4x4f transposed;
    TransposeMatrix4x4(&a, &transposed);
    // In place, each off-diagonal pair must be swapped once. Swapping at every row and column
    // would exchange each pair twice and give back the original.
    Matrix4x4f inPlace = a;
    inPlace.Transpose();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_EQ(a.Get(row, column), transposed.Get(column, row));
            EXPECT_EQ(a.Get(row, column), inPlace.Get(column, row));
        }
}

TEST(MatrixPointTransforms, MatchTheReferenceIncludingStridedArrays)
{
    const Matrix4x4f a = MakeMatrix4x4(kMatrixA);
    // The cast relies on Vector3f being exactly three packed floats, so that four points cover the
    // 12 floats of the table. Reading 12 floats from out[0].x relies on the same layout.
    const Vector3f* points = reinterpret_cast<const Vector3f*>(kPoints);
    Vector3f out[4];
    TransformPoints3x4(a, points, out, 4);
    ExpectBitsEqual(kPointsThroughA3x4, &out[0].x, 12, "TransformPoints3x4");
    TransformPoints3x3(a, points, out, 4);
    ExpectBitsEqual(kPointsThroughA3x3, &out[0].x, 12, "TransformPoints3x3");

    // Four floats per source point, five per destination point; the gaps stay untouched.
    float source[16], destination[20];
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k < 3; ++k)
            source[i * 4 + k] = kPoints[i * 3 + k];
        // The fourth float is padding. If a transform took it for a coordinate, the 99 would spoil
        // the result.
        source[i * 4 + 3] = 99.0f;
    }
    for (float& value : destination)
        value = -7.0f;
    // Strides are in bytes: 16 is four floats and 20 is five. Point 2 is therefore read from
    // source[8] to source[10] and written to destination[10] to destination[12].
    TransformPoints3x4Strided(a, source, 16, destination, 20, 4);
    for (int i = 0; i < 4; ++i)
    {
        ExpectBitsEqual(kPointsThroughA3x4 + i * 3, destination + i * 5, 3, "TransformPoints3x4Strided");
        EXPECT_EQ(-7.0f, destination[i * 5 + 3]);
        EXPECT_EQ(-7.0f, destination[i * 5 + 4]);
    }
    TransformPoints3x3Strided(a, source, 16, destination, 20, 4);
    for (int i = 0; i < 4; ++i)
        ExpectBitsEqual(kPointsThroughA3x3 + i * 3, destination + i * 5, 3, "TransformPoints3x3Strided");

    // A count of zero or below must return at once, so the count has to be treated as signed. The
    // destination still holds the 3x3 results, and a point written by the 3x4 call would replace
    // them.
    TransformPoints3x4(a, points, out, 0);
    TransformPoints3x4Strided(a, source, 16, destination, 20, -1);
    ExpectBitsEqual(kPointsThroughA3x3, destination, 3, "count <= 0 writes nothing");
}

TEST(MatrixInverse, GeneralInverseMatchesTheReferenceAlsoInPlace)
{
    const Matrix4x4f source = MakeMatrix4x4(kInvertSource);
    Matrix4x4f inverse = Garbage();
    ASSERT_TRUE(InvertMatrix4x4Full(source, inverse));
    ExpectBitsEqual(kInvertFull, inverse.m_Data, 16, "InvertMatrix4x4Full");

    Matrix4x4f inPlace = source;
    // With one matrix as source and destination, the elements still needed must be read before the
    // result is stored over them.
    ASSERT_TRUE(InvertMatrix4x4Full(inPlace, inPlace));
    ExpectBitsEqual(kInvertFull, inPlace.m_Data, 16, "in place");

    // This check does not depend on the inverse table: the source times its inverse has to come
    // out as the identity. The wider tolerance leaves room for rounding in both the inversion and
    // the product.
    Matrix4x4f product;
    MultiplyMatrices4x4(&source, &inverse, &product);
    EXPECT_TRUE(product.IsIdentity(1e-4f));
    EXPECT_NEAR(kInvertSourceDeterminant, source.GetDeterminant(), 1e-6);
}

TEST(MatrixInverse, SingularMatricesGiveFalseAndZeros)
{
    Matrix4x4f zeroColumn = MakeMatrix4x4(kInvertSource);
    for (int row = 0; row < 4; ++row)
        zeroColumn.Get(row, 2) = 0.0f;
    // Here nothing is zeroed. Rows 1 and 3 are equal, so the matrix turns out singular only when
    // rows are combined.
    Matrix4x4f repeatedRow = MakeMatrix4x4(kInvertSource);
    for (int column = 0; column < 4; ++column)
        repeatedRow.Get(3, column) = repeatedRow.Get(1, column);

    for (const Matrix4x4f& singular : {zeroColumn, repeatedRow})
    {
        // Starting from the marker value shows that a failed inversion writes zeros and does not
        // leave the destination as it was.
        Matrix4x4f destination = Garbage();
        EXPECT_FALSE(InvertMatrix4x4Full(singular, destination));
        for (float value : destination.m_Data)
            EXPECT_EQ(0.0f, value);
        // In place, a failure wipes the source too, so a caller that still needs the matrix must
        // keep a copy.
        Matrix4x4f inPlace = singular;
        EXPECT_FALSE(InvertMatrix4x4Full(inPlace, inPlace));
        for (float value : inPlace.m_Data)
            EXPECT_EQ(0.0f, value);
    }

    Matrix3x3f singular3x3;
    // A zero y scale makes the determinant zero. The member function follows the same contract: it
    // returns false and zeros its own elements.
    singular3x3.SetScale(Vector3f(1.0f, 0.0f, 2.0f));
    EXPECT_FALSE(singular3x3.Invert());
    for (float value : singular3x3.m_Data)
        EXPECT_EQ(0.0f, value);
}

TEST(MatrixInverse, AffineInverseMatchesDoublePrecision)
{
    const Matrix4x4f source = MakeMatrix4x4(kAffineSource);
    Matrix4x4f inverse = Garbage();
    ASSERT_TRUE(InvertMatrix4x4Affine(source, inverse));
    // The tolerance is relative with a small absolute part, which keeps it usable for elements
    // near zero. An expected value of 100 may be off by 0.001001.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(kAffineInverse[i], inverse.m_Data[i], 1e-5 * std::fabs(kAffineInverse[i]) + 1e-6) << i;
}

TEST(MatrixInverse, AffineInverseRejectsDeterminantsWhoseSquareIsBelow1e25)
{
    struct Case { float determinant; bool invertible; };
    // The limit applies to the squared determinant, so the sign does not matter. 1e-13 squared is
    // 1e-26 and is rejected, while 1e-12 and -1e-12 both square to 1e-24 and pass.
    const Case cases[] = {{1e-13f, false}, {1e-12f, true}, {-1e-12f, true}, {0.0f, false}};
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(c.determinant, 1.0f, 1.0f));
        // A translation leaves the determinant alone but has to be undone by the inverse: for a
        // determinant of 1e-12 the x translation becomes -5e12.
        m.Get(0, 3) = 5.0f;
        Matrix4x4f inverse = Garbage();
        EXPECT_EQ(c.invertible, InvertMatrix4x4Affine(m, inverse)) << c.determinant;
        if (c.invertible)
        {
            // These values reach 1e12, so the allowed error grows with them: one part in a
            // million, here 1e6.
            EXPECT_NEAR(1.0f / c.determinant, inverse.Get(0, 0), std::fabs(1e-6f / c.determinant));
            EXPECT_NEAR(-5.0f / c.determinant, inverse.Get(0, 3), std::fabs(5e-6f / c.determinant));
            EXPECT_EQ(1.0f, inverse.Get(3, 3));
        }
        else
        {
            for (float value : inverse.m_Data)
                EXPECT_EQ(0.0f, value);
        }
    }
}

TEST(MatrixInverse, InvertTransposeGivesTheNormalMatrix)
{
    // Upper triangular with an exact inverse.
    Matrix3x3f m;
    m.SetScale(Vector3f(2.0f, 4.0f, 0.5f));
    m.Get(0, 1) = 1.0f;
    ASSERT_TRUE(m.InvertTranspose());
    // The plain inverse has -1 / (2 * 4) = -0.125 at row 0, column 1. Transposing moves it to row
    // 1, column 0, which is index 1. Without the transpose it would be at index 3.
    const float expected[9] = {0.5f, -0.125f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 2.0f}; // column-major
    ExpectNear(expected, m.m_Data, 9, 1e-7f, "inverse transpose");
}

TEST(MatrixProjections, PerspectiveOfTheWorkedExample)
{
    Matrix4x4f m = Garbage();
    m.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    // The field of view is in degrees and the scale is the cotangent of half of it: cot(30
    // degrees) = 1.7320508.
    EXPECT_NEAR(1.7320508f, m[0], 2e-7f);
    EXPECT_NEAR(1.7320508f, m[5], 2e-7f);
    EXPECT_EQ(kPerspectiveDepth[0], m[10]);
    EXPECT_EQ(kPerspectiveDepth[1], m[14]);
    EXPECT_EQ(-1.0f, m[11]);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(0.0f, m[i]) << i;

    // cot(45 degrees) is 1. The aspect ratio divides the x scale alone, giving 0.5, so the angle
    // given is the vertical one.
    Matrix4x4f wide;
    wide.SetPerspective(90.0f, 2.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(0.5f, wide[0], 2e-7f);
    EXPECT_NEAR(1.0f, wide[5], 2e-7f);

    Matrix4x4f cotan = Garbage();
    cotan.SetPerspectiveCotan(2.5f, 0.3f, 1000.0f);
    // The cotangent is stored as given in both scales, with no aspect ratio, so exact equality
    // holds. The depth terms are the same as for SetPerspective with equal planes.
    EXPECT_EQ(2.5f, cotan[0]);
    EXPECT_EQ(2.5f, cotan[5]);
    EXPECT_EQ(kPerspectiveDepth[0], cotan[10]);
    EXPECT_EQ(kPerspectiveDepth[1], cotan[14]);
    EXPECT_EQ(-1.0f, cotan[11]);
    EXPECT_EQ(0.0f, cotan[15]);
}

TEST(MatrixProjections, PerspectiveMapsNearAndFarToTheClipRange)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.5f, 0.5f, 100.0f);
    for (float depth : {0.5f, 100.0f})
    {
        // The camera looks down -z.
        const float z = m[10] * -depth + m[14];
        // Element 11 is -1, so w equals the depth. With planes 0.5 and 100, m[10] is about
        // -1.01005 and m[14] about -1.00503: at depth 0.5 z is -0.5 and z / w is -1, at depth 100
        // z is 100 and z / w is 1.
        const float w = m[11] * -depth;
        EXPECT_NEAR(depth == 0.5f ? -1.0f : 1.0f, z / w, 1e-5f);
    }
}

TEST(MatrixProjections, OrthoMatchesTheReference)
{
    Matrix4x4f m = Garbage();
    m.SetOrtho(kOrthoArguments[0], kOrthoArguments[1], kOrthoArguments[2], kOrthoArguments[3], kOrthoArguments[4],
               kOrthoArguments[5]);
    ExpectBitsEqual(kOrtho, m.m_Data, 16, "SetOrtho");
}

TEST(MatrixClassification, IdentityAndComparisonAreStrict)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // A difference must be strictly below the tolerance. With a tolerance of zero even an exact
    // identity fails, as 0 < 0 is false.
    EXPECT_FALSE(identity.IsIdentity(0.0f));
    EXPECT_TRUE(identity.IsIdentity(kEpsilon));
    EXPECT_FALSE(CompareMatrices(identity, identity, 0.0f));
    EXPECT_TRUE(CompareMatrices(identity, identity, kEpsilon));

    Matrix4x4f nearly = identity;
    nearly.Get(2, 3) = 2e-5f;
    EXPECT_FALSE(nearly.IsIdentity(kEpsilon));
    EXPECT_FALSE(CompareMatrices(identity, nearly, kEpsilon));
    EXPECT_TRUE(CompareMatrices(identity, nearly, 3e-5f));

    // Comparisons with NaN are false. The check must therefore accept on "difference below
    // tolerance"; rejecting on "difference above tolerance" would let NaN through.
    nearly.Get(2, 3) = NAN;
    EXPECT_FALSE(nearly.IsIdentity(1.0f));
}

TEST(MatrixClassification, ScaleClasses)
{
    struct Case { Vector3f scale; MatrixScaleClass expected; float uniformScale; };
    // The reported scale is 1 unless the class is uniform. It is a length, so the mirrored scale
    // (-2, 2, 2) counts as uniform with 2. A deviation of 0.000005 is within the tolerance and
    // still counts as no scale.
    const Case cases[] = {
        {Vector3f(1, 1, 1), kNoScaleMatrix, 1.0f},
        {Vector3f(2, 2, 2), kUniformScaleMatrix, 2.0f},
        {Vector3f(1, 1, 1.000005f), kNoScaleMatrix, 1.0f},
        {Vector3f(0, 1, 1), kNonUniformScaleMatrix, 1.0f},
        {Vector3f(1, 1, 3), kNonUniformScaleMatrix, 1.0f},
        {Vector3f(-2, 2, 2), kUniformScaleMatrix, 2.0f},
    };
    // Rotation spreads the scale over the whole 3x3 part, so the class has to come from the
    // lengths of the axes and not from the diagonal.
    const Quaternionf rotation = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f));
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetScale(c.scale);
        // A scale is at least 0 when reported, so -1 reveals a call that did not set it.
        float uniformScale = -1.0f;
        EXPECT_EQ(c.expected, ClassifyMatrixScale(m, uniformScale, kEpsilon)) << c.scale.x << " " << c.scale.z;
        EXPECT_EQ(c.uniformScale, uniformScale);
        // A rotation changes nothing but rounding.
        m.SetTRS(Vector3f(4, 5, 6), rotation, c.scale);
        EXPECT_EQ(c.expected, ClassifyMatrixScale(m, uniformScale, kEpsilon));
        EXPECT_NEAR(c.uniformScale, uniformScale, 1e-5f);
    }
}

TEST(MatrixConstruction, BasisAndTransformSetters)
{
    const Quaternionf rotation = Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f));
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    // The columns of a rotation matrix are the directions to which it takes the x, y and z axes.
    const Vector3f xAxis(r.Get(0, 0), r.Get(1, 0), r.Get(2, 0));
    const Vector3f yAxis(r.Get(0, 1), r.Get(1, 1), r.Get(2, 1));
    const Vector3f zAxis(r.Get(0, 2), r.Get(1, 2), r.Get(2, 2));
    const Vector3f position(1.0f, -2.0f, 3.0f);

    Matrix4x4f basis = Garbage();
    basis.SetPositionAndBasis(position, xAxis, yAxis, zAxis);
    Matrix4x4f tr = Garbage();
    tr.SetTR(position, rotation);
    ExpectBitsEqual(tr.m_Data, basis.m_Data, 16, "SetPositionAndBasis equals SetTR");
    Matrix4x4f from3x3 = Garbage();
    from3x3.SetFromMatrix3x3(r);
    from3x3.Get(0, 3) = position.x;
    from3x3.Get(1, 3) = position.y;
    from3x3.Get(2, 3) = position.z;
    ExpectBitsEqual(tr.m_Data, from3x3.m_Data, 16, "SetFromMatrix3x3");
    // Only the first three columns are compared, because the position has already been put into
    // the fourth column of from3x3.
    ExpectBitsEqual(Matrix4x4f(r).m_Data, from3x3.m_Data, 12, "constructor from Matrix3x3f");

    // The transposed basis undoes the rotation; SetTRInverse undoes SetTR.
    Matrix4x4f transposed = Garbage();
    transposed.SetBasisTransposed(xAxis, yAxis, zAxis);
    Matrix4x4f rotationOnly = Garbage();
    rotationOnly.SetTR(Vector3f(), rotation);
    // The transpose is the inverse here only because the three axes are perpendicular and of unit
    // length.
    EXPECT_TRUE(transposed.MultiplyInPlace(rotationOnly).IsIdentity(1e-6f));
    Matrix4x4f inverse = Garbage();
    inverse.SetTRInverse(position, rotation);
    EXPECT_TRUE(inverse.MultiplyInPlace(tr).IsIdentity(1e-6f));

    // SetTRS is translation * rotation * scale.
    const Vector3f scale(2.0f, 0.5f, -3.0f);
    Matrix4x4f t, s, expected;
    t.SetTranslate(position);
    s.SetScale(scale);
    QuaternionToMatrix4x4(rotation, expected);
    // MultiplyInPlace changes t and returns it, so the chain computes (t * rotation) * s in t.
    // SetTRS has to round in the same order to match the bits.
    expected = t.MultiplyInPlace(expected).MultiplyInPlace(s);
    Matrix4x4f trs = Garbage();
    trs.SetTRS(position, rotation, scale);
    ExpectBitsEqual(expected.m_Data, trs.m_Data, 16, "SetTRS");
}

TEST(RectClamp, ClipsToTheOtherRectangle)
{
    struct Case { Rectf rect, other, expected; };
    // Disjoint rectangles give zero size at the nearest corner of the other one. In the second
    // case y runs from 3 to min(10, 23), so the height is 7. In the last, x from -5 to 5 is cut to
    // 0 to 3 and y from 4 to 14 is cut to 4 to 6.
    const Case cases[] = {
        {Rectf(0, 0, 10, 10), Rectf(20, 20, 5, 5), Rectf(20, 20, 0, 0)},
        {Rectf(0, 0, 10, 10), Rectf(2, 3, 4, 20), Rectf(2, 3, 4, 7)},
        {Rectf(1, 1, 2, 2), Rectf(0, 0, 10, 10), Rectf(1, 1, 2, 2)},
        {Rectf(-5, 4, 10, 10), Rectf(0, 0, 3, 6), Rectf(0, 4, 3, 2)},
    };
    for (const Case& c : cases)
    {
        Rectf r = c.rect;
        r.Clamp(c.other);
        EXPECT_EQ(c.expected, r) << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
    Rectf cleared(1, 2, 3, 4);
    // Clears four consecutive floats from the given address, which relies on x, y, width and
    // height being adjacent.
    ClearFloat4(&cleared.x);
    EXPECT_EQ(Rectf(0, 0, 0, 0), cleared);
}
