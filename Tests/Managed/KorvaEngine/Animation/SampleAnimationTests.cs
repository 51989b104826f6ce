using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // GameObject.SampleAnimation poses a hierarchy from a clip without an Animation component;
    // PlayAnimation and StopAnimation only report that they are gone.
    [TestFixture]
    public class SampleAnimationTests : SceneFixture
    {
        static AnimationCurve Constant(float value)
        {
            return AnimationCurve.Linear(0f, value, 1f, value);
        }

        [Test]
        public void TheTimeIsWrappedByTheClipsOwnWrapMode()
        {
            // localPosition.x runs linearly from 0 to 4 over the range 0..2.
            var cases = new[]
            {
                new { mode = WrapMode.Loop, time = 2.5f, x = 1f },
                new { mode = WrapMode.PingPong, time = 2.5f, x = 3f },
                new { mode = WrapMode.ClampForever, time = 2.5f, x = 4f },
                new { mode = WrapMode.Once, time = -1f, x = 0f },
                new { mode = WrapMode.Loop, time = 0.5f, x = 1f },
                new { mode = WrapMode.PingPong, time = 5.5f, x = 3f },
            };
            GameObject root = Make("Root");
            GameObject arm = MakeChild(root, "Arm");
            foreach (var c in cases)
            {
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("Arm", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 2f, 4f));
                clip.wrapMode = c.mode;
                root.SampleAnimation(clip, c.time);
                Assert.AreEqual(c.x, arm.transform.localPosition.x, 1e-4f, c.mode + " at " + c.time);
                Assert.AreEqual(0f, root.transform.localPosition.x, "the root has no curve");
            }
        }

        [Test]
        public void RotationsAreNormalisedAndANearZeroOneBecomesTheIdentity()
        {
            var cases = new[]
            {
                new { q = new Quaternion(0f, 0f, 2f, 2f), expected = new Quaternion(0f, 0f, 0.70710678f, 0.70710678f) },
                new { q = new Quaternion(0f, 0f, 0f, 0.000001f), expected = new Quaternion(0f, 0f, 0f, 1f) },
                new { q = new Quaternion(0f, 0f, 0f, 0f), expected = new Quaternion(0f, 0f, 0f, 1f) },
            };
            GameObject posed = Make("Posed");
            foreach (var c in cases)
            {
                posed.transform.localRotation = new Quaternion(1f, 0f, 0f, 0f);
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localRotation.x", Constant(c.q.x));
                clip.SetCurve("", typeof(Transform), "localRotation.y", Constant(c.q.y));
                clip.SetCurve("", typeof(Transform), "localRotation.z", Constant(c.q.z));
                clip.SetCurve("", typeof(Transform), "localRotation.w", Constant(c.q.w));
                posed.SampleAnimation(clip, 0.5f);
                Quaternion got = posed.transform.localRotation;
                Assert.AreEqual(c.expected.x, got.x, 1e-5f);
                Assert.AreEqual(c.expected.y, got.y, 1e-5f);
                Assert.AreEqual(c.expected.z, got.z, 1e-5f);
                Assert.AreEqual(c.expected.w, got.w, 1e-5f);
            }
            // The transform takes the new rotation: a point turns 90 degrees about z.
            AnimationClip quarter = new AnimationClip();
            quarter.SetCurve("", typeof(Transform), "localRotation.z", Constant(2f));
            quarter.SetCurve("", typeof(Transform), "localRotation.w", Constant(2f));
            posed.SampleAnimation(quarter, 0f);
            Vector3 turned = posed.transform.TransformPoint(new Vector3(1f, 0f, 0f));
            Assert.AreEqual(0f, turned.x, 1e-5f);
            Assert.AreEqual(1f, turned.y, 1e-5f);
        }

        [Test]
        public void FloatAndBoolPropertiesOfComponentsAreWritten()
        {
            GameObject lamp = Make("Lamp", typeof(Light));
            Light light = lamp.light;
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Light), "m_Intensity", AnimationCurve.Linear(0f, 0f, 1f, 2f));
            clip.SetCurve("", typeof(Light), "m_Enabled", Constant(0.0005f));
            lamp.SampleAnimation(clip, 0.25f);
            Assert.AreEqual(0.5f, light.intensity, 1e-5f);
            Assert.IsFalse(light.enabled, "0.0005 is false");
            clip.SetCurve("", typeof(Light), "m_Enabled", Constant(-0.002f));
            lamp.SampleAnimation(clip, 0.25f);
            Assert.IsTrue(light.enabled, "-0.002 is true");
        }

        [Test]
        public void ScriptFieldsBindThroughWhatTheScriptSerializes()
        {
            GameObject holder = Make("Scripted", typeof(AnimatedFields));
            var script = (AnimatedFields)holder.GetComponent(typeof(AnimatedFields));
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(AnimatedFields), "speed", AnimationCurve.Linear(0f, 0f, 1f, 4f));
            clip.SetCurve("", typeof(AnimatedFields), "lit", Constant(1f));
            clip.SetCurve("", typeof(AnimatedFields), "offset.y", Constant(3f));
            clip.SetCurve("", typeof(AnimatedFields), "unsaved", Constant(7f));
            holder.SampleAnimation(clip, 0.5f);
            Assert.AreEqual(2f, script.speed, 1e-5f);
            Assert.IsTrue(script.lit);
            Assert.AreEqual(new Vector3(0f, 3f, 0f), script.offset);
            Assert.AreEqual(0f, script.Unsaved, "a private field the script does not serialize is not bound");
            Assert.IsTrue(script.enabled);

            AnimationClip off = new AnimationClip();
            off.SetCurve("", typeof(AnimatedFields), "m_Enabled", Constant(0f));
            holder.SampleAnimation(off, 0f);
            Assert.IsFalse(script.enabled, "the behaviour's own toggle binds as well");
        }

        [Test]
        public void WhatDoesNotBindOrHasOneKeyIsSkipped()
        {
            GameObject root = Make("Skipping");
            root.transform.localPosition = new Vector3(7f, 8f, 9f);
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("Nobody", typeof(Transform), "localPosition.x", Constant(1f));
            clip.SetCurve("", typeof(Light), "m_Intensity", Constant(3f));
            clip.SetCurve("", typeof(Transform), "localPosition.y", new AnimationCurve(new Keyframe(0f, 1f)));
            root.SampleAnimation(clip, 0.5f);
            Assert.AreEqual(new Vector3(7f, 8f, 9f), root.transform.localPosition);
            Assert.Throws<NullReferenceException>(delegate { root.SampleAnimation(null, 0f); });
        }

        [Test]
        public void PlayAndStopAnimationOnlyReportAnError()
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
                GameObject made = Make("Old", typeof(Animation));
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 1f, 1f));
                made.animation.AddClip(clip, "Move");
                made.PlayAnimation(clip);
                made.StopAnimation();
                Assert.IsFalse(made.animation.isPlaying);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            CollectionAssert.AreEqual(new[]
            {
                "gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();",
                "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();",
            }, logged);
        }
    }
}
