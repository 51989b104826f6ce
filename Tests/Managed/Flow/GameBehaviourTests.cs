using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    public class ProbeBehaviour : GameBehaviour
    {
    }

    public class ProbeSingleton : SceneSingleton
    {
        public static ProbeSingleton GetProbe() { return (ProbeSingleton)GetInstance(); }
    }

    // The component caches, the shortcuts and the static time functions; the scene singleton.
    [TestFixture]
    public class GameBehaviourTests : GameFixture
    {
        [Test]
        public void CachesFetchAgainWhenMissingOrDestroyed()
        {
            GameObject go = Make("cached");
            ProbeBehaviour probe = go.AddComponent<ProbeBehaviour>();
            Assert.AreSame(go, probe.GetGameObject());
            Assert.AreSame(go.transform, probe.GetTransform());
            Assert.IsTrue(probe.GetRigidbody() == null, "no rigid body yet");
            Assert.IsTrue(probe.GetCollider() == null, "no collider yet");
            Assert.IsTrue(probe.GetAnimation() == null, "no animation yet");

            // A component that did not exist is looked up again once it does.
            Rigidbody body = go.AddComponent<Rigidbody>();
            BoxCollider box = go.AddComponent<BoxCollider>();
            Animation animation = go.AddComponent<Animation>();
            Assert.AreSame(body, probe.GetRigidbody());
            Assert.AreSame(box, probe.GetCollider());
            Assert.AreSame(animation, probe.GetAnimation());

            // A destroyed one is not handed out stale.
            KorvaEngine.Object.DestroyImmediate(body);
            KorvaEngine.Object.DestroyImmediate(box);
            Assert.IsTrue(probe.GetRigidbody() == null, "the destroyed rigid body is gone");
            Assert.IsTrue(probe.GetCollider() == null, "the destroyed collider is gone");
            Rigidbody second = go.AddComponent<Rigidbody>();
            SphereCollider sphere = go.AddComponent<SphereCollider>();
            Assert.AreSame(second, probe.GetRigidbody());
            Assert.AreSame(sphere, probe.GetCollider());
        }

        [Test]
        public void ShortcutsActOnTheObject()
        {
            GameObject parent = Make("parent");
            GameObject go = Make("child");
            go.transform.parent = parent.transform;
            parent.transform.position = new Vector3(10f, 0f, 0f);
            ProbeBehaviour probe = go.AddComponent<ProbeBehaviour>();

            probe.SetLocalPosition(new Vector3(1f, 2f, 3f));
            Assert.AreEqual(new Vector3(11f, 2f, 3f), probe.GetPosition());
            probe.SetPosition(new Vector3(0f, 5f, 0f));
            Assert.AreEqual(new Vector3(-10f, 5f, 0f), probe.GetLocalPosition());
            Quaternion turn = Quaternion.Euler(0f, 90f, 0f);
            probe.SetRotation(turn);
            Assert.IsTrue(turn == probe.GetRotation());

            parent.SetActive(false);
            Assert.IsTrue(probe.IsActiveSelf());
            Assert.IsFalse(probe.IsActiveInHierarchy());
            parent.SetActive(true);
            probe.SetActive(false);
            Assert.IsFalse(go.activeSelf);
        }

        [Test]
        public void TimeScaleFunctions()
        {
            GameBehaviour.SetSlowMotion();
            Assert.AreEqual(0.1f, GameBehaviour.GetTimeScale());
            GameBehaviour.PauseTime();
            Assert.AreEqual(0f, Time.timeScale);
            GameBehaviour.ResumeTime();
            Assert.AreEqual(0.1f, Time.timeScale, "resume puts back the paused scale");

            GameBehaviour.SetNormalSpeed();
            GameBehaviour.PauseTime();
            Time.timeScale = 0.5f;
            GameBehaviour.ResumeTime();
            Assert.AreEqual(0.5f, Time.timeScale, "resume leaves a scale other than 0 alone");
            GameBehaviour.ResetTimeScale();
            Assert.AreEqual(1f, Time.timeScale);
        }

        [Test]
        public void TimeFunctionsFollowTheEngine()
        {
            GameBehaviour.SetNormalSpeed();
            RunFrames(2);
            float now = GameBehaviour.GetTime();
            Assert.AreEqual(0f, GameBehaviour.GetElapsed(now), "the same frame's time");
            Assert.AreEqual(Time.time, now);
            Assert.AreEqual(Time.deltaTime, GameBehaviour.GetDeltaTime());
            Assert.AreEqual(Time.fixedDeltaTime, GameBehaviour.GetFixedDeltaTime());

            // Real time runs on while the game's time stands still.
            GameBehaviour.PauseTime();
            float real = GameBehaviour.GetRealtime();
            RunFrame(0.25f);
            Assert.AreEqual(now, GameBehaviour.GetTime(), 1e-6f, "game time stood still");
            Assert.AreEqual(0.25f, GameBehaviour.GetRealtime() - real, 1e-4f);
        }

        [Test]
        public void DaysToSeconds()
        {
            int[,] cases = { { 0, 0 }, { 1, 86400 }, { 7, 604800 }, { 30, 2592000 }, { -2, -172800 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual((float)cases[i, 1], GameBehaviour.DaysToSeconds(cases[i, 0]), "days " + cases[i, 0]);
        }

        [Test]
        public void TheLastSingletonToWakeIsTheInstance()
        {
            ProbeSingleton first = Make("first").AddComponent<ProbeSingleton>();
            Assert.AreSame(first, ProbeSingleton.GetProbe());
            GameObject later = Make("second");
            later.SetActive(false);
            ProbeSingleton second = later.AddComponent<ProbeSingleton>();
            Assert.AreSame(first, SceneSingleton.GetInstance(), "an inactive object has not woken");
            later.SetActive(true);
            Assert.AreSame(second, SceneSingleton.GetInstance());
            KorvaEngine.Object.DestroyImmediate(later);
            Assert.IsTrue(SceneSingleton.GetInstance() == null, "a destroyed instance tests as null");
        }
    }
}
