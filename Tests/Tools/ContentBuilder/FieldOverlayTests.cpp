// Setting serialized fields by name from JSON, on the engine's own classes.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Tools/ContentBuilder/ContentBuilderTestSupport.h"
#include "tools/ContentBuilder/FieldOverlay.h"

using nlohmann::json;

namespace
{
// Runs ApplyFields on freshly reset engine objects and reads the result back through their
// getters. Each test hands it parsed JSON and a string for the error, and kNoReferences fails any
// lookup, as no case here sets an object reference. The accepted cases show whole and partial
// values arriving in the object. The refused cases compare the error text exactly, including the
// dotted path to the faulty field.
const ReferenceResolver kNoReferences = [](const json&, const std::string&, int&, std::string& error) {
    error = "no references here";
    return false;
};

class FieldOverlayTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test creates objects without
    // the host.
    void SetUp() override { ASSERT_TRUE(EnsureContentTestHost()); }
};
}

TEST_F(FieldOverlayTest, FieldsByNameReachTheObjectThroughItsReadPass)
{
    PhysicMaterial* material = NewResetObject<PhysicMaterial>();
    std::string error;
    ASSERT_TRUE(ApplyFields(*material,
                            json::parse(R"({"dynamicFriction": 0.04, "staticFriction": 0.05, "bounciness": 0.2,
                                            "frictionCombine": 2, "frictionDirection2": [1, 0, 0]})"),
                            kNoReferences, error))
        << error;
    // 0.04 and the other decimals have no exact binary form, so the comparison allows for float
    // rounding.
    EXPECT_FLOAT_EQ(material->GetDynamicFriction(), 0.04f);
    EXPECT_FLOAT_EQ(material->GetStaticFriction(), 0.05f);
    EXPECT_FLOAT_EQ(material->GetBounciness(), 0.2f);
    EXPECT_EQ(material->GetFrictionCombine(), 2);
    EXPECT_EQ(material->GetFrictionDirection2(), Vector3f(1, 0, 0));
    DestroyObjectImmediate(material);
}

TEST_F(FieldOverlayTest, AStructureGivenInPartKeepsItsOtherFields)
{
    GameObject* gameObject = NewResetObject<GameObject>();
    Transform* transform = NewResetObject<Transform>();
    // The transform is attached here, and only the game object is destroyed at the end.
    gameObject->AppendComponentNoAwake(transform);
    std::string error;
    ASSERT_TRUE(ApplyFields(*transform, json::parse(R"({"m_LocalPosition": [1, 2, 3], "m_LocalScale": [2, 2, 2]})"),
                            kNoReferences, error))
        << error;
    // The object form names just y, so [1, 2, 3] becomes (1, 5, 3); the scale, absent from this
    // call, must stay at 2.
    ASSERT_TRUE(ApplyFields(*transform, json::parse(R"({"m_LocalPosition": {"y": 5}})"), kNoReferences, error)) << error;
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f(1, 5, 3));
    EXPECT_EQ(transform->GetLocalScale(), Vector3f(2, 2, 2));
    DestroyObjectImmediate(gameObject);
}

TEST_F(FieldOverlayTest, BadNamesAndValuesAreRefusedWithTheirPathAndLeaveTheObjectAlone)
{
    struct Case
    {
        const char* fields;
        const char* error;
    };
    // 300 and -1 are integers, so a check of the JSON type alone would let them through. In the
    // m_Drag case a valid mass of 3 comes before the bad value: the mass must still be unchanged,
    // so a refused set may not be applied in part.
    const Case cases[] = {
        {R"({"m_Mas": 2})", "m_Mas: no such field in Rigidbody"},
        {R"({"m_Mass": "heavy"})", "m_Mass: expected a number, got a string"},
        {R"({"m_UseGravity": 1})", "m_UseGravity: expected true or false, got an integer"},
        {R"({"m_Interpolate": 1.5})", "m_Interpolate: expected an integer, got a number"},
        {R"({"m_Interpolate": 300})", "m_Interpolate: the integer does not fit the field"},
        {R"({"m_Interpolate": -1})", "m_Interpolate: the integer does not fit the field"},
        {R"({"m_Mass": 3, "m_Drag": null})", "m_Drag: expected a number, got null"},
        {R"([1, 2])", "the fields must be an object, got an array"},
    };
    for (const Case& c : cases)
    {
        // A new body for each case keeps one case from influencing the next.
        Rigidbody* body = NewResetObject<Rigidbody>();
        const float massBefore = body->GetMass();
        std::string error;
        EXPECT_FALSE(ApplyFields(*body, json::parse(c.fields), kNoReferences, error)) << c.fields;
        EXPECT_EQ(error, c.error) << c.fields;
        EXPECT_EQ(body->GetMass(), massBefore) << c.fields;
        DestroyObjectImmediate(body);
    }
}

TEST_F(FieldOverlayTest, PositionalStructuresNeedEveryValue)
{
    Transform* transform = NewResetObject<Transform>();
    std::string error;
    // An array fills a structure by position, so two values for three fields are refused, while
    // the object form may leave fields out.
    EXPECT_FALSE(ApplyFields(*transform, json::parse(R"({"m_LocalScale": [1, 2]})"), kNoReferences, error));
    EXPECT_EQ(error, "m_LocalScale: expected 3 values, got 2");
    EXPECT_FALSE(ApplyFields(*transform, json::parse(R"({"m_LocalScale": {"q": 1}})"), kNoReferences, error));
    // The same string served the call before, so an exact match also shows that the old message
    // was replaced, not added to.
    EXPECT_EQ(error, "m_LocalScale.q: no such field in Vector3f");
    DestroyObjectImmediate(transform);
}
