using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Avatars built from scripts and the human model's facts, as scripts reach them.
    [TestFixture]
    public class AvatarApiTests
    {
        // The fifteen required bones of a small T-pose figure: transform, human bone, parent, local position.
        static readonly object[][] Figure =
        {
            new object[] { "Hips", "Hips", "Rig", new Vector3(0f, 1f, 0f) },
            new object[] { "Spine", "Spine", "Hips", new Vector3(0f, 0.2f, 0f) },
            new object[] { "Head", "Head", "Spine", new Vector3(0f, 0.5f, 0f) },
            new object[] { "ThighL", "LeftUpperLeg", "Hips", new Vector3(-0.1f, -0.05f, 0f) },
            new object[] { "ShinL", "LeftLowerLeg", "ThighL", new Vector3(0f, -0.45f, 0f) },
            new object[] { "FootL", "LeftFoot", "ShinL", new Vector3(0f, -0.42f, 0f) },
            new object[] { "ThighR", "RightUpperLeg", "Hips", new Vector3(0.1f, -0.05f, 0f) },
            new object[] { "ShinR", "RightLowerLeg", "ThighR", new Vector3(0f, -0.45f, 0f) },
            new object[] { "FootR", "RightFoot", "ShinR", new Vector3(0f, -0.42f, 0f) },
            new object[] { "ArmL", "LeftUpperArm", "Spine", new Vector3(-0.2f, 0.3f, 0f) },
            new object[] { "ForearmL", "LeftLowerArm", "ArmL", new Vector3(-0.27f, 0f, 0f) },
            new object[] { "HandL", "LeftHand", "ForearmL", new Vector3(-0.25f, 0f, 0f) },
            new object[] { "ArmR", "RightUpperArm", "Spine", new Vector3(0.2f, 0.3f, 0f) },
            new object[] { "ForearmR", "RightLowerArm", "ArmR", new Vector3(0.27f, 0f, 0f) },
            new object[] { "HandR", "RightHand", "ForearmR", new Vector3(0.25f, 0f, 0f) },
        };

        static GameObject MakeFigure(out HumanDescription description)
        {
            var made = new Dictionary<string, GameObject>();
            GameObject rig = new GameObject("Rig");
            made["Rig"] = rig;
            var human = new List<HumanBone>();
            var skeleton = new List<SkeletonBone> { new SkeletonBone { name = "Rig", rotation = Quaternion.identity, scale = Vector3.one } };
            foreach (object[] row in Figure)
            {
                GameObject bone = new GameObject((string)row[0]);
                bone.transform.parent = made[(string)row[2]].transform;
                bone.transform.localPosition = (Vector3)row[3];
                made[(string)row[0]] = bone;
                HumanLimit limit = new HumanLimit();
                limit.useDefaults = true;
                human.Add(new HumanBone { boneName = (string)row[0], humanName = (string)row[1], limit = limit });
                skeleton.Add(new SkeletonBone { name = (string)row[0], position = (Vector3)row[3], rotation = Quaternion.identity, scale = Vector3.one });
            }
            description = new HumanDescription();
            description.human = human.ToArray();
            description.skeleton = skeleton.ToArray();
            description.armTwist = 0.5f;
            description.foreArmTwist = 0.5f;
            description.upperLegTwist = 0.5f;
            description.legTwist = 0.5f;
            description.armStretch = 0.05f;
            description.legStretch = 0.05f;
            return rig;
        }

        static List<string> CaptureErrors(Action action)
        {
            var logged = new List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == LogType.Error)
                    logged.Add(condition);
            };
            Application.RegisterLogCallback(handler);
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
        public void HumanTraitAnswersFromTheHumanModel()
        {
            Assert.AreEqual(92, HumanTrait.MuscleCount);
            Assert.AreEqual(54, HumanTrait.BoneCount);
            Assert.AreEqual(15, HumanTrait.RequiredBoneCount);
            Assert.AreEqual(24, HumanTrait.BoneFromMuscle(52));
            Assert.AreEqual(-1, HumanTrait.BoneFromMuscle(92));
            Assert.AreEqual(55, HumanTrait.MuscleFromBone(26, 2));
            Assert.AreEqual(-1, HumanTrait.MuscleFromBone(3, 1));
            Assert.IsFalse(HumanTrait.RequiredBone(8));
            Assert.IsTrue(HumanTrait.RequiredBone(17));
            Assert.AreEqual(-80f, HumanTrait.GetMuscleDefaultMin(21));
            Assert.AreEqual(25f, HumanTrait.GetMuscleDefaultMax(53));
            string[] bones = HumanTrait.BoneName;
            string[] again = HumanTrait.BoneName;
            Assert.AreNotSame(bones, again);
            CollectionAssert.AreEqual(bones, again);
            Assert.AreEqual("Left Thumb Proximal", bones[24]);
            Assert.AreEqual("Right Little Distal", bones[53]);
            string[] muscles = HumanTrait.MuscleName;
            Assert.AreEqual(92, muscles.Length);
            Assert.AreEqual("Left Thumb Spread", muscles[53]);
            Assert.AreEqual("Right Little 3 Stretched", muscles[91]);
        }

        [Test]
        public void HumanLimitStoresUseDefaultsAsOneOrZero()
        {
            HumanLimit limit = new HumanLimit();
            Assert.IsFalse(limit.useDefaults);
            limit.useDefaults = true;
            Assert.IsTrue(limit.useDefaults);
            limit.min = new Vector3(-10f, -20f, -30f);
            limit.axisLength = 0.5f;
            Assert.AreEqual(new Vector3(-10f, -20f, -30f), limit.min);
            Assert.AreEqual(0.5f, limit.axisLength);
        }

        [Test]
        public void AnEmptyDescriptionGivesAnInvalidAvatarAndTheBuildersError()
        {
            GameObject rig = new GameObject("Lonely");
            try
            {
                Avatar avatar = null;
                List<string> errors = CaptureErrors(() => avatar = AvatarBuilder.BuildHumanAvatar(rig, new HumanDescription()));
                Assert.IsNotNull(avatar);
                Assert.IsFalse(avatar.isValid);
                Assert.IsFalse(avatar.isHuman);
                CollectionAssert.AreEqual(new[] { "AvatarBuilder 'Lonely': Required human bone 'Hips' not found" }, errors);
                Object.DestroyImmediate(avatar);
            }
            finally
            {
                Object.DestroyImmediate(rig);
            }
        }

        [Test]
        public void TheFigureBuildsAHumanAvatar()
        {
            HumanDescription description;
            GameObject rig = MakeFigure(out description);
            try
            {
                Avatar avatar = null;
                List<string> errors = CaptureErrors(() => avatar = AvatarBuilder.BuildHumanAvatar(rig, description));
                CollectionAssert.IsEmpty(errors);
                Assert.IsTrue(avatar.isValid);
                Assert.IsTrue(avatar.isHuman);
                Assert.IsTrue(HumanTrait.HasCollider(avatar, 0));
                Assert.IsTrue(HumanTrait.HasCollider(avatar, 18));
                Assert.IsFalse(HumanTrait.HasCollider(avatar, 8), "Chest is not mapped");
                Assert.IsFalse(HumanTrait.HasCollider(avatar, 24));
                avatar.SetParameter(6, 0.2f);
                avatar.SetMuscleMinMax(21, -10f, 10f);
                Object.DestroyImmediate(avatar);
                Assert.Throws<NullReferenceException>(() => { bool unused = avatar.isHuman; });
                Assert.Throws<NullReferenceException>(() => HumanTrait.HasCollider(avatar, 0));
            }
            finally
            {
                Object.DestroyImmediate(rig);
            }
        }

        [Test]
        public void GenericAvatarsFindTheirRootMotionTransform()
        {
            HumanDescription unused;
            GameObject rig = MakeFigure(out unused);
            try
            {
                Avatar plain = AvatarBuilder.BuildGenericAvatar(rig, null);
                Assert.IsTrue(plain.isValid);
                Assert.IsFalse(plain.isHuman);
                Avatar missing = null;
                List<string> errors = CaptureErrors(() => missing = AvatarBuilder.BuildGenericAvatar(rig, "Tail"));
                Assert.IsFalse(missing.isValid);
                CollectionAssert.AreEqual(new[] { "AvatarBuilder 'Rig': Cannot find root motion transform 'Tail'" }, errors);
                Object.DestroyImmediate(plain);
                Object.DestroyImmediate(missing);
                // A null root is refused before any avatar is made: none is left behind.
                int avatars = Object.FindObjectsOfType(typeof(Avatar)).Length;
                Assert.Throws<NullReferenceException>(() => AvatarBuilder.BuildGenericAvatar(null, ""));
                Assert.Throws<NullReferenceException>(() => AvatarBuilder.BuildHumanAvatar(null, new HumanDescription()));
                Assert.AreEqual(avatars, Object.FindObjectsOfType(typeof(Avatar)).Length);
            }
            finally
            {
                Object.DestroyImmediate(rig);
            }
        }
    }
}
