using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The Animator API as scripts reach it; an animator without avatar and controller is unbound.
    [TestFixture]
    public class AnimatorApiTests
    {
        // Expected values from Python's zlib.crc32.
        [Test]
        public void StringToHashIsTheCrc32OfTheUtf8Bytes()
        {
            Assert.AreEqual(891568578, Animator.StringToHash("abc"));
            Assert.AreEqual(235179326, Animator.StringToHash("\u00e9"));
            Assert.AreEqual(0, Animator.StringToHash(""));
            Assert.AreEqual(0, Animator.StringToHash(null));
        }

        [Test]
        public void AnUnboundAnimatorAnswersNeutrally()
        {
            GameObject made = new GameObject("Animated", typeof(Animator));
            try
            {
                Animator animator = made.GetComponent<Animator>();
                animator.logWarnings = false;
                Assert.IsFalse(animator.isInManagerList);
                Assert.AreEqual(0, animator.layerCount);
                Assert.AreEqual(1f, animator.GetLayerWeight(0));
                Assert.AreEqual(0f, animator.GetLayerWeight(1));
                Assert.AreEqual(0f, animator.GetFloat("Speed"));
                // Unbound, the quaternion query fails and answers the identity.
                Assert.AreEqual(Quaternion.identity, animator.GetQuaternion("Turn"));
                Assert.AreEqual(Vector3.zero, animator.GetVector("Aim"));
                Assert.IsFalse(animator.IsParameterControlledByCurve("Speed"));
                Assert.IsNull(animator.runtimeAnimatorController);
                Assert.AreEqual(AnimatorCullingMode.BasedOnRenderers, animator.cullingMode);
                Assert.IsTrue(animator.applyRootMotion);
                animator.speed = -1f;
                Assert.AreEqual(-1f, animator.speed);
                var log = new System.Collections.Generic.List<string>();
                Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
                try
                {
                    animator.speed = float.NaN;
                    animator.speed = float.PositiveInfinity;
                }
                finally
                {
                    Application.RegisterLogCallback(null);
                }
                Assert.AreEqual(-1f, animator.speed, "a speed that is not finite is refused");
                CollectionAssert.AreEqual(new[] {
                    "Warning Animator.speed: NaN is not a finite number; the speed stays -1",
                    "Warning Animator.speed: +Infinity is not a finite number; the speed stays -1" }, log);
                animator.Update(0.1f);
                Assert.AreEqual(Vector3.zero, animator.deltaPosition);
            }
            finally
            {
                Object.DestroyImmediate(made);
            }
        }

        // The parameter calls report a failure as the animator's warning, and only while its
        // warnings flag is set; the curve query reports no code of its own either.
        [Test]
        public void ParameterFailuresWarnOnlyWithLogWarnings()
        {
            GameObject made = new GameObject("Animated", typeof(Animator));
            var log = new System.Collections.Generic.List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
            try
            {
                Animator animator = made.GetComponent<Animator>();
                animator.logWarnings = true;
                animator.SetFloat("Speed", 1f);
                Assert.AreEqual(0f, animator.GetFloat("Speed"));
                animator.SetInteger(12345, 2);
                Assert.IsFalse(animator.IsParameterControlledByCurve("Speed"));
                CollectionAssert.AreEqual(new[]
                {
                    "Warning Animator has not been initialized.", "Warning Animator has not been initialized.",
                    "Warning Animator has not been initialized.", "Warning Animator has not been initialized.",
                }, log);

                log.Clear();
                animator.logWarnings = false;
                animator.SetFloat("Speed", 1f);
                Assert.AreEqual(0f, animator.GetFloat("Speed"));
                animator.SetBool(null, true);
                Assert.IsFalse(animator.IsParameterControlledByCurve("Speed"));
                CollectionAssert.IsEmpty(log, "without the warnings flag nothing is told");
            }
            finally
            {
                Application.RegisterLogCallback(null);
                Object.DestroyImmediate(made);
            }
        }

        [Test]
        public void TheRecorderTimesFollowTheFramesOnly()
        {
            GameObject made = new GameObject("Animated", typeof(Animator));
            Animator animator = made.GetComponent<Animator>();
            animator.logWarnings = false;
            Assert.AreEqual(-1f, animator.recorderStartTime);
            animator.recorderStartTime = 3f;
            animator.recorderStopTime = 4f;
            Assert.AreEqual(-1f, animator.recorderStartTime);
            Assert.AreEqual(-1f, animator.recorderStopTime);
            Assert.AreEqual(-1f, animator.playbackTime, "not in playback");
            Object.DestroyImmediate(made);
            // The setters do nothing natively, not even look at the animator.
            animator.recorderStartTime = 1f;
            animator.recorderStopTime = 1f;
            Assert.Throws<NullReferenceException>(() => animator.StartRecording(5));
        }

        [Test]
        public void ADestroyedAnimatorThrowsABareNullReference()
        {
            GameObject made = new GameObject("Animated", typeof(Animator));
            Animator animator = made.GetComponent<Animator>();
            Object.DestroyImmediate(made);
            NullReferenceException thrown = Assert.Throws<NullReferenceException>(() => { float unused = animator.speed; });
            Assert.IsTrue(thrown.Message == "" || thrown.Message == null, thrown.Message);
        }
    }
}
