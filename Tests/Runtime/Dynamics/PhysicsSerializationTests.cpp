// The serialized forms of the colliders, the constant force and the physic material: bytes packed
// by Python's struct from the documented field orders are read and written back unchanged.
#include <sstream>

#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

namespace
{
// One line per fixture: the class, then the bytes in hexadecimal. Component fields start with
// m_GameObject (a reference: file index, local id; none here, as reading one would attach the
// component) and colliders go on with m_Material, m_IsTrigger, m_Enabled and two bytes of alignment;
// the wheel has neither material nor trigger flag, and its m_Enabled comes last.
const char* const kFixtures = R"(import struct
ref = lambda i: struct.pack('<ii', i, 0)
collider = ref(0) + ref(12) + struct.pack('<BB2x', 1, 0)
def name(text):
    b = text.encode()
    return struct.pack('<i', len(b)) + b + b'\0' * (-len(b) % 4)
fixtures = [
    ('BoxCollider', collider + struct.pack('<3f3f', 2, 1, 4, 0.5, -1, 0)),
    ('SphereCollider', collider + struct.pack('<f3f', 0.25, 0, 1, 2)),
    ('CapsuleCollider', collider + struct.pack('<ffi3f', 0.5, 3, 2, 0, 0.25, 0)),
    ('MeshCollider', collider + struct.pack('<BB2x', 1, 1) + ref(13)),
    ('RaycastCollider', collider + struct.pack('<3ff', 0, 0.5, 0, 2)),
    ('WheelCollider', ref(0) + struct.pack('<3fff3ff5f5fB3x', 0, -0.25, 0, 0.4, 0.2, 35000, 4500, 0.5, 20,
                                           0.4, 1, 0.8, 0.5, 1, 0.2, 1, 0.5, 0.75, 2, 1)),
    ('ConstantForce', ref(0) + struct.pack('<B3x', 1) + struct.pack('<12f', *range(1, 13))),
    ('PhysicMaterial', name('Rubber') + struct.pack('<fffii3fff', 0.3, 0.5, 1.5, 1, 3, 0, 2, 0, 0.1, 0.2)),
]
for cls, data in fixtures:
    print(cls, data.hex())
)";
}

TEST_F(PhysicsTest, SerializedFormsReadAndRewriteByteIdentical)
{
    std::istringstream lines(RunPython(kFixtures));
    int seen = 0;
    for (std::string className, hex; lines >> className >> hex; ++seen)
    {
        Object* object = ReadAndRewrite(className, HexBytes(hex));
        ASSERT_NE(object, nullptr);

        if (className == "BoxCollider")
        {
            BoxCollider& box = *static_cast<BoxCollider*>(object);
            EXPECT_EQ(box.GetSize(), Vector3f(2, 1, 4));
            EXPECT_TRUE(box.GetIsTrigger());
            EXPECT_FALSE(box.GetEnabled());
            EXPECT_EQ(box.GetMaterial().GetInstanceID(), 12);
        }
        else if (className == "CapsuleCollider")
            EXPECT_EQ(static_cast<CapsuleCollider*>(object)->GetDirection(), 2);
        else if (className == "MeshCollider")
        {
            EXPECT_TRUE(static_cast<MeshCollider*>(object)->GetConvex());
            EXPECT_EQ(static_cast<MeshCollider*>(object)->GetSharedMesh().GetInstanceID(), 13);
        }
        else if (className == "RaycastCollider")
            EXPECT_FLOAT_EQ(static_cast<RaycastCollider*>(object)->GetLength(), 2.0f);
        else if (className == "WheelCollider")
        {
            const WheelCollider& wheel = *static_cast<WheelCollider*>(object);
            EXPECT_EQ(wheel.GetCenter(), Vector3f(0, -0.25f, 0));
            EXPECT_FLOAT_EQ(wheel.GetSuspensionDistance(), 0.2f);
            EXPECT_FLOAT_EQ(wheel.GetSuspensionSpring().damper, 4500.0f);
            EXPECT_FLOAT_EQ(wheel.GetMass(), 20.0f);
            EXPECT_FLOAT_EQ(wheel.GetForwardFriction().asymptoteSlip, 0.8f);
            EXPECT_FLOAT_EQ(wheel.GetSidewaysFriction().stiffnessFactor, 2.0f);
            EXPECT_TRUE(wheel.GetEnabled());
        }
        else if (className == "ConstantForce")
            EXPECT_EQ(static_cast<ConstantForce*>(object)->relativeTorque, Vector3f(10, 11, 12));
        else if (className == "PhysicMaterial")
        {
            PhysicMaterial& material = *static_cast<PhysicMaterial*>(object);
            EXPECT_STREQ(material.GetName(), "Rubber");
            EXPECT_FLOAT_EQ(material.GetBounciness(), 1.5f);
            EXPECT_EQ(material.GetBounceCombine(), 3);
            EXPECT_FLOAT_EQ(material.GetStaticFriction2(), 0.2f);
        }
        DeleteObject(object);
    }
    EXPECT_EQ(seen, 8);
}
