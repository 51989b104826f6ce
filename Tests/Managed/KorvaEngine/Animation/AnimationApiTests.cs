using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The Animation, AnimationState, AnimationClip and AnimationEvent API as scripts use it.
    [TestFixture]
    public class AnimationApiTests
    {
        GameObject m_Made;
        Animation m_Animation;

        static AnimationClip Clip(string name, float length)
        {
            AnimationClip clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, length, 1f));
            return clip;
        }

        [SetUp]
        public void MakeAnimation()
        {
            m_Made = new GameObject("Animated", typeof(Animation));
            m_Animation = m_Made.GetComponent<Animation>();
            m_Animation.AddClip(Clip("Walk", 2f), "Walk");
            m_Animation.AddClip(Clip("Run", 1f), "Run");
        }

        [TearDown]
        public void DestroyAnimation()
        {
            Object.DestroyImmediate(m_Made);
        }

        [Test]
        public void StatesByNameAndByEnumeration()
        {
            Assert.AreEqual(2, m_Animation.GetClipCount());
            AnimationState walk = m_Animation["Walk"];
            Assert.IsNotNull(walk);
            Assert.AreEqual("Walk", walk.name);
            Assert.AreEqual(2f, walk.length);
            Assert.AreEqual(2f, walk.clip.length);
            Assert.IsTrue(walk == m_Animation["Walk"], "one managed object per state");
            Assert.AreEqual(walk.GetHashCode(), m_Animation["Walk"].GetHashCode());
            Assert.IsNull(m_Animation["Nothing"]);
            var names = new List<string>();
            foreach (AnimationState state in m_Animation)
                names.Add(state.name);
            CollectionAssert.AreEquivalent(new[] { "Walk", "Run" }, names);

            System.Collections.IEnumerator enumerator = m_Animation.GetEnumerator();
            var beforeFirst = Assert.Throws<KorvaException>(() => { object current = enumerator.Current; });
            Assert.AreEqual("Animation State out of bounds!", beforeFirst.Message);
        }

        [Test]
        public void PlayingAndTimes()
        {
            Assert.IsTrue(m_Animation.Play("Walk"));
            Assert.IsTrue(m_Animation.isPlaying);
            Assert.IsTrue(m_Animation.IsPlaying("Walk"));
            AnimationState walk = m_Animation["Walk"];
            walk.normalizedTime = 0.5f;
            Assert.AreEqual(1f, walk.time, 1e-6f);
            walk.speed = 2f;
            Assert.AreEqual(1f, walk.normalizedSpeed, 1e-6f);
            m_Animation.Sample();
            Assert.AreEqual(0.5f, m_Made.transform.localPosition.x, 1e-4f);
            AnimationState queued = m_Animation.PlayQueued("Run");
            Assert.AreEqual("Run - Queued Clone", queued.name);
            m_Animation.Stop();
            Assert.IsFalse(m_Animation.isPlaying);
            m_Animation.Blend("Run");
            Assert.IsTrue(m_Animation["Run"].enabled);
            Assert.IsTrue(m_Animation.Play("Nothing"), "a missing name is logged, not raised");
        }

        // A NaN from a script is refused with an error: sampled, it would reach the transform.
        [Test]
        public void ANaNSetOnAStateIsRefused()
        {
            var logged = new List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == LogType.Error)
                    logged.Add(condition);
            };
            AnimationState walk = m_Animation["Walk"];
            m_Animation.Play("Walk");
            walk.time = 1f;
            walk.speed = 2f;
            walk.weight = 0.5f;
            Application.RegisterLogCallback(handler);
            try
            {
                walk.time = float.NaN;
                walk.normalizedTime = float.NaN;
                walk.speed = float.NaN;
                walk.normalizedSpeed = float.NaN;
                walk.weight = float.NaN;
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.AreEqual(1f, walk.time);
            Assert.AreEqual(2f, walk.speed);
            Assert.AreEqual(0.5f, walk.weight);
            CollectionAssert.AreEqual(new[]
            {
                "Attempt to set AnimationState.time to NaN value from script ignored!",
                "Attempt to set AnimationState.normalizedTime to NaN value from script ignored!",
                "Attempt to set AnimationState.speed to NaN value from script ignored!",
                "Attempt to set AnimationState.normalizedSpeed to NaN value from script ignored!",
                "Attempt to set AnimationState.weight to NaN value from script ignored!",
            }, logged);
            m_Animation.Sample();
            Assert.AreEqual(0.5f, m_Made.transform.localPosition.x, 1e-4f);
        }

        [Test]
        public void RemovingClipsDetachesTheirStates()
        {
            AnimationState run = m_Animation["Run"];
            m_Animation.RemoveClip("Run");
            Assert.AreEqual(1, m_Animation.GetClipCount());
            Assert.IsTrue(run == null, "a removed state's reference equals null");
            Assert.Throws<NullReferenceException>(() => { float t = run.time; });
            Assert.Throws<NullReferenceException>(() => m_Animation.AddClip(null, "None"));
        }

        [Test]
        public void CullingSettings()
        {
            m_Animation.cullingType = AnimationCullingType.BasedOnClipBounds;
            m_Animation.animateOnlyIfVisible = false;
            Assert.AreEqual(AnimationCullingType.AlwaysAnimate, m_Animation.cullingType);
            Assert.AreEqual(Vector3.zero, m_Animation.localBounds.center);
            m_Animation.localBounds = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 2f, 2f));
            Assert.AreEqual(AnimationCullingType.BasedOnUserBounds, m_Animation.cullingType);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), m_Animation.localBounds.center);
            m_Animation.animateOnlyIfVisible = true;
            Assert.IsTrue(m_Animation.animateOnlyIfVisible);
        }

        [Test]
        public void ClipsAndEvents()
        {
            AnimationClip clip = new AnimationClip();
            Assert.AreEqual(clip.length, clip.stopTime);
            AnimationEvent evt = new AnimationEvent();
            Assert.IsTrue(ScriptHost.IsFreedAtExit(evt), "the event's record is freed at exit when no finalizer ran");
            Assert.AreEqual(0f, evt.time);
            Assert.AreEqual("", evt.functionName);
            Assert.AreEqual("", evt.stringParameter);
            evt.time = 0.25f;
            evt.functionName = "Hit";
            clip.AddEvent(evt);
            evt.time = 5f;
            Assert.AreEqual(0.25f, clip.startTime, "the clip holds a copy");
            var noEvent = Assert.Throws<NullReferenceException>(() => clip.AddEvent(null));
            Assert.AreEqual("(null)", noEvent.Message);
            var noType = Assert.Throws<NullReferenceException>(() => clip.SetCurve("", null, "x", new AnimationCurve()));
            Assert.AreEqual("(null)", noType.Message);
        }
    }
}
