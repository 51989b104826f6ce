using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Sliders by value, key, touch and drag through the UI camera; their colour and volume
    // companions. The camera shows one unit per pixel, the origin at the screen centre (480, 320).
    [TestFixture]
    public class UISliderTests : KitFixture
    {
        const float Began = TouchSteps.Began, Moved = TouchSteps.Moved, Ended = TouchSteps.Ended;
        UICamera mUICam;
        readonly List<float> mHeard = new List<float>();

        // A 200 x 20 bar starting at the slider's origin, which sits at world (-100, 0), and a
        // thumb; the slider's own box collider covers the bar.
        UISlider Slider(string name, UIWidget foreground)
        {
            GameObject go = Make(name);
            go.transform.position = new Vector3(-100f, 0f, 0f);
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.center = new Vector3(100f, 0f, 0f);
            box.size = new Vector3(200f, 20f, 1f);
            foreground.transform.parent = go.transform;
            foreground.transform.localPosition = new Vector3(0f, -10f, 0f);
            foreground.transform.localScale = new Vector3(200f, 20f, 1f);
            UISlider slider = go.AddComponent<UISlider>();
            slider.foreground = foreground.transform;
            slider.thumb = MakeChild(go, "thumb").transform;
            slider.onValueChanged = v => mHeard.Add(v);
            return slider;
        }

        UISlider PlainSlider(string name)
        {
            UITexture bar = Make(name + " bar").AddComponent<UITexture>();
            bar.pivot = UIWidget.Pivot.BottomLeft;
            return Slider(name, bar);
        }

        [SetUp]
        public void MakeCamera()
        {
            mHeard.Clear();
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            mUICam = OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
        }

        [TearDown]
        public void Reset()
        {
            mUICam.useKeyboard = false;
            UICamera.selectedObject = null;
        }

        [Test]
        public void StepsRoundHalvesToEvenAndTinyValuesSnapToZero()
        {
            UISlider slider = PlainSlider("stepped");
            slider.steps = 5;
            Frames(1);
            float[,] cases = { { 0.3f, 0.25f }, { 0.375f, 0.5f }, { 0.625f, 0.5f }, { 1.7f, 1f } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                slider.value = cases[i, 0];
                Assert.AreEqual(cases[i, 1], slider.value, "raw " + cases[i, 0]);
            }
            slider.steps = 0;
            slider.value = 0.0005f;
            Assert.AreEqual(0f, slider.value, "below 0.001: 0");
        }

        [Test]
        public void TheBarThumbAndAnnouncementsFollowTheValue()
        {
            UISlider slider = PlainSlider("plain");
            Frames(1);
            Assert.AreEqual(new[] { 1f }, mHeard.ToArray(), "announced once at start");
            Assert.AreEqual(new Vector2(200f, 20f), slider.fullSize);
            slider.value = 0.25f;
            Assert.AreEqual(new Vector3(50f, 20f, 0f), slider.foreground.localScale);
            Assert.AreEqual(50f, slider.thumb.localPosition.x);
            slider.value = 0.25f;
            Assert.AreEqual(new[] { 1f, 0.25f }, mHeard.ToArray(), "the same value again is not announced");
            slider.Refresh();
            Assert.AreEqual(new[] { 1f, 0.25f, 0.25f }, mHeard.ToArray(), "a refresh is");

            UIWidget bar = slider.foreground.GetComponent<UIWidget>();
            slider.value = 0f;
            Assert.IsFalse(bar.enabled, "an empty bar is not drawn");
            slider.value = 0.5f;
            Assert.IsTrue(bar.enabled);
        }

        [Test]
        public void AnInvertedFilledBarPutsTheThumbAtTheFilledEnd()
        {
            UISprite fill = Make("fill").AddComponent<UIFilledSprite>();
            fill.fillDirection = UISprite.FillDirection.Horizontal;
            fill.invert = true;
            UISlider slider = Slider("filled", fill);
            Frames(1);
            foreach (float v in new[] { 0.25f, 0.7f })
            {
                slider.value = v;
                Assert.AreEqual(v, fill.fillAmount);
                Assert.AreEqual(200f - 200f * v, slider.thumb.localPosition.x, 1e-4f);
            }
            Assert.AreEqual(new Vector3(200f, 20f, 1f), fill.transform.localScale, "a filled bar is not scaled");
        }

        [Test]
        public void ArrowKeysStepAndAKeyboardPressDoesNotMoveIt()
        {
            UISlider stepped = PlainSlider("stepped");
            stepped.steps = 11;
            Frames(1);
            stepped.value = 0.5f;
            mUICam.useKeyboard = true;
            UICamera.selectedObject = stepped.gameObject;
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.RightArrow, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.RightArrow, false));
            Frames(1);
            Assert.AreEqual(0.6f, stepped.value, 1e-6f);
            // The submit key presses the selected object as the keyboard's pseudo-touch.
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Return, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Return, false));
            Frames(1);
            Assert.AreEqual(0.6f, stepped.value, 1e-6f, "no pointer to follow");

            stepped.steps = 0;
            stepped.value = 0.5f;
            stepped.SendMessage("OnKey", KeyCode.RightArrow);
            Assert.AreEqual(0.625f, stepped.value, "continuous: an eighth");
            stepped.SendMessage("OnKey", KeyCode.UpArrow);
            Assert.AreEqual(0.625f, stepped.value, "a horizontal slider ignores up");
        }

        [Test]
        public void ATouchSetsTheValueUnderTheFingerWithoutClicking()
        {
            UISlider slider = PlainSlider("dragged");
            EventProbe probe = slider.gameObject.AddComponent<EventProbe>();
            Frames(1);
            // World x 50 is 150 of the bar's 200.
            TouchSteps.Touch(0f, Began, 530f, 320f);
            Assert.AreEqual(0.75f, slider.value, 1e-5f);
            TouchSteps.Touch(0f, Moved, 430f, 325f);
            TouchSteps.Touch(0f, Moved, 400f, 325f);
            Assert.AreEqual(0.1f, slider.value, 1e-5f);
            TouchSteps.Touch(0f, Ended, 400f, 325f);
            Assert.IsFalse(probe.log.Contains("OnClick"), "a press that moved the slider does not click");
        }

        [Test]
        public void AZeroLengthLeavesTheValue()
        {
            UISlider slider = PlainSlider("flat");
            slider.fullSize = new Vector2(0f, 20f);
            Frames(1);
            slider.value = 0.4f;
            TouchSteps.Touch(0f, Began, 530f, 320f);
            TouchSteps.Touch(0f, Ended, 530f, 320f);
            Assert.AreEqual(0.4f, slider.value, "no length to map the finger onto");
        }

        [Test]
        public void TheColourCompanionBlendsThroughItsColoursKeepingTheAlpha()
        {
            UISlider slider = PlainSlider("coloured");
            UITexture tinted = Make("tinted").AddComponent<UITexture>();
            tinted.alpha = 0.3f;
            UISliderColors colours = slider.gameObject.AddComponent<UISliderColors>();
            colours.widget = tinted;
            Frames(1);
            float[][] cases =
            {
                new[] { 0.25f, 1f, 0.46078432f, 0.007843138f },
                new[] { 0.5f, 1f, 0.92156863f, 0.015686275f },
                new[] { 1f, 0f, 1f, 0f },
            };
            foreach (float[] c in cases)
            {
                slider.value = c[0];
                Frames(1);
                Color got = tinted.color;
                Assert.AreEqual(c[1], got.r, 1e-6f, "red at " + c[0]);
                Assert.AreEqual(c[2], got.g, 1e-6f, "green at " + c[0]);
                Assert.AreEqual(c[3], got.b, 1e-6f, "blue at " + c[0]);
                Assert.AreEqual(0.3f, got.a, 1e-6f, "the widget's own alpha");
            }
        }

        [Test]
        public void TheVolumeSliderSetsTheKitsStoredVolume()
        {
            float before = UITools.globalVolume;
            try
            {
                UISlider slider = PlainSlider("volume");
                slider.gameObject.AddComponent<UISoundVolume>();
                Frames(1);
                slider.value = 0.2f;
                Assert.AreEqual(0.2f, UITools.globalVolume);
                Assert.AreEqual(0.2f, PlayerPrefs.GetFloat("Sound", 1f));
                UISlider next = PlainSlider("next");
                next.gameObject.AddComponent<UISoundVolume>();
                Assert.AreEqual(0.2f, next.value, "a new volume slider starts at it");

                // Without a slider beside it the component says so and leaves the volume alone.
                using (var console = new ConsoleCapture())
                {
                    Make("no slider").AddComponent<UISoundVolume>();
                    Frames(1);
                    StringAssert.Contains("UISoundVolume on no slider has no slider to control the volume", console.Text);
                    StringAssert.DoesNotContain("NullReferenceException", console.Text);
                }
                Assert.AreEqual(0.2f, UITools.globalVolume);
            }
            finally
            {
                UITools.globalVolume = before;
            }
        }
    }
}
