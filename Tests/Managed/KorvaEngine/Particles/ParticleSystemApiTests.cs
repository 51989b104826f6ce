using System;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class ParticleSystemApiTests : SceneFixture
    {
        static T Hidden<T>(object record, string field)
        {
            return (T)record.GetType().GetField(field, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(record);
        }

        [Test]
        public void PlayStopAndClearChangeTheStateAndTheParticles()
        {
            ParticleSystem system = Make("Effect", typeof(ParticleSystem)).GetComponent<ParticleSystem>();
            system.Stop();
            system.Clear();
            Assert.IsTrue(system.isStopped);
            Assert.IsFalse(system.IsAlive());
            Assert.AreEqual(0, system.particleCount);

            system.playOnAwake = false;
            Assert.IsFalse(system.playOnAwake);
            system.Play();
            Assert.IsTrue(system.isPlaying);
            system.Emit(7);
            Assert.AreEqual(7, system.particleCount);
            Assert.IsTrue(system.IsAlive());
            system.Pause();
            Assert.IsTrue(system.isPaused);
            system.Clear();
            Assert.AreEqual(0, system.particleCount);
            system.Stop();
            Assert.IsTrue(system.isStopped);
            Assert.IsFalse(system.IsAlive());
        }

        [Test]
        public void ParticlesComeBackAsTheyWereSet()
        {
            ParticleSystem system = Make("Effect", typeof(ParticleSystem)).GetComponent<ParticleSystem>();
            system.Stop();
            system.Clear();
            ParticleSystem.Particle[] particles = new ParticleSystem.Particle[2];
            for (int i = 0; i < 2; ++i)
            {
                particles[i].position = new Vector3(i, 2 * i, 3);
                particles[i].velocity = new Vector3(0, 1, 0);
                particles[i].size = 0.5f + i;
                particles[i].lifetime = 4;
                particles[i].startLifetime = 5;
                particles[i].color = new Color32(10, 20, 30, 40);
                particles[i].rotation = 90;
            }
            system.SetParticles(particles, 2);
            Assert.AreEqual(2, system.particleCount);
            ParticleSystem.Particle[] read = new ParticleSystem.Particle[3];
            Assert.AreEqual(2, system.GetParticles(read));
            Assert.AreEqual(new Vector3(1, 2, 3), read[1].position);
            Assert.AreEqual(1.5f, read[1].size);
            Assert.AreEqual(4f, read[1].lifetime);
            Assert.AreEqual(40, read[1].color.a);
            // 90 degrees stored as radians: the float 0x3FC90FDB (numpy: float32(90 * float64(float32(0.017453292)))).
            Assert.AreEqual(0x3FC90FDB, FloatBits.Of(Hidden<float>(read[1], "m_Rotation")));
            Assert.AreEqual(90f, read[1].rotation);

            // A particle whose lifetime is over is gone after the next set.
            particles[0].lifetime = -1;
            system.SetParticles(particles, 2);
            Assert.AreEqual(1, system.particleCount);
        }

        [Test]
        public void TheStartColourIsKeptAsBytes()
        {
            ParticleSystem system = Make("Effect", typeof(ParticleSystem)).GetComponent<ParticleSystem>();
            system.startColor = new Color(2, -1, 0.5f, float.NaN);
            Color read = system.startColor;
            Assert.AreEqual(1f, read.r);
            Assert.AreEqual(0f, read.g);
            // 0.5 * 255 + 0.5 truncated is 128; numpy: float32(128) / float32(255) = 0.5019608.
            Assert.AreEqual(0.5019608f, read.b);
            Assert.AreEqual(0f, read.a);
        }

        [Test]
        public void ADestroyedSystemRaisesAnEmptyNullReferenceException()
        {
            GameObject made = Make("Gone", typeof(ParticleSystem));
            ParticleSystem system = made.GetComponent<ParticleSystem>();
            Assert.AreEqual(0, system.safeCollisionEventSize);
            Object.DestroyImmediate(made);
            NullReferenceException thrown = Assert.Throws<NullReferenceException>(delegate { int count = system.particleCount; });
            Assert.AreEqual("", thrown.Message);
            Assert.Throws<NullReferenceException>(delegate { system.Play(); });
            Assert.Throws<NullReferenceException>(delegate { int size = system.safeCollisionEventSize; });
        }

        [Test]
        public void AnAddedSystemBringsItsRendererAndIsFoundByTheQuickAccessor()
        {
            GameObject made = Make("Effect", typeof(ParticleSystem));
            ParticleSystem system = made.GetComponent<ParticleSystem>();
            Assert.AreSame(system, made.particleSystem);
            Assert.AreSame(system, made.transform.particleSystem);
            Assert.IsInstanceOf<ParticleSystemRenderer>(made.renderer);
            Assert.IsNull(made.renderer.sharedMaterial);
            Assert.IsNull(Make("Bare").particleSystem);
        }

        [Test]
        public void TheRendererKeepsItsSettings()
        {
            GameObject made = Make("Drawn", typeof(ParticleSystem));
            ParticleSystemRenderer renderer = made.GetComponent<ParticleSystemRenderer>();
            renderer.renderMode = ParticleSystemRenderMode.Stretch;
            renderer.lengthScale = 3;
            renderer.velocityScale = 0.25f;
            Assert.AreEqual(ParticleSystemRenderMode.Stretch, renderer.renderMode);
            Assert.AreEqual(3f, renderer.lengthScale);
            Assert.AreEqual(0.25f, renderer.velocityScale);
        }
    }
}
