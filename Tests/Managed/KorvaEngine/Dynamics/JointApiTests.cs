using System;
using System.Collections.Generic;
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

        // The errors logged while the action runs, in order.
        static List<string> ErrorsLoggedBy(Action action)
        {
            var logged = new List<string>();
            Application.RegisterLogCallback((condition, stackTrace, type) =>
            {
                if (type == LogType.Error)
                    logged.Add(condition);
            });
            try
            {
                action();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            return logged;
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

        // A value the physics kit could not take is refused as the kit refuses it, so the component
        // never holds what its kit joint, body or material does not: a joint built again from the
        // stored values (on reactivation) would be refused by the kit, and gone.
        [Test]
        public void ValuesThatAreNotFiniteAreRefusedAndTheJointIsBuiltAgain()
        {
            GameObject wheel = Make("Wheel", typeof(SphereCollider), typeof(Rigidbody), typeof(HingeJoint));
            Rigidbody body = wheel.GetComponent<Rigidbody>();
            body.useGravity = false;
            body.angularDrag = 0;
            HingeJoint hinge = wheel.GetComponent<HingeJoint>();
            hinge.axis = Vector3.up;
            JointMotor motor = new JointMotor();
            motor.targetVelocity = 180;
            motor.force = 100;
            hinge.motor = motor;
            hinge.useMotor = true;
            // Placed before its joints are made: a joint to the world holds its body where it was
            // made, and would pull the limb back into the wheel.
            GameObject limb = Make("Limb", typeof(BoxCollider), typeof(Rigidbody));
            limb.transform.position = new Vector3(10, 0, 0);
            CharacterJoint character = limb.AddComponent<CharacterJoint>();
            ConfigurableJoint configurable = limb.AddComponent<ConfigurableJoint>();
            PhysicMaterial ice = new PhysicMaterial("Ice");
            ice.dynamicFriction = 0.1f;
            List<string> logged = ErrorsLoggedBy(() =>
            {
                JointMotor spinning = motor;
                spinning.targetVelocity = float.NaN;
                hinge.motor = spinning;
                JointSpring spring = new JointSpring();
                spring.spring = float.PositiveInfinity;
                hinge.spring = spring;
                SoftJointLimit twist = character.lowTwistLimit;
                twist.limit = float.NaN;
                character.lowTwistLimit = twist;
                character.targetAngularVelocity = new Vector3(float.NegativeInfinity, 0, 0);
                JointDrive drive = new JointDrive();
                drive.positionSpring = float.NaN;
                configurable.xDrive = drive;
                configurable.projectionDistance = float.PositiveInfinity;
                configurable.targetRotation = new Quaternion(0, float.NaN, 0, 1);
                body.mass = float.PositiveInfinity;
                ice.dynamicFriction = float.NaN;
                ice.staticFriction = float.PositiveInfinity;
            });
            CollectionAssert.AreEqual(new[]
            {
                "Attempt to set HingeJoint.motor to NaN value ignored!",
                "Attempt to set HingeJoint.spring to infinite value ignored!",
                "Attempt to set CharacterJoint.lowTwistLimit to NaN value ignored!",
                "Attempt to set CharacterJoint.targetAngularVelocity to infinite value ignored!",
                "Attempt to set ConfigurableJoint.xDrive to NaN value ignored!",
                "Attempt to set ConfigurableJoint.projectionDistance to infinite value ignored!",
                "Attempt to set ConfigurableJoint.targetRotation to NaN value ignored!",
                "Attempt to set Rigidbody.mass to infinite value ignored!",
                "Attempt to set PhysicMaterial.dynamicFriction to NaN value ignored!",
                "Attempt to set PhysicMaterial.staticFriction to infinite value ignored!",
            }, logged);
            Assert.AreEqual(180f, hinge.motor.targetVelocity);
            Assert.AreEqual(0f, hinge.spring.spring);
            Assert.AreEqual(-20f, character.lowTwistLimit.limit);
            Assert.AreEqual(Vector3.zero, character.targetAngularVelocity);
            Assert.AreEqual(0f, configurable.xDrive.positionSpring);
            Assert.AreEqual(0.1f, configurable.projectionDistance);
            Assert.AreEqual(1f, configurable.targetRotation.w);
            Assert.AreEqual(1f, body.mass);
            Assert.AreEqual(0.1f, ice.dynamicFriction);
            Assert.AreEqual(0.4f, ice.staticFriction);
            Object.DestroyImmediate(ice);

            wheel.SetActive(false);
            wheel.SetActive(true);
            PhysicsHost.Step(20);
            // Without a kit joint the velocity reads 0; the motor, ample for a free wheel, holds its
            // target.
            Assert.AreEqual(180f, hinge.velocity, 9f, "the hinge was built again with its motor");
            Assert.Less(wheel.transform.position.magnitude, 0.01f, "nothing hit the wheel");
            Assert.IsFalse(float.IsNaN(wheel.transform.position.x) || float.IsInfinity(wheel.transform.position.x));
        }
    

        // A sphere whose body, without gravity and with that drag, a constant force pushes.
        ConstantForce Pusher(float drag)
        {
            GameObject pusher = Make("Pusher", typeof(SphereCollider), typeof(Rigidbody), typeof(ConstantForce));
            Rigidbody body = pusher.GetComponent<Rigidbody>();
            body.useGravity = false;
            body.drag = drag;
            return pusher.GetComponent<ConstantForce>();
        }

        // A constant force is added before every physics step, as the player's fixed step runs it:
        // semi-implicit Euler (v += F / m dt, then x += v dt) gives after n steps
        // v = n F / m dt and x = F / m dt^2 n (n + 1) / 2.
        [Test]
        public void AConstantForcePushesItsBodyEveryFixedStep()
        {
            ConstantForce push = Pusher(0f);
            Rigidbody body = push.GetComponent<Rigidbody>();
            body.mass = 2;
            push.force = new Vector3(4, 0, 0);
            float step = Time.fixedDeltaTime;
            PhysicsHost.Step(10);
            Assert.AreEqual(10 * 2f * step, body.velocity.x, 1e-4f);
            Assert.AreEqual(2f * step * step * 55, push.transform.position.x, 1e-4f);
        }

        [Test]
        public void ForcesAndDragsThatAreNotFiniteAreRefused()
        {
            ConstantForce push = Pusher(0.5f);
            Rigidbody body = push.GetComponent<Rigidbody>();
            body.angularDrag = 0.25f;
            push.force = new Vector3(1, 0, 0);
            List<string> logged = ErrorsLoggedBy(() =>
            {
                push.force = new Vector3(float.NaN, 0, 0);
                push.relativeForce = new Vector3(0, float.PositiveInfinity, 0);
                push.torque = new Vector3(0, 0, float.NegativeInfinity);
                push.relativeTorque = new Vector3(float.NaN, float.PositiveInfinity, 0);
                body.drag = float.NaN;
                body.angularDrag = float.PositiveInfinity;
            });
            CollectionAssert.AreEqual(new[]
            {
                "Attempt to set ConstantForce.force to NaN value ignored!",
                "Attempt to set ConstantForce.relativeForce to infinite value ignored!",
                "Attempt to set ConstantForce.torque to infinite value ignored!",
                "Attempt to set ConstantForce.relativeTorque to NaN value ignored!",
                "Attempt to set Rigidbody.drag to NaN value ignored!",
                "Attempt to set Rigidbody.angularDrag to infinite value ignored!",
            }, logged);
            Assert.AreEqual(new Vector3(1, 0, 0), push.force);
            Assert.AreEqual(Vector3.zero, push.relativeForce);
            Assert.AreEqual(Vector3.zero, push.torque);
            Assert.AreEqual(Vector3.zero, push.relativeTorque);
            Assert.AreEqual(0.5f, body.drag);
            Assert.AreEqual(0.25f, body.angularDrag);
        }
    }
}
