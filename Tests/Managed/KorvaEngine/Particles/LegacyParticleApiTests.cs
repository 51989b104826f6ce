using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class LegacyParticleApiTests : SceneFixture
    {
        ParticleEmitter MakeEmitter(string name)
        {
            GameObject made = Make(name);
            ParticleEmitter emitter = made.AddComponent("EllipsoidParticleEmitter") as ParticleEmitter;
            Assert.IsNotNull(emitter, "the ellipsoid shape is reached as a ParticleEmitter");
            Assert.AreSame(emitter, made.particleEmitter, "the quick accessor finds the shape");
            emitter.emit = false;
            return emitter;
        }

        [Test]
        public void RangesRefuseNegativeValuesAndOthersAreStoredAsGiven()
        {
            ParticleEmitter emitter = MakeEmitter("Ranges");
            emitter.minSize = -2;
            emitter.maxEnergy = -1;
            emitter.rndAngularVelocity = -5;
            emitter.emitterVelocityScale = -2;
            emitter.angularVelocity = -30;
            Assert.AreEqual(0.0f, emitter.minSize);
            Assert.AreEqual(0.0f, emitter.maxEnergy);
            Assert.AreEqual(0.0f, emitter.rndAngularVelocity);
            Assert.AreEqual(-2.0f, emitter.emitterVelocityScale);
            Assert.AreEqual(-30.0f, emitter.angularVelocity);
            emitter.worldVelocity = new Vector3(1, 2, 3);
            Assert.AreEqual(new Vector3(1, 2, 3), emitter.worldVelocity);
            Assert.IsFalse(emitter.emit);
        }

        [Test]
        public void EmittedParticlesReadBackInDegreesAndClampedColours()
        {
            ParticleEmitter emitter = MakeEmitter("Emitted");
            emitter.Emit(new Vector3(1, 2, 3), Vector3.zero, 1, 2, new Color(2, 0.5f, -1, 1));
            emitter.Emit(Vector3.zero, Vector3.zero, 1, 2, Color.white, 90, 45);
            Assert.AreEqual(2, emitter.particleCount);
            Particle[] particles = emitter.particles;
            Assert.AreEqual(2, particles.Length);
            Assert.AreEqual(new Vector3(1, 2, 3), particles[0].position);
            Color c = particles[0].color;
            Assert.AreEqual(1.0f, c.r);
            Assert.AreEqual(128.0f / 255.0f, c.g, 1e-7);
            Assert.AreEqual(0.0f, c.b);
            Assert.AreEqual(1.0f, c.a);
            Assert.AreEqual(2.0f, particles[0].energy);
            Assert.AreEqual(2.0f, particles[0].startEnergy);
            Assert.AreEqual(0.0f, particles[0].rotation);
            Assert.AreEqual(90.0f, particles[1].rotation, 1e-4);
            Assert.AreEqual(45.0f, particles[1].angularVelocity, 1e-4);

            // Records without energy are dropped; startEnergy is at least the energy.
            Particle spent = new Particle();
            Particle lively = new Particle();
            lively.energy = 3;
            lively.startEnergy = 1;
            emitter.particles = new Particle[] { spent, lively };
            Assert.AreEqual(1, emitter.particleCount);
            Assert.AreEqual(3.0f, emitter.particles[0].startEnergy);
            emitter.particles = null;
            Assert.AreEqual(0, emitter.particleCount);

            emitter.Emit(4);
            Assert.AreEqual(4, emitter.particleCount);
            emitter.ClearParticles();
            Assert.AreEqual(0, emitter.particleCount);
        }

        [Test]
        public void AnimatorTakesExactlyFiveColoursAndStoresBytes()
        {
            ParticleEmitter emitter = MakeEmitter("Animated");
            ParticleAnimator animator = emitter.gameObject.AddComponent<ParticleAnimator>();
            var error = Assert.Throws<KorvaException>(() => animator.colorAnimation = new Color[4]);
            Assert.AreEqual(" Array needs to contain exactly 5 Colors for colorAnimation.", error.Message);
            var missing = Assert.Throws<NullReferenceException>(() => animator.colorAnimation = null);
            Assert.AreEqual("(null)", missing.Message);
            Color[] defaults = animator.colorAnimation;
            Assert.AreEqual(5, defaults.Length);
            Assert.AreEqual(10.0f / 255.0f, defaults[0].a, 1e-7, "the default fade-in");
            animator.colorAnimation = new Color[] { new Color(0.1f, 0.2f, 0.3f, 0.4f), Color.red, Color.green, Color.blue, Color.black };
            Color first = animator.colorAnimation[0];
            Assert.AreEqual(26.0f / 255.0f, first.r, 1e-7);
            Assert.AreEqual(51.0f / 255.0f, first.g, 1e-7);
            Assert.AreEqual(77.0f / 255.0f, first.b, 1e-7);
            Assert.AreEqual(102.0f / 255.0f, first.a, 1e-7);
            animator.autodestruct = true;
            Assert.IsTrue(animator.autodestruct);
            animator.autodestruct = false;
            Assert.IsFalse(animator.autodestruct);
            animator.force = new Vector3(0, -9.8f, 0);
            Assert.AreEqual(new Vector3(0, -9.8f, 0), animator.force);
        }

        [Test]
        public void RendererTilesRebuildTheirFrames()
        {
            ParticleEmitter emitter = MakeEmitter("Drawn");
            ParticleRenderer renderer = emitter.gameObject.AddComponent<ParticleRenderer>();
            Assert.AreEqual(0, renderer.uvTiles.Length);
            renderer.uvAnimationXTile = 0;
            Assert.AreEqual(1, renderer.uvAnimationXTile);
            renderer.uvAnimationCycles = -1;
            Assert.AreEqual(0.0f, renderer.uvAnimationCycles);
            renderer.uvAnimationXTile = 2;
            renderer.uvAnimationYTile = 2;
            Rect[] tiles = renderer.uvTiles;
            Assert.AreEqual(4, tiles.Length);
            Assert.AreEqual(0.5f, tiles[1].x);
            Assert.AreEqual(0.5f, tiles[1].y);
            renderer.particleRenderMode = ParticleRenderMode.SortedBillboard;
            Assert.AreEqual(ParticleRenderMode.SortedBillboard, renderer.particleRenderMode);
            renderer.animatedTextureCount = 3;
            Assert.AreEqual(3, renderer.uvAnimationXTile, "a second name of the x tiles");
            var missing = Assert.Throws<NullReferenceException>(() => renderer.uvTiles = null);
            Assert.AreEqual("(null)", missing.Message);
        }

        [Test]
        public void DestroyedEmitterThrowsAnEmptyNullReference()
        {
            ParticleEmitter emitter = MakeEmitter("Gone");
            Object.DestroyImmediate(emitter);
            var error = Assert.Throws<NullReferenceException>(() => { float s = emitter.minSize; });
            Assert.AreEqual("", error.Message);
            Assert.Throws<NullReferenceException>(() => emitter.ClearParticles());
        }
    }
}
