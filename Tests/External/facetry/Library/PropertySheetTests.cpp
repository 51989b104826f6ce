/*
 * Exercises the sheet that stores floats, vectors, buffers, arrays and texture environments under
 * property names. The tests follow a value through being set, read back, blended and copied, and
 * pay attention to where it is stored as well as to what it is. Arrays share one block of storage,
 * and a texture environment points at a scale and offset vector held by the same sheet. Both make
 * the addresses part of the contract, so several checks compare pointers.
 */
#include <gtest/gtest.h>

#include "External/facetry/Library/PropertySheet.h"

namespace
{
// The assertion leaves this helper before a null pointer is read, but the calling test carries on
// after it.
void ExpectVector(const float* actual, float x, float y, float z, float w)
{
    ASSERT_NE(actual, nullptr);
    EXPECT_FLOAT_EQ(actual[0], x);
    EXPECT_FLOAT_EQ(actual[1], y);
    EXPECT_FLOAT_EQ(actual[2], z);
    EXPECT_FLOAT_EQ(actual[3], w);
}
}

TEST(PropertySheet, ValuesAreStoredByName)
{
    PropertySheet sheet;
    const FastPropertyName color("_SheetColor"), missing("_SheetMissing");
    // Setting one component of a vector that does not exist yet creates it with the other three at
    // 0.
    sheet.SetVectorComponent(color, 2, 0.5f);
    ExpectVector(sheet.GetVector(color), 0, 0, 0.5f, 0);
    // The return value tells whether the name was new to the sheet: false here, true for
    // _SheetOther below.
    EXPECT_FALSE(sheet.SetVector(color, 1, 2, 3, 4)) << "an existing vector is overwritten";
    ExpectVector(sheet.GetVector(color), 1, 2, 3, 4);
    EXPECT_TRUE(sheet.SetVector(FastPropertyName("_SheetOther"), 0, 0, 0, 0));

    sheet.AddColorName(missing);
    EXPECT_TRUE(sheet.IsColorProperty(missing));
    EXPECT_FALSE(sheet.HasProperty(missing)) << "a colour name alone is no property";
    // A missing buffer still gives a readable pointer to 0, while a missing array gives null, so
    // callers have to check the latter.
    EXPECT_EQ(*sheet.GetBuffer(missing), 0);
    sheet.SetBuffer(missing, 7);
    EXPECT_EQ(*sheet.GetBuffer(missing), 7);
    EXPECT_TRUE(sheet.HasProperty(missing));
    EXPECT_EQ(sheet.GetArray(missing, nullptr), nullptr);
}

TEST(PropertySheet, ArraysShrinkAndRegrowInPlace)
{
    PropertySheet sheet;
    const FastPropertyName name("_SheetArray"), other("_SheetArray2");
    float values[20];
    for (int i = 0; i < 20; ++i)
        values[i] = float(i);
    sheet.SetArray(name, 16, values);
    int count = 0;
    const float* first = sheet.GetArray(name, &count);
    EXPECT_EQ(count, 16);
    // The source starts at values[8], so the first element read back through the old pointer must
    // be 8.
    sheet.SetArray(name, 4, values + 8);
    EXPECT_EQ(sheet.GetArray(name, &count), first) << "a smaller array overwrites in place";
    EXPECT_EQ(count, 4);
    EXPECT_FLOAT_EQ(first[0], 8.0f);
    // The array keeps its room for 16 floats while it holds 4, so going back to 16 needs no new
    // space; otherwise a caller that alternates sizes would grow the storage on each round.
    for (int round = 0; round < 10; ++round)
    {
        sheet.SetArray(name, 16, values);
        sheet.SetArray(name, 4, values);
    }
    sheet.SetArray(name, 16, values);
    EXPECT_EQ(sheet.GetArray(name, &count), first);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(sheet.GetArrayStorageSize(), 16u) << "alternating sizes must not grow the storage";

    sheet.SetArray(other, 2, values);
    sheet.SetArray(name, 20, values);
    // 16 old floats + 2 of the other array + 20 new ones = 38: the room left behind is not
    // reclaimed.
    EXPECT_EQ(sheet.GetArrayStorageSize(), 38u) << "growing beyond the array's room moves it to the end";
    // The pointer is fetched again, since an array that moved is no longer at the old address.
    const float* moved = sheet.GetArray(name, &count);
    EXPECT_EQ(count, 20);
    EXPECT_FLOAT_EQ(moved[15], 15.0f);
    EXPECT_FLOAT_EQ(sheet.GetArray(other, &count)[1], 1.0f);
}

TEST(PropertySheet, LerpMixesFloatsAndVectors)
{
    PropertySheet from, to, result;
    const FastPropertyName shared("_LerpShared"), onlyFrom("_LerpOnlyFrom"), vector("_LerpVector");
    from.SetFloat(shared, 2.0f);
    to.SetFloat(shared, 6.0f);
    from.SetFloat(onlyFrom, 4.0f);
    from.SetVector(vector, 0, 4, 8, 1);
    to.SetVector(vector, 4, 0, 8, 1);
    // With a factor of 0.25 the shared float is 2 + (6 - 2) * 0.25 = 3, the one missing from the
    // target is 4 + (0 - 4) * 0.25 = 3, and the vector's x and y become 1 and 3.
    result.LerpProperties(from, to, 0.25f);
    EXPECT_FLOAT_EQ(*result.GetFloat(shared), 3.0f);
    EXPECT_FLOAT_EQ(*result.GetFloat(onlyFrom), 3.0f) << "a float missing from 'to' lerps toward 0";
    ExpectVector(result.GetVector(vector), 1, 3, 8, 1);
}

TEST(PropertySheet, CopiesLinkTheirOwnScaleOffsetVectors)
{
    PropertySheet source;
    const FastPropertyName tex("_CopyTex");
    const FastPropertyName st("_CopyTex_ST");
    // Scale and offset live in one vector named after the texture with _ST added: x and y hold the
    // scale, z and w the offset.
    source.SetTextureScale(tex, 2.0f, 3.0f);
    source.SetTextureOffset(tex, 0.25f, 0.5f);
    ExpectVector(source.GetVector(st), 2, 3, 0.25f, 0.5f);

    // The copy starts with a reference count of its own at 1, which the Release at the end gives
    // back in place of a delete.
    PropertySheet* copy = new PropertySheet(source);
    EXPECT_EQ(copy->GetRefCount(), 1);
    ExpectVector(copy->GetVector(st), 2, 3, 0.25f, 0.5f);
    TexEnv* copied = copy->GetTexEnv(tex);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source.GetTexEnv(tex));
    // An environment keeps a pointer into its owner's values. Were it copied as it stands, a
    // change made through the copy would land in the source.
    EXPECT_EQ(copied->GetSTVector(), copy->GetVector(st)) << "the copy's environment points into the copy";
    EXPECT_EQ(copied->GetOwner(), copy);
    EXPECT_FLOAT_EQ(copied->GetScaleX(), 2.0f);

    // The call multiplies the existing scale: (2 * 0.5, 3 * 1) gives (1, 3), the offset stays, and
    // the source must not change.
    copied->SetUVScale(0.5f, 1.0f);
    ExpectVector(copy->GetVector(st), 1, 3, 0.25f, 0.5f);
    ExpectVector(source.GetVector(st), 2, 3, 0.25f, 0.5f);
    copy->Release();
}

TEST(PropertySheet, TextureWithoutTextureResetsTexelSizeAndKeepsScale)
{
    PropertySheet sheet;
    const FastPropertyName tex("_EmptyTex");
    sheet.SetTextureScale(tex, 2.0f, 2.0f);
    // A null texture is a valid argument: the texel size becomes all ones and the id 0, but the
    // scale set before is kept.
    sheet.SetTexture(tex, nullptr);
    ExpectVector(sheet.GetVector(FastPropertyName("_EmptyTex_TexelSize")), 1, 1, 1, 1);
    ExpectVector(sheet.GetVector(FastPropertyName("_EmptyTex_ST")), 2, 2, 0, 0);
    EXPECT_EQ(sheet.GetTexEnv(tex)->GetTextureID(), 0);
}
