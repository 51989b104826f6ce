using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lane camera rig through a throw: which clip plays for each action, the follow set's rig
    // after the ball (never below its lowest height), the look set's pivot turned to the lane's
    // centre line, clips the scenery leaves out, and the ready sound a throw view sounds after its
    // delay but in the single-player stages' mode.
    [TestFixture]
    public class LaneCameraTests : GameFixture
    {
        static readonly Vector3 Home = new Vector3(0f, 1.9f, 2.6f);
        static readonly Vector3 PivotPlace = new Vector3(0f, 2.2f, 3.0f);
        int m_SavedMode;
        GameObject m_Rig;
        LaneCamera m_Camera;
        Animation m_Animation;
        Transform m_Pivot;
        GameBehaviour m_Ball;

        protected override void BeforeEachTest()
        {
            m_SavedMode = GameModeState.GetInstance().GetMode();
            m_Ball = Make("ball").AddComponent<GameBehaviour>();
            m_Ball.transform.position = new Vector3(0.1f, 0.11f, 0f);
            m_Rig = Make("rig");
            m_Rig.transform.position = Home;
            m_Pivot = Make("pivot").transform;
            m_Pivot.parent = m_Rig.transform;
            m_Pivot.position = PivotPlace;
            m_Animation = m_Rig.AddComponent<Animation>();
            m_Camera = m_Rig.AddComponent<LaneCamera>();
            m_Camera.target = m_Ball;
            m_Camera.lookPivot = m_Pivot;
        }

        [TearDown]
        public void RestoreMode()
        {
            GameModeState.GetInstance().SetMode(m_SavedMode);
        }

        // A clip long enough to be still playing when looked at; its curve moves nothing of the rig.
        AnimationClip Clip(string name)
        {
            var clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("absent", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 30f, 1f));
            return Keep(clip);
        }

        void SetUpAllClips()
        {
            m_Camera.Setup(new[] { Clip("idle") }, Clip("follow start"), Clip("follow track"), Clip("follow end"),
                           Clip("look start"), Clip("look track"), Clip("look end"));
        }

        static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less((expected - actual).magnitude, 1e-4f, what + ": " + expected + " expected, " + actual + " found");
        }

        [Test]
        public void AFollowedThrowPlaysItsClipsInTurnAndTheRigStaysAboveItsLowestHeight()
        {
            SetUpAllClips();
            Assert.AreEqual(LaneCamera.ActionIdle, m_Camera.GetAction());
            Assert.IsTrue(m_Animation.IsPlaying("idle-0"), "the one idle clip");
            // Entering the stretch while idle only records the offset.
            m_Camera.BeginTrack();
            Assert.AreEqual(LaneCamera.ActionIdle, m_Camera.GetAction());
            Assert.IsTrue(m_Animation.IsPlaying("idle-0"));

            m_Rig.transform.position = new Vector3(1f, 1f, 1f);
            m_Camera.StartThrowView(true);
            AssertNear(Home, m_Rig.transform.position, "the throw view starts from the home pose");
            Assert.AreEqual(LaneCamera.ActionStart, m_Camera.GetAction());
            Assert.IsTrue(m_Animation.IsPlaying("throw-start"));
            m_Camera.EndTrack();
            Assert.AreEqual(LaneCamera.ActionStart, m_Camera.GetAction(), "leaving outside the stretch does nothing");

            m_Ball.transform.position = new Vector3(0.2f, 0.11f, -1f);
            m_Camera.BeginTrack();
            Assert.AreEqual(LaneCamera.ActionTrack, m_Camera.GetAction());
            Assert.IsTrue(m_Animation.IsPlaying("throw-track"));
            // The offset is taken from the centre line at the ball's height and distance: the
            // rig keeps x 0 wherever the ball is across the lane.
            Vector3 offset = Home - new Vector3(0f, 0.11f, -1f);
            m_Ball.transform.position = new Vector3(-0.4f, 0.3f, -9f);
            RunFrame(FrameSeconds);
            AssertNear(new Vector3(0f, 0.3f, -9f) + offset, m_Rig.transform.position, "following");
            // Into the pit: the rig would drop below 1.65 m, and stops there.
            m_Ball.transform.position = new Vector3(0.3f, -1.5f, -19f);
            RunFrame(FrameSeconds);
            Assert.AreEqual(1.65f, m_Rig.transform.position.y, 1e-5f);
            Assert.AreEqual(-19f + offset.z, m_Rig.transform.position.z, 1e-4f);

            m_Camera.EndTrack();
            Assert.AreEqual(LaneCamera.ActionEnd, m_Camera.GetAction());
            Assert.IsTrue(m_Animation.IsPlaying("throw-end"));
            Vector3 stopped = m_Rig.transform.position;
            m_Ball.transform.position = new Vector3(0f, 0.11f, -5f);
            RunFrame(FrameSeconds);
            AssertNear(stopped, m_Rig.transform.position, "after the stretch the rig no longer follows");
            m_Camera.Idle();
            Assert.AreEqual(LaneCamera.ActionIdle, m_Camera.GetAction());
            Assert.IsTrue(m_Animation.IsPlaying("idle-0"));
        }

        [Test]
        public void ALookedThrowTurnsOnlyThePivotTowardsTheCentreLine()
        {
            SetUpAllClips();
            m_Camera.StartThrowView(false);
            Assert.IsTrue(m_Animation.IsPlaying("throw-start"));
            m_Camera.BeginTrack();
            Assert.IsTrue(m_Animation.IsPlaying("throw-track"), "the look set's track clip under the track name");
            m_Ball.transform.position = new Vector3(0.45f, 0.11f, -12f);
            RunFrame(FrameSeconds);
            AssertNear(Home, m_Rig.transform.position, "the rig stays");
            AssertNear(PivotPlace, m_Pivot.position, "the pivot stays in place");
            Vector3 towards = (new Vector3(0f, 0.11f, -12f) - PivotPlace).normalized;
            AssertNear(towards, m_Pivot.forward, "the pivot looks at the centre line at the ball's height and distance");
        }

        [Test]
        public void ClipsTheSceneryLeavesOutPlayNothingButTheActionsStillChange()
        {
            m_Camera.Setup(null, null, Clip("follow track"), null, null, null, null);
            Assert.AreEqual(LaneCamera.ActionIdle, m_Camera.GetAction());
            Assert.IsFalse(m_Animation.isPlaying, "no idle clips");
            m_Camera.StartThrowView(true);
            Assert.AreEqual(LaneCamera.ActionStart, m_Camera.GetAction());
            Assert.IsFalse(m_Animation.isPlaying, "no start clip");
            Assert.AreEqual(1, m_Animation.GetClipCount(), "only the clip that was given is added");
            m_Camera.BeginTrack();
            Assert.IsTrue(m_Animation.IsPlaying("throw-track"));
            // The look set has no clips: switching to it removes the follow set's and adds none.
            m_Camera.StartThrowView(false);
            Assert.AreEqual(0, m_Animation.GetClipCount());
            Assert.IsFalse(m_Animation.isPlaying);
        }

        // (play mode, whether a throw view sounds the ready sound)
        [TestCase(0, true)]
        [TestCase(4, true)]
        [TestCase(2, false)]
        public void AThrowViewSoundsTheReadySoundAfterItsDelayButInModeTwo(int mode, bool sounds)
        {
            SoundManager sounder = Make("sound manager").AddComponent<SoundManager>();
            AudioClip ready = AudioClip.CreateUserClip("ready", 44100, 1, 44100, false, false);
            ready.SetData(new float[44100], 0);
            Keep(ready);
            m_Camera.readySound = ready;
            m_Camera.readySoundDelay = 0.5f;
            SetUpAllClips();
            GameModeState.GetInstance().SetMode(mode);
            m_Camera.StartThrowView(true);
            for (int i = 0; i < 20; ++i)
                RunFrame(FrameSeconds);
            Assert.IsFalse(sounder.IsPlaying(ready), "not before its delay");
            for (int i = 0; i < 20; ++i)
                RunFrame(FrameSeconds);
            Assert.AreEqual(sounds, sounder.IsPlaying(ready), "mode " + mode);
        }
    }
}
