using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The timeline animator, the child animation player, the clip sequence, the sprite cycler and
    // the ground marker.
    [TestFixture]
    public class AnimationHelpersTests : GameFixture
    {
        static AnimationClip Clip(string name, float length)
        {
            var clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, length, 1f));
            return clip;
        }

        Animation Animated(string name, params string[] clips)
        {
            Animation made = Make(name, typeof(Animation)).GetComponent<Animation>();
            foreach (string clip in clips)
                made.AddClip(Clip(clip, 1f), clip);
            return made;
        }

        TimelineAnimator Timeline(List<string> heard)
        {
            Animation clips = Animated("timeline", "idle", "a", "b");
            TimelineAnimator timeline = clips.gameObject.AddComponent<TimelineAnimator>();
            timeline.idleClip = "idle";
            timeline.SetStartCallback(clip => heard.Add("start " + clip));
            timeline.SetEndCallback(clip => heard.Add("end " + clip));
            RunFrame(FrameSeconds);
            Assert.AreSame(clips, timeline.animationComponent, "takes its object's animation at start");
            return timeline;
        }

        [Test]
        public void TimelineStartsAndEndsItsEventsInTurn()
        {
            var heard = new List<string>();
            TimelineAnimator timeline = Timeline(heard);
            timeline.AddEvent("a", 0f, 1f);
            timeline.AddEvent("b", 2f, 3f);
            timeline.Tick(0.5f);
            Assert.IsTrue(timeline.animationComponent["a"].enabled, "a fades in");
            timeline.Tick(1.5f);
            Assert.IsNull(timeline.currentEvent);
            Assert.IsTrue(timeline.animationComponent["idle"].enabled, "the idle clip fades in at the end");
            timeline.Tick(2.5f);
            CollectionAssert.AreEqual(new[] { "start a", "end a", "start b" }, heard);
            Assert.AreEqual("b", timeline.currentEvent.clipName);

            // An end and the next start in the same tick.
            heard.Clear();
            timeline.AddEvent("a", 3f, 4f);
            timeline.Tick(3f);
            CollectionAssert.AreEqual(new[] { "end b", "start a" }, heard);
            Assert.AreEqual(3f, timeline.currentEvent.startTime);
        }

        [Test]
        public void APausedTimelineIgnoresTicksAndHoldsItsClip()
        {
            var heard = new List<string>();
            TimelineAnimator timeline = Timeline(heard);
            timeline.AddEvent("a", 0f, 1f);
            timeline.Tick(0.5f);
            timeline.Pause();
            AnimationState state = timeline.animationComponent["a"];
            Assert.AreEqual(0f, state.speed);
            float held = state.time;
            // Whole physics steps (0.02 s), so that the fixtures after this one start in step.
            RunFrame(0.2f);
            RunFrame(0.2f);
            Assert.AreEqual(held, state.time, 1e-6f, "a speed of 0 holds the clip where it is");
            timeline.Tick(2f);
            Assert.AreEqual("a", timeline.currentEvent.clipName, "ticks while paused are ignored");
            timeline.Resume();
            Assert.AreEqual(1f, state.speed);
            RunFrame(0.2f);
            Assert.AreEqual(held + 0.2f, state.time, 1e-4f, "and plays on at normal speed");
            timeline.Tick(2f);
            CollectionAssert.AreEqual(new[] { "start a", "end a" }, heard);
        }

        [Test]
        public void ChildAnimationsPlayAgainAndHideTheirObjectWhenAllAreDone()
        {
            GameObject parent = Make("parent");
            Animation child = Animated("child", "short");
            child.transform.parent = parent.transform;
            child.clip = child.GetClip("short");
            ChildAnimationPlayer player = parent.AddComponent<ChildAnimationPlayer>();
            player.hideWhenDone = true;
            parent.SetActive(false);
            player.Play();
            Assert.IsTrue(parent.activeSelf, "playing shows the object");
            CollectionAssert.AreEqual(new[] { child }, player.animations, "its children's animations");
            Assert.IsTrue(child.isPlaying);
            int frames = 0;
            while (parent.activeSelf && frames < 200)
            {
                Assert.IsTrue(child.isPlaying || frames > 0, "not hidden while playing");
                RunFrame(0.1f);
                ++frames;
            }
            Assert.IsFalse(parent.activeSelf, "hidden once its animation ended");
            Assert.IsFalse(child.isPlaying);
            Assert.That(frames, Is.InRange(10, 12), "hidden in the first frame without a playing animation");
        }

        [Test]
        public void ChildAnimationsAreCollectedWhenTheSceneGaveAnEmptyList()
        {
            // A scene's player arrives with its serialized list empty, not missing.
            GameObject parent = Make("scene parent");
            Animation child = Animated("scene child", "short");
            child.transform.parent = parent.transform;
            child.clip = child.GetClip("short");
            ChildAnimationPlayer player = parent.AddComponent<ChildAnimationPlayer>();
            player.animations = new Animation[0];
            player.Play();
            CollectionAssert.AreEqual(new[] { child }, player.animations);
            Assert.IsTrue(child.isPlaying, "the child's clip plays");
        }

        [Test]
        public void ClipSequencePlaysTheFirstAndQueuesTheRest()
        {
            Animation clips = Animated("sequence", "one", "two");
            ClipSequencePlayer sequence = clips.gameObject.AddComponent<ClipSequencePlayer>();
            sequence.clipNames = new[] { "one", "two" };
            RunFrame(FrameSeconds);
            Assert.IsTrue(clips.IsPlaying("one"));
            Assert.IsNotNull(clips["two - Queued Clone"], "the second clip is queued after the first");
        }

        [Test]
        public void SpriteCyclerWrapsInOrder()
        {
            GameObject made = Make("cycler");
            UISprite sprite = made.AddComponent<UISprite>();
            SpriteCycler cycler = made.AddComponent<SpriteCycler>();
            cycler.spriteNames = new[] { "x", "y", "z" };
            cycler.interval = 0.375f;
            var shown = new List<string>();
            for (int i = 0; i < 7; ++i)
            {
                RunFrame(0.25f);
                shown.Add(sprite.spriteName);
            }
            Assert.AreSame(sprite, cycler.sprite);
            CollectionAssert.AreEqual(new[] { "y", "y", "z", "z", "x", "x", "y" }, shown,
                "the first change on the first frame, then one every interval, wrapping");
        }

        const string TintShader = "Shader \"Test/Tint\" { Properties { _Color (\"Tint\", Color) = (1,1,1,1) } " +
            "SubShader { Pass { Color [_Color] } } }";

        [Test]
        public void GroundMarkerFadesWithTheDistanceToTaggedGround()
        {
            GameObject ground = Make("ground", typeof(BoxCollider));
            ground.transform.localScale = new Vector3(10f, 1f, 10f);
            ground.transform.position = new Vector3(0f, -0.5f, 0f);
            ground.tag = "Player";
            GameObject other = Make("other ground", typeof(BoxCollider));
            other.transform.localScale = new Vector3(10f, 1f, 10f);
            other.transform.position = new Vector3(100f, -0.5f, 0f);

            GameObject marker = Make("marker", typeof(MeshRenderer));
            marker.renderer.material = Keep(new Material(TintShader));
            marker.renderer.material.color = new Color(0.5f, 0.25f, 1f, 1f);
            GameObject carrier = Make("carrier");
            GroundMarker ground_marker = carrier.AddComponent<GroundMarker>();
            ground_marker.markerObject = marker;
            ground_marker.groundTag = "Player";
            ground_marker.offset = new Vector3(0f, 0.01f, 0f);

            // (carrier position, alpha, marker position)
            object[,] cases = {
                { new Vector3(1f, 4f, 2f), 0.2f, new Vector3(1f, 0.01f, 2f) },
                { new Vector3(1f, 1f, 3f), 0.8f, new Vector3(1f, 0.01f, 3f) },
                { new Vector3(1f, 6f, 3f), 0f, new Vector3(1f, 0.01f, 3f) },
                { new Vector3(100f, 2f, 0f), 0f, new Vector3(1f, 0.01f, 3f) },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                carrier.transform.position = (Vector3)cases[i, 0];
                RunFrame(FrameSeconds);
                Color colour = marker.renderer.material.color;
                Assert.AreEqual((float)cases[i, 1], colour.a, 1e-4f, "alpha, case " + i);
                Assert.AreEqual(0.5f, colour.r, 1e-6f, "the base colour stays, case " + i);
                Vector3 expected = (Vector3)cases[i, 2];
                Assert.AreEqual(0f, Vector3.Distance(expected, marker.transform.position), 1e-4f, "position, case " + i);
            }
            ground_marker.HideMarker();
            Assert.IsFalse(marker.activeSelf);
            ground_marker.ShowMarker();
            Assert.IsTrue(marker.activeSelf);
        }
    }
}
