using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The touch effect under the fixture's UI camera, which it finds above itself (orthographic, 320 units up and down, at z
    // -10) on the host's 960 x 640 touch table: one unit per pixel about the screen's centre.
    [TestFixture]
    public class PanelTouchEffectTests : PanelFixture
    {
        const float Began = 0f, Moved = 1f, Stationary = 2f;

        PanelTouchEffect TouchEffect(out ParticleSystem particles)
        {
            LoggingPanel template = Panel("PanelTouchEffect", null, false);
            GameObject root = template.gameObject;
            KorvaEngine.Object.DestroyImmediate(template);
            PanelTouchEffect panel = root.AddComponent<PanelTouchEffect>();
            GameObject sparks = Make("Sparks", typeof(ParticleSystem));
            sparks.transform.parent = root.transform;
            sparks.transform.localPosition = new Vector3(0f, 0f, -5f);
            particles = sparks.GetComponent<ParticleSystem>();
            panel.particles = particles;
            return panel;
        }

        static void Touch(params float[] touches)
        {
            Assert.IsTrue(GraphicsHost.SetTouches(touches));
            RunFrames(1);
        }

        protected override void BeforeEachTest()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            RunFrames(1);
        }

        static void Same(Vector3 expected, Vector3 actual, string message)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-3f, message + ": was " + actual);
        }

        [Test]
        public void ATouchThatBeginsSparksUnderTheFirstFinger()
        {
            ParticleSystem particles;
            PanelTouchEffect panel = TouchEffect(out particles);
            particles.playOnAwake = true;
            particles.Play();
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Assert.IsFalse(particles.playOnAwake, "the first opening keeps it from playing by itself");
            Assert.IsFalse(particles.isPlaying, "and stops it");
            float depth = particles.transform.position.z;

            // Two fingers down in one frame: one effect, at the first.
            Touch(0f, Began, 700f, 200f, 1f, Began, 100f, 600f);
            Assert.IsTrue(particles.isPlaying);
            Same(new Vector3(700f - 480f, 200f - 320f, depth), particles.transform.position, "under the first finger");

            // A finger held or moved begins nothing: the effect stays where it went.
            Touch(0f, Moved, 300f, 300f, 1f, Stationary, 100f, 600f);
            Same(new Vector3(220f, -120f, depth), particles.transform.position, "a moved finger");
            Touch(0f, Stationary, 300f, 300f, 1f, Stationary, 100f, 600f, 2f, Began, 900f, 40f);
            Same(new Vector3(300f - 480f, 300f - 320f, depth), particles.transform.position,
                 "a third finger's touch sparks at the first finger");
        }

        [Test]
        public void AClosedPanelShowsNothing()
        {
            ParticleSystem particles;
            PanelTouchEffect panel = TouchEffect(out particles);
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            panel.Close();
            RunFrames(3);
            Vector3 before = particles.transform.position;
            Touch(0f, Began, 700f, 200f);
            Assert.IsFalse(particles.isPlaying);
            Same(before, particles.transform.position, "not moved");
        }
    }
}
