using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class GUITests
    {
        static GUISkin NewSkin()
        {
            Assert.IsTrue(ScriptHost.EnsureEngineScript("GUISkin"));
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            Assert.IsNotNull(skin);
            return skin;
        }

        class Plain { }
        class Other { }
        class Derived : Plain { }

        [Test]
        public void AContentsHintIsItsTextsHashTimes37()
        {
            MethodInfo hash = typeof(GUIContent).GetMethod("ControlIDHash", BindingFlags.Instance | BindingFlags.NonPublic);
            Assert.IsNotNull(hash);
            // ('a' * 31 + 'b') * 37 = (97 * 31 + 98) * 37.
            Assert.AreEqual(114885, hash.Invoke(new GUIContent("ab"), null));
            Assert.AreEqual(0, hash.Invoke(new GUIContent(""), null));
            Assert.AreEqual(0, hash.Invoke(new GUIContent(), null));
        }

        [Test]
        public void KeyDescriptionsGiveKeyCodesCharactersAndModifiers()
        {
            Event shiftA = Event.FromKeyDescription("#a");
            Assert.AreEqual(EventType.KeyDown, shiftA.type);
            Assert.AreEqual(KeyCode.A, shiftA.keyCode);
            Assert.AreEqual((KeyCode)97, shiftA.keyCode);
            Assert.AreEqual(EventModifiers.Flag1, shiftA.modifiers);
            Assert.AreEqual('\0', shiftA.character);

            Event a = Event.FromKeyDescription("a");
            Assert.AreEqual('a', a.character);
            Assert.AreEqual(EventModifiers.None, a.modifiers);

            Event ret = Event.FromKeyDescription("^return");
            Assert.AreEqual(KeyCode.Return, ret.keyCode);
            Assert.AreEqual('\n', ret.character);
            Assert.AreEqual(EventModifiers.Flag2, ret.modifiers);

            Event f1 = Event.FromKeyDescription("F1");
            Assert.AreEqual(KeyCode.F1, f1.keyCode);
            Assert.AreEqual(EventModifiers.Flag64, f1.modifiers);

            Event left = Event.FromKeyDescription("&left");
            Assert.AreEqual(KeyCode.LeftArrow, left.keyCode);
            Assert.AreEqual(EventModifiers.Flag4 | EventModifiers.Flag64, left.modifiers);
        }

        [Test]
        public void AnUnknownStyleNameIsWarnedAboutAndAnsweredWithTheErrorStyle()
        {
            GUISkin skin = NewSkin();
            skin.name = "Probe";
            var warnings = new List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == LogType.Warning)
                    warnings.Add(condition);
            };
            GUIStyle missing;
            Application.RegisterLogCallback(handler);
            try
            {
                Assert.IsNull(skin.FindStyle("nothing"));
                missing = skin.GetStyle("nothing");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.IsNotNull(missing);
            Assert.IsTrue(missing.stretchHeight);
            Assert.AreEqual(Color.red, missing.GetStyleState0.textColor);
            Assert.AreEqual(1, warnings.Count);
            StringAssert.StartsWith("Unable to find style 'nothing' in skin 'Probe'", warnings[0]);
            // Built-in names are found whatever their case.
            Assert.AreSame(skin.buttonStyle, skin.GetStyle("Button"));
            Assert.AreEqual("button", skin.buttonStyle.name);
            Object.DestroyImmediate(skin);
        }

        [Test]
        public void ACustomStyleNamedTwiceKeepsTheLaterOne()
        {
            GUISkin skin = NewSkin();
            var first = new GUIStyle();
            first.name = "twice";
            var second = new GUIStyle();
            second.name = "twice";
            skin.customStyles = new[] { first, second };
            Assert.AreSame(second, skin.FindStyle("twice"));
            Object.DestroyImmediate(skin);
        }

        [Test]
        public void ANegativeCursorFlashSpeedStandsForThePlatformsPeriod()
        {
            GUISkin skin = NewSkin();
            GUISettings settings = skin.settings;
            Assert.AreEqual(2.0f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = 0.5f;
            Assert.AreEqual(0.5f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = -3f;
            Assert.AreEqual(2.0f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = 0f;
            Assert.AreEqual(0f, settings.cursorFlashSpeed, "zero is a period of its own, not the default");
            Object.DestroyImmediate(skin);
        }

        [Test]
        public void StateObjectsAreKeptPerIdentifierAndType()
        {
            object made = GUIStateObjects.GetOrCreateStateObject(typeof(Plain), 90001);
            Assert.IsInstanceOf<Plain>(made);
            Assert.AreSame(made, GUIStateObjects.GetOrCreateStateObject(typeof(Plain), 90001));
            Assert.AreSame(made, GUIStateObjects.FindStateObject(typeof(Plain), 90001));
            Assert.AreSame(made, GUIUtility.QueryStateObject(typeof(Plain), 90001));
            Assert.AreSame(made, GUIUtility.GetStateObject(typeof(Plain), 90001));

            object other = GUIStateObjects.GetOrCreateStateObject(typeof(Other), 90001);
            Assert.IsInstanceOf<Other>(other);
            Assert.IsNull(GUIStateObjects.FindStateObject(typeof(Plain), 90001));

            object derived = GUIStateObjects.GetOrCreateStateObject(typeof(Derived), 90002);
            Assert.AreSame(derived, GUIStateObjects.FindStateObject(typeof(Plain), 90002));
            Assert.AreNotSame(derived, GUIStateObjects.GetOrCreateStateObject(typeof(Plain), 90002));

            Assert.IsNull(GUIStateObjects.FindStateObject(typeof(Plain), 90003));
        }

        [Test]
        public void RectOffsetsAddAndRemoveEachSide()
        {
            var offset = new RectOffset(1, 2, 3, 4);
            Assert.AreEqual(3, offset.horizontal);
            Assert.AreEqual(7, offset.vertical);
            Assert.AreEqual(new Rect(9, 7, 103, 107), offset.Add(new Rect(10, 10, 100, 100)));
            Assert.AreEqual(new Rect(11, 13, 97, 93), offset.Remove(new Rect(10, 10, 100, 100)));
        }

        [Test]
        public void StyleStatesAndOffsetsOfAStyleAreTheStylesOwn()
        {
            var style = new GUIStyle();
            style.GetStyleState0.textColor = new Color(0.25f, 0.5f, 0.75f, 1f);
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1f), style.GetStyleState0.textColor);
            Assert.AreEqual(new Color(0f, 0f, 0f, 1f), style.GetStyleState1.textColor);
            style.GetRectOffset0.left = 6;
            Assert.AreEqual(6, style.GetRectOffset0.left);
            Assert.AreEqual(0, style.GetRectOffset1.left);
            Assert.IsTrue(style.richText);
            Assert.IsTrue(style.stretchWidth);
            var copy = new GUIStyle(style);
            copy.GetRectOffset0.left = 9;
            Assert.AreEqual(6, style.GetRectOffset0.left);
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1f), copy.GetStyleState0.textColor);
        }

        [Test]
        public void EveryNativeValueAManagedObjectMakesIsFreedAtExit()
        {
            // The scripting runtime is never shut down, so objects alive at exit are never
            // finalized; the runtime's clean-up frees what each of these made.
            var style = new GUIStyle();
            var anEvent = new Event();
            var owners = new Dictionary<string, object> {
                { "style", style },
                { "copied style", new GUIStyle(style) },
                { "style state", new GUIStyleState() },
                { "offset", new RectOffset() },
                { "event", anEvent },
                { "copied event", new Event(anEvent) },
            };
            foreach (KeyValuePair<string, object> owner in owners)
                Assert.IsTrue(ScriptHost.IsFreedAtExit(owner.Value), owner.Key);
            // A state viewed inside a style belongs to the style.
            Assert.IsFalse(ScriptHost.IsFreedAtExit(style.GetStyleState0), "state of a style");
        }

        [Test]
        public void ControlIdentifiersOutsideOnGUIComeFromThePermanentCounter()
        {
            int first = GUIUtility.GetControlID(FocusType.Passive);
            int second = GUIUtility.GetControlID(7, FocusType.Keyboard);
            int third = GUIUtility.GetPermanentControlID();
            Assert.AreEqual(first + 1, second);
            Assert.AreEqual(second + 1, third);
        }

        [Test]
        public void SkinMembersOutsideOnGUIAreRefused()
        {
            Assert.Throws<ArgumentException>(delegate { GUISkin unused = GUI.skin; });
        }

        [Test]
        public void AStylesLineHeightIsTheFontsSpacingRoundedHalfToEven()
        {
            var font = new Font("Spacing");
            var style = new GUIStyle();
            style.font = font;
            GraphicsHost.SetFontLineSpacing(font, 12.5f);
            Assert.AreEqual(12f, style.lineHeight);
            GraphicsHost.SetFontLineSpacing(font, 13.5f);
            Assert.AreEqual(14f, style.lineHeight);
            GraphicsHost.SetFontLineSpacing(font, 13.25f);
            Assert.AreEqual(13f, style.lineHeight);
            Object.DestroyImmediate(font);
        }

        static CharacterInfo Advance(char character, float width)
        {
            var info = new CharacterInfo();
            info.index = character;
            info.vert = new Rect(0, 0, width, -10);
            info.width = width;
            return info;
        }

        // The count of leading characters that fit the width less the style's padding: letters
        // advance 10, the space 5, a character the font lacks 0, which ends the count with -1.
        [Test]
        public void AStyleCountsTheCharactersThatFitItsPaddedWidth()
        {
            var font = new Font("Advances");
            font.characterInfo = new[] { Advance('a', 10), Advance('b', 10), Advance('c', 10), Advance('d', 10),
                                         Advance('e', 10), Advance(' ', 5) };
            var style = new GUIStyle();
            style.font = font;
            RectOffset padding = style.GetRectOffset2;
            padding.left = 3;
            padding.right = 2;
            var cases = new[]
            {
                new { text = "abcde", width = 35f, count = 3 }, new { text = "abcde", width = 34.9f, count = 2 },
                new { text = "abc", width = 100f, count = 3 }, new { text = "a b", width = 20f, count = 2 },
                new { text = "", width = 10f, count = 0 }, new { text = "ab", width = 4f, count = 0 },
                new { text = "a\u0001b", width = 100f, count = -1 },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.count, style.GetNumCharactersThatFitWithinWidth(c.text, c.width), c.text + " in " + c.width);
            Object.DestroyImmediate(font);
        }

        // The default skin is the built-in one the player ships, as the built-in skin's folder
        // describes it (tools/BundleBuilder/BuiltinSkin/GameSkin.json): the box has a border of 3
        // and the box picture, its text 0.8 grey.
        [Test]
        public void TheDefaultSkinIsTheBuiltInGameSkin()
        {
            MethodInfo builtin = typeof(GUIUtility).GetMethod("GetBuiltinSkin", BindingFlags.Static | BindingFlags.NonPublic);
            Assert.IsNotNull(builtin);
            GUISkin skin;
            using (var console = new ConsoleCapture())
            {
                skin = builtin.Invoke(null, new object[] { 0 }) as GUISkin;
                StringAssert.DoesNotContain("could not be loaded from the resource file", console.Text);
            }
            Assert.IsNotNull(skin);
            Assert.AreEqual("GameSkin", skin.name);
            Assert.AreEqual(3, skin.boxStyle.GetRectOffset0.left);
            Texture2D box = skin.boxStyle.GetStyleState0.background;
            Assert.IsNotNull(box);
            Assert.AreEqual("box", box.name);
            Assert.AreEqual(0.8f, skin.boxStyle.GetStyleState0.textColor.r, 1e-6f);
        }
    }
}
