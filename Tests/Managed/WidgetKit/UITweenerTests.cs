using System;
using System.Globalization;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The tweener's clock, styles and easings, and the property tweeners on what they drive.
    [TestFixture]
    public class UITweenerTests : KitFixture
    {
        static double[] Numbers(string line)
        {
            return line.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries)
                .Select(field => double.Parse(field, CultureInfo.InvariantCulture)).ToArray();
        }

        [Test]
        public void EachEasingMatchesItsSinglePrecisionFormula()
        {
            var values = new float[11];
            for (int i = 0; i <= 10; ++i)
                values[i] = i * 0.1f;
            string arguments = string.Join(" ", values.Select(v => ((double)v).ToString("R", CultureInfo.InvariantCulture)).ToArray());
            string folder = Environment.GetEnvironmentVariable("KORVA_KIT_ORACLES");
            Assert.IsNotNull(folder, "KORVA_KIT_ORACLES names the kit's oracle folder");
            string[] lines = PythonOracle.RunFile(Path.Combine(folder, "tweener_easing_oracle.py"), arguments)
                .Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
            Assert.AreEqual(11, lines.Length);

            var rows = new[]
            {
                new { method = UITweener.Method.Linear, steeper = false },
                new { method = UITweener.Method.EaseIn, steeper = false },
                new { method = UITweener.Method.EaseOut, steeper = false },
                new { method = UITweener.Method.EaseInOut, steeper = false },
                new { method = UITweener.Method.BounceIn, steeper = false },
                new { method = UITweener.Method.BounceOut, steeper = false },
                new { method = UITweener.Method.EaseIn, steeper = true },
                new { method = UITweener.Method.EaseOut, steeper = true },
                new { method = UITweener.Method.EaseInOut, steeper = true },
            };
            RecordingTweener tween = Make("eased").AddComponent<RecordingTweener>();
            tween.enabled = false;
            for (int r = 0; r < rows.Length; ++r)
            {
                double[] expected = Numbers(lines[r]);
                tween.method = rows[r].method;
                tween.steeperCurves = rows[r].steeper;
                for (int i = 0; i < values.Length; ++i)
                {
                    tween.Sample(values[i], false);
                    Assert.AreEqual(expected[i], tween.lastFactor, 1e-6, rows[r].method + " steeper " + rows[r].steeper + " at " + values[i]);
                }
            }
            // The kit's bounce in is the published bounce curve and its bounce out that curve's mirror.
            double[] published = Numbers(lines[9]);
            double[] mirrored = Numbers(lines[10]);
            tween.steeperCurves = false;
            for (int i = 0; i < values.Length; ++i)
            {
                tween.method = UITweener.Method.BounceIn;
                tween.Sample(values[i], false);
                Assert.AreEqual(published[i], tween.lastFactor, 1e-4, "bounce in at " + values[i]);
                tween.method = UITweener.Method.BounceOut;
                tween.Sample(values[i], false);
                Assert.AreEqual(mirrored[i], tween.lastFactor, 1e-4, "bounce out at " + values[i]);
            }
        }

        [Test]
        public void TheDelayRunsOnRealTimeWhileTheGameIsPaused()
        {
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                RecordingTweener tween = UITweener.Begin<RecordingTweener>(Make("delayed"), 1f);
                tween.delay = 2f;
                GraphicsHost.RunFrame(0f);
                Assert.AreEqual(0f, tween.tweenFactor, "the first update schedules the delay");
                GraphicsHost.RunFrame(1.9f);
                Assert.AreEqual(0f, tween.tweenFactor, "1.9 s into the delay");
                GraphicsHost.RunFrame(0.2f);
                Assert.AreEqual(0.2f, tween.tweenFactor, 1e-6f, "running 2.1 s after the first update");
            }
            finally
            {
                Time.timeScale = scale;
            }
        }

        [Test]
        public void AZeroDurationEndsOnTheNextFrame()
        {
            RecordingTweener tween = UITweener.Begin<RecordingTweener>(Make("instant"), 0f);
            GraphicsHost.RunFrame(0f);
            Assert.IsTrue(tween.enabled, "nothing has passed in the first update");
            Frames(1);
            Assert.IsFalse(tween.enabled);
            Assert.AreEqual(1f, tween.tweenFactor);
            Assert.IsTrue(tween.lastFinished);
            Assert.AreEqual(1000f, tween.amountPerDelta);
        }

        [Test]
        public void PingPongFoldsBackAtEitherEnd()
        {
            TweenPosition tween = TweenPosition.Begin(Make("swinging"), 1f, new Vector3(100f, 0f, 0f));
            tween.style = UITweener.Style.PingPong;
            // (real seconds, factor after, direction after)
            var steps = new[]
            {
                new { seconds = 0f, factor = 0f, direction = AnimationOrTween.Direction.Forward },
                new { seconds = 0.9f, factor = 0.9f, direction = AnimationOrTween.Direction.Forward },
                new { seconds = 0.3f, factor = 0.8f, direction = AnimationOrTween.Direction.Reverse },
                new { seconds = 0.1f, factor = 0.7f, direction = AnimationOrTween.Direction.Reverse },
                new { seconds = 1f, factor = 0.3f, direction = AnimationOrTween.Direction.Forward },
            };
            foreach (var step in steps)
            {
                GraphicsHost.RunFrame(step.seconds);
                Assert.AreEqual(step.factor, tween.tweenFactor, 1e-5f, "after " + step.seconds);
                Assert.AreEqual(step.direction, tween.direction, "after " + step.seconds);
                Assert.AreEqual(step.factor * 100f, tween.transform.localPosition.x, 1e-3f);
            }
            Assert.IsTrue(tween.enabled, "a ping-pong never finishes by itself");
        }

        [Test]
        public void AFinishedHandlerThatPlaysBackKeepsTheTweenRunning()
        {
            RecordingTweener tween = UITweener.Begin<RecordingTweener>(Make("returning"), 0.5f);
            int finishes = 0;
            tween.onFinished = t =>
            {
                if (++finishes == 1)
                    t.Play(false);
            };
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(0.6f);
            Assert.AreEqual(1, finishes);
            Assert.IsTrue(tween.enabled, "played back by its handler");
            Assert.AreEqual(AnimationOrTween.Direction.Reverse, tween.direction);
            GraphicsHost.RunFrame(0.6f);
            Assert.AreEqual(2, finishes);
            Assert.IsFalse(tween.enabled, "finished in reverse at 0");
            Assert.AreEqual(0f, tween.tweenFactor);
        }

        [Test]
        public void ResetAndToggleFollowTheDirection()
        {
            RecordingTweener tween = UITweener.Begin<RecordingTweener>(Make("toggled"), 1f);
            tween.enabled = false;
            tween.Toggle();
            Assert.AreEqual(AnimationOrTween.Direction.Forward, tween.direction, "from factor 0 a toggle plays forward");
            tween.Play(false);
            tween.Reset();
            Assert.AreEqual(1f, tween.lastFactor, "a reversed tween resets to its end");
        }

        [Test]
        public void AlphaBeginWithoutDurationSetsAtOnceAndOnlyThePanelIsDriven()
        {
            GameObject panelObject = Make("faded");
            UIPanel panel = panelObject.AddComponent<UIPanel>();
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(panelObject, "inside", grey, 0f, 0f, 10f, 10f, 0);
            TweenAlpha tween = TweenAlpha.Begin(panelObject, 0f, 0.25f);
            Assert.IsFalse(tween.enabled);
            Assert.AreEqual(0.25f, panel.alpha, 1e-6f);
            Assert.AreEqual(1f, widget.alpha, "the widgets under a panel keep their alpha");

            GameObject plain = Make("plain");
            UITexture alone = TextureWidget(plain, "alone", grey, 0f, 0f, 10f, 10f, 0);
            TweenAlpha byWidget = TweenAlpha.Begin(plain, 1f, 0f);
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(0.5f);
            Assert.AreEqual(0.5f, alone.alpha, 1e-3f, "without a panel the first widget below fades");
            byWidget.method = UITweener.Method.BounceIn;
            byWidget.animationCurve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 3f));
            byWidget.Sample(1f, false);
            Assert.AreEqual(0f, alone.alpha, "an alpha tween stays within from and to");
        }

        [Test]
        public void ALightTweenedToBlackSwitchesOff()
        {
            GameObject lamp = Make("lamp");
            Light light = lamp.AddComponent<Light>();
            light.color = Color.white;
            TweenColor tween = TweenColor.Begin(lamp, 0f, Color.black);
            Assert.IsFalse(tween.enabled);
            Assert.IsFalse(light.enabled, "black gives no light");
            tween.from = Color.black;
            tween.to = new Color(0.004f, 0.004f, 0.004f, 1f);
            tween.Sample(1f, true);
            Assert.IsTrue(light.enabled, "channels summing above 0.01 switch it on");
        }

        [Test]
        public void AVolumeTweenWithoutASourceSwitchesItselfOff()
        {
            GameObject silent = Make("silent");
            TweenVolume tween = TweenVolume.Begin(silent, 1f, 0.5f);
            Assert.IsFalse(tween.enabled);
            Assert.AreEqual(0f, tween.volume);

            GameObject speaker = Make("speaker");
            AudioSource source = MakeChild(speaker, "source").AddComponent<AudioSource>();
            source.volume = 1f;
            TweenVolume fade = TweenVolume.Begin(speaker, 0f, 0f);
            Assert.IsFalse(fade.enabled);
            Assert.AreEqual(0f, source.volume, "the source below the object is found");
            Assert.IsFalse(source.enabled, "a silent source is switched off");
        }

        [Test]
        public void CameraTweensWithoutACameraSaySoOnceAndTweenNothing()
        {
            GameObject bare = Make("bare");
            TweenFOV fov;
            TweenOrthoSize size;
            string text;
            using (var console = new ConsoleCapture())
            {
                fov = TweenFOV.Begin(bare, 0.5f, 30f);
                size = TweenOrthoSize.Begin(bare, 0.5f, 9f);
                Frames(3);
                text = console.Text;
            }
            Assert.AreEqual(0f, fov.from);
            Assert.AreEqual(0f, size.orthoSize);
            StringAssert.DoesNotContain("NullReferenceException", text);
            foreach (string warning in new[] { "TweenFOV on bare has no camera to tween", "TweenOrthoSize on bare has no camera to tween" })
            {
                int first = text.IndexOf(warning, StringComparison.Ordinal);
                Assert.GreaterOrEqual(first, 0, warning);
                Assert.AreEqual(-1, text.IndexOf(warning, first + warning.Length, StringComparison.Ordinal), "said once: " + warning);
            }

            Camera cam = bare.AddComponent<Camera>();
            cam.orthographic = true;
            fov.Sample(1f, true);
            size.Sample(0.5f, false);
            Assert.AreEqual(30f, cam.fieldOfView, "a camera added later is tweened");
            Assert.AreEqual(4.5f, cam.orthographicSize, 1e-5f);
        }

        [Test]
        public void ScaleAndTransformTweens()
        {
            GameObject grown = Make("grown");
            TweenScale scale = TweenScale.Begin(grown, 0f, new Vector3(2f, 3f, 1f));
            Assert.AreEqual(new Vector3(2f, 3f, 1f), grown.transform.localScale);
            scale.updateTable = true;
            scale.Sample(0f, false);
            Assert.IsFalse(scale.updateTable, "no table above: the table update switches itself off");

            GameObject target = Make("target");
            target.transform.position = new Vector3(10f, 20f, 0f);
            GameObject moved = Make("moved");
            TweenTransform idle = TweenTransform.Begin(moved, 0f, null);
            Assert.AreEqual(Vector3.zero, moved.transform.position, "without a to transform nothing moves");
            idle.to = target.transform;
            idle.parentWhenFinished = true;
            idle.Sample(0.5f, false);
            Assert.AreEqual(new Vector3(5f, 10f, 0f), moved.transform.position);
            idle.Sample(1f, true);
            Assert.AreSame(target.transform, moved.transform.parent);
        }

        [Test]
        public void CameraAndRotationTweensRunFromTheCurrentValueOnRealTime()
        {
            Camera cam = Make("lens").AddComponent<Camera>();
            cam.fieldOfView = 60f;
            cam.orthographicSize = 5f;
            TweenFOV fov = TweenFOV.Begin(cam.gameObject, 1f, 30f);
            TweenOrthoSize size = TweenOrthoSize.Begin(cam.gameObject, 1f, 9f);
            GameObject turned = Make("turned");
            turned.transform.localRotation = Quaternion.Euler(0f, 0f, 10f);
            TweenRotation rotation = TweenRotation.Begin(turned, 1f, Quaternion.Euler(0f, 0f, 110f));
            Assert.AreEqual(60f, fov.from);
            Assert.AreEqual(5f, size.from);
            Assert.AreEqual(10f, rotation.from.z, 1e-4f, "from as Euler angles");
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                GraphicsHost.RunFrame(0f);
                GraphicsHost.RunFrame(0.5f);
                // Linear by default: halfway after half a real second with the game stopped.
                Assert.AreEqual(45f, cam.fieldOfView, 1e-3f);
                Assert.AreEqual(7f, cam.orthographicSize, 1e-3f);
                Assert.AreEqual(60f, turned.transform.localEulerAngles.z, 1e-2f, "halfway along the arc");
                GraphicsHost.RunFrame(0.6f);
                Assert.AreEqual(30f, cam.fieldOfView, 1e-4f);
                Assert.AreEqual(9f, cam.orthographicSize, 1e-4f);
                Assert.AreEqual(110f, turned.transform.localEulerAngles.z, 1e-2f);
                Assert.IsFalse(fov.enabled || size.enabled || rotation.enabled, "finished");
            }
            finally
            {
                Time.timeScale = scale;
            }
            TweenFOV.Begin(cam.gameObject, 0f, 50f);
            Assert.AreEqual(50f, cam.fieldOfView, "a zero duration sets at once");
        }
    }
}
