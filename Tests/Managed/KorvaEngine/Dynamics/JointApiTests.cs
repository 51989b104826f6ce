using System;
using System.Linq;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class JointApiTests : SceneFixture
    {
        static float Hardness(JointLimits limits, string field)
        {
            return (float)typeof(JointLimits).GetField(field, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(limits);
        }

        [Test]
        public void HingeRecordsRoundTripWithTheirHiddenFields()
        {
            HingeJoint hinge = Make("Hinge", typeof(Rigidbody), typeof(HingeJoint)).GetComponent<HingeJoint>();
            object boxed = new JointLimits();
            typeof(JointLimits).GetField("m_MinHardness", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, 0.25f);
            typeof(JointLimits).GetField("m_MaxHardness", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, 0.75f);
            JointLimits limits = (JointLimits)boxed;
            limits.min = -10;
            limits.max = 20;
            limits.maxBounce = 0.5f;
            hinge.limits = limits;
            JointLimits read = hinge.limits;
            Assert.AreEqual(-10f, read.min);
            Assert.AreEqual(0.5f, read.maxBounce);
            Assert.AreEqual(0.25f, Hardness(read, "m_MinHardness"));
            Assert.AreEqual(0.75f, Hardness(read, "m_MaxHardness"));

            JointMotor motor = new JointMotor();
            motor.targetVelocity = 90;
            motor.force = 3;
            motor.freeSpin = true;
            hinge.motor = motor;
            Assert.IsTrue(hinge.motor.freeSpin);
            Assert.AreEqual(90f, hinge.motor.targetVelocity);
            hinge.useMotor = true;
            Assert.IsTrue(hinge.useMotor);
            Assert.IsFalse(hinge.useLimits);
        }

        [Test]
        public void JointAndControllerClassesHaveTheirCallCounts()
        {
            const BindingFlags declared = BindingFlags.DeclaredOnly | BindingFlags.Public | BindingFlags.NonPublic |
                                          BindingFlags.Static | BindingFlags.Instance;
            var cases = new[] {
                new { type = typeof(Joint), calls = 10 },
                new { type = typeof(HingeJoint), calls = 14 },
                new { type = typeof(SpringJoint), calls = 8 },
                new { type = typeof(FixedJoint), calls = 0 },
                new { type = typeof(CharacterJoint), calls = 16 },
                new { type = typeof(ConfigurableJoint), calls = 56 },
                new { type = typeof(CharacterController), calls = 17 },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.calls, c.type.GetMethods(declared).Count(m => (m.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0),
                                c.type.Name);
        }

        [Test]
        public void SoftLimitsKnowBothSpellingsOfBounciness()
        {
            SoftJointLimit limit = new SoftJointLimit();
            limit.bouncyness = 0.3f;
            Assert.AreEqual(0.3f, limit.bounciness);
            limit.bounciness = 0.6f;
            Assert.AreEqual(0.6f, limit.bouncyness);
        }

        [Test]
        public void ConnectedBodiesAndBreakLimitsAreKept()
        {
            GameObject made = Make("Joined", typeof(Rigidbody), typeof(SpringJoint));
            GameObject other = Make("Other", typeof(Rigidbody));
            SpringJoint spring = made.GetComponent<SpringJoint>();
            Assert.IsNull(spring.connectedBody);
            Assert.AreEqual(2f, spring.spring);
            Assert.AreEqual(0.5f, spring.maxDistance);
            spring.connectedBody = other.GetComponent<Rigidbody>();
            Assert.AreEqual(other.GetComponent<Rigidbody>(), spring.connectedBody);
            Object.DestroyImmediate(other.GetComponent<Rigidbody>());
            Assert.IsNull(spring.connectedBody);
            Assert.IsTrue(float.IsPositiveInfinity(spring.breakForce));
            spring.breakTorque = 12;
            Assert.AreEqual(12f, spring.breakTorque);
        }

        [Test]
        public void CharacterAndConfigurableJointsStartFromTheirDefaults()
        {
            GameObject made = Make("Limb", typeof(Rigidbody), typeof(CharacterJoint), typeof(ConfigurableJoint));
            CharacterJoint character = made.GetComponent<CharacterJoint>();
            Assert.AreEqual(-20f, character.lowTwistLimit.limit);
            Assert.AreEqual(70f, character.highTwistLimit.limit);
            Assert.AreEqual(new Vector3(0, 1, 0), character.swingAxis);
            Assert.AreEqual(50f, character.rotationDrive.positionSpring);
            ConfigurableJoint configurable = made.GetComponent<ConfigurableJoint>();
            Assert.AreEqual(ConfigurableJointMotion.Free, configurable.angularZMotion);
            Assert.AreEqual(5f, configurable.projectionAngle);
            configurable.xMotion = ConfigurableJointMotion.Locked;
            configurable.rotationDriveMode = RotationDriveMode.Slerp;
            JointDrive drive = new JointDrive();
            drive.mode = JointDriveMode.PositionAndVelocity;
            drive.maximumForce = 9;
            configurable.slerpDrive = drive;
            Assert.AreEqual(ConfigurableJointMotion.Locked, configurable.xMotion);
            Assert.AreEqual(RotationDriveMode.Slerp, configurable.rotationDriveMode);
            Assert.AreEqual(JointDriveMode.PositionAndVelocity, configurable.slerpDrive.mode);
            Assert.AreEqual(9f, configurable.slerpDrive.maximumForce);
        }

        [Test]
        public void ABrokenJointTellsItsObjectAndGoes()
        {
            GameObject made = Make("Weak", typeof(BoxCollider), typeof(Rigidbody), typeof(FixedJoint), typeof(JointBreakListener));
            made.GetComponent<Rigidbody>().mass = 2;
            FixedJoint joint = made.GetComponent<FixedJoint>();
            joint.breakForce = 10;
            PhysicsHost.Step(1);
            Assert.AreEqual("OnJointBreak:20", CallLog.Take());
            Assert.IsTrue(joint == null);
            Assert.IsNull(made.GetComponent<FixedJoint>());
        }

        [Test]
        public void ADestroyedJointRaisesAnEmptyNullReferenceException()
        {
            GameObject made = Make("Gone", typeof(Rigidbody), typeof(HingeJoint));
            HingeJoint hinge = made.GetComponent<HingeJoint>();
            Assert.AreEqual(0f, hinge.angle);
            Object.DestroyImmediate(hinge);
            NullReferenceException thrown = Assert.Throws<NullReferenceException>(delegate { float angle = hinge.angle; });
            Assert.AreEqual("", thrown.Message);
            Assert.Throws<NullReferenceException>(delegate { hinge.anchor = Vector3.zero; });
        }
    }
}
