using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Records the calls a forwarder makes.
    public class CallTarget : MonoBehaviour
    {
        public int calls;
        public void Ring() { ++calls; }
    }

    // The small scene components: overrides that put back what they found, activation helpers,
    // the texture setter, the checkbox tint, the colour probe and the click forwarder.
    [TestFixture]
    public class SceneHelperTests : GameFixture
    {
        [Test]
        public void OverridesEndingInEitherOrderLeaveWhatTheLastToEndFound()
        {
            float step = Time.fixedDeltaTime;
            Vector3 gravity = Physics.gravity;
            try
            {
                // first starts, second starts, then (a) first ends last, (b) second ends last.
                foreach (bool firstEndsLast in new[] { true, false })
                {
                    GameObject first = Make("first");
                    first.AddComponent<FixedStepOverride>().fixedStep = 0.01f;
                    first.AddComponent<GravityOverride>().gravity = new Vector3(0f, -1f, 0f);
                    RunFrame(FrameSeconds);
                    GameObject second = Make("second");
                    second.AddComponent<FixedStepOverride>().fixedStep = 0.005f;
                    second.AddComponent<GravityOverride>().gravity = new Vector3(0f, -2f, 0f);
                    RunFrame(FrameSeconds);
                    Assert.AreEqual(0.005f, Time.fixedDeltaTime, 1e-7f);
                    Assert.AreEqual(-2f, Physics.gravity.y);
                    Object.DestroyImmediate(firstEndsLast ? second : first);
                    Object.DestroyImmediate(firstEndsLast ? first : second);
                    float expectedStep = firstEndsLast ? step : 0.01f;
                    float expectedGravity = firstEndsLast ? gravity.y : -1f;
                    Assert.AreEqual(expectedStep, Time.fixedDeltaTime, 1e-7f, "first ends last: " + firstEndsLast);
                    Assert.AreEqual(expectedGravity, Physics.gravity.y, 1e-6f, "first ends last: " + firstEndsLast);
                    Time.fixedDeltaTime = step;
                    Physics.gravity = gravity;
                }
            }
            finally
            {
                Time.fixedDeltaTime = step;
                Physics.gravity = gravity;
            }
        }

        [Test]
        public void ActivationHelpersShowHideAndDeactivateAtStart()
        {
            GameObject shown = Make("toggled");
            ActivationToggle toggle = shown.AddComponent<ActivationToggle>();
            Assert.IsTrue(toggle.IsShown());
            toggle.Hide();
            Assert.IsFalse(shown.activeSelf);
            Assert.IsFalse(toggle.IsShown());
            toggle.Show();
            Assert.IsTrue(shown.activeSelf);

            GameObject marker = Make("marker", typeof(SelfDeactivator));
            Assert.IsTrue(marker.activeSelf);
            RunFrame(FrameSeconds);
            Assert.IsFalse(marker.activeSelf);
        }

        const string DecalShader = "Shader \"Test/Decal\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} " +
            "_Decal (\"Decal\", 2D) = \"black\" {} } SubShader { Pass { SetTexture [_MainTex] { Combine texture } " +
            "SetTexture [_Decal] { Combine texture + previous } } } }";

        [Test]
        public void TheTextureSetterGivesTheWidgetsMaterialItsTextureOnlyWhenBothAreSet()
        {
            var decal = new Texture2D(2, 2);
            // name, texture given: whether the material holds it after start.
            var cases = new[] { new { name = "_Decal", given = true, holds = true },
                                new { name = "", given = true, holds = false },
                                new { name = "_Decal", given = false, holds = false } };
            foreach (var c in cases)
            {
                GameObject widgetObject = Make("textured");
                UITexture widget = widgetObject.AddComponent<UITexture>();
                widget.material = new Material(DecalShader);
                WidgetTextureSetter setter = widgetObject.AddComponent<WidgetTextureSetter>();
                setter.propertyName = c.name;
                setter.texture = c.given ? decal : null;
                RunFrame(FrameSeconds);
                Texture held = widget.material.GetTexture("_Decal");
                Assert.AreEqual(c.holds, held == decal, "name '" + c.name + "', texture given " + c.given);
            }
        }

        [Test]
        public void TheCheckboxTintColoursItsWidgetAtEachChange()
        {
            GameObject box = Make("checkbox");
            UICheckbox checkbox = box.AddComponent<UICheckbox>();
            UITexture widget = Make("tinted").AddComponent<UITexture>();
            CheckboxTint tint = box.AddComponent<CheckboxTint>();
            tint.widget = widget;
            tint.checkedColour = new Color(0f, 1f, 0f, 1f);
            tint.uncheckedColour = new Color(1f, 0f, 0f, 0.5f);
            RunFrame(FrameSeconds);
            checkbox.isChecked = false;
            Assert.AreEqual(tint.uncheckedColour, widget.color);
            checkbox.isChecked = true;
            Assert.AreEqual(tint.checkedColour, widget.color);
            // A tint without a checkbox warns and stays out of the way.
            Make("alone").AddComponent<CheckboxTint>().widget = widget;
            RunFrame(FrameSeconds);
            Assert.AreEqual(tint.checkedColour, widget.color);
        }

        [Test]
        public void TheColourProbeFindsItsWidgetAndSeesAnyTint()
        {
            GameObject widgetObject = Make("widget");
            UITexture widget = widgetObject.AddComponent<UITexture>();
            WidgetColourProbe probe = widgetObject.AddComponent<WidgetColourProbe>();
            Assert.IsFalse(probe.IsTinted(), "white");
            Assert.AreSame(widget, probe.widget);
            widget.color = new Color(1f, 1f, 1f, 0.5f);
            Assert.IsTrue(probe.IsTinted(), "half transparent");
            Assert.IsFalse(Make("bare").AddComponent<WidgetColourProbe>().IsTinted(), "no widget");
        }

        [Test]
        public void AClickCallsTheTargetsMethodInTheNextDelayedCallPass()
        {
            CallTarget target = Make("target").AddComponent<CallTarget>();
            GameObject button = Make("button");
            InvokeForwarder forwarder = button.AddComponent<InvokeForwarder>();
            forwarder.target = target;
            forwarder.methodName = "Ring";
            button.SendMessage("OnClick");
            Assert.AreEqual(0, target.calls, "not at once");
            RunFrame(FrameSeconds);
            Assert.AreEqual(1, target.calls);
            forwarder.target = null;
            button.SendMessage("OnClick");
            RunFrame(FrameSeconds);
            Assert.AreEqual(1, target.calls, "no target, no call");
        }

        [Test]
        public void WithoutALabelOrFontTheFallbackIsTaken()
        {
            Assert.AreEqual("fallback", LabelHelper.TextOrFallback(null, "text", "fallback"));
            Assert.AreEqual(Vector2.zero, LabelHelper.MeasureText(null, "text"));
            UILabel bare = Make("label").AddComponent<UILabel>();
            Assert.AreEqual(Vector2.zero, LabelHelper.MeasureText(bare, "text"), "no font");
            Assert.AreEqual("fallback", LabelHelper.TextOrFallback(bare, "text", "fallback"));
        }
    }
}
