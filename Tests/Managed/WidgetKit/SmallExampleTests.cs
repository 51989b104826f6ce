using System;
using System.IO;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The kit's small example components on the host.
    [TestFixture]
    public class SmallExampleTests : KitFixture
    {
        [Test]
        public void APopupSelectionColoursTheWidgetAndUnknownNamesChangeNothing()
        {
            GameObject go = Make("swatch");
            UITexture widget = go.AddComponent<UITexture>();
            go.AddComponent<SetColorOnSelection>();
            UIPopupList list = go.AddComponent<UIPopupList>();
            list.eventReceiver = go;
            list.items = new System.Collections.Generic.List<string> { "Red", "Magenta", "Purple" };
            Frames(1);
            Assert.AreEqual(Color.red, widget.color, "the first item at start, through the default message name");
            list.selection = "Magenta";
            Assert.AreEqual(new Color(1f, 0f, 1f, 1f), widget.color);
            list.selection = "Purple";
            Assert.AreEqual(new Color(1f, 0f, 1f, 1f), widget.color, "not one of the seven");
        }

        // A host that loaded no data file has no quality settings: the example reads the built-in
        // levels ("Good", level 3, current) where the reads crashed the host.
        [Test]
        public void TheShaderQualityReadsTheBuiltInLevelsWhenNoQualitySettingsAreLoaded()
        {
            GraphicsHost.UnloadQualitySettings();
            int before = Shader.globalMaximumLOD;
            try
            {
                using (var console = new ConsoleCapture())
                {
                    Make("quality").AddComponent<ShaderQuality>();
                    Frames(1);
                    StringAssert.Contains("No quality settings are loaded: the built-in levels are used", console.Text);
                }
                Assert.AreEqual(400, Shader.globalMaximumLOD);
                Assert.AreEqual(new[] { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" }, QualitySettings.names);
                Assert.AreEqual(2, QualitySettings.pixelLightCount, "the Good level's own");
                Assert.AreEqual(2, Light.pixelLightCount);
            }
            finally
            {
                Shader.globalMaximumLOD = before;
            }
        }

        [Test]
        public void TheTypewriterRevealsOneCharacterASecondAtZeroAndHoldsAfterAFullStop()
        {
            GameObject go = Make("typed");
            go.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = go.AddComponent<UILabel>();
            label.font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            label.text = "A.BC";
            TypewriterEffect typewriter = go.AddComponent<TypewriterEffect>();
            typewriter.charsPerSecond = 0;
            Frames(1);
            Assert.AreEqual("A", label.text);
            Assert.AreEqual(1, typewriter.charsPerSecond, "raised to one a second");
            Frames(62);
            Assert.AreEqual("A.", label.text);
            Frames(62);
            Assert.AreEqual("A.", label.text, "a full stop holds the next character four times as long");
            Frames(190);
            Assert.AreEqual("A.B", label.text);
        }

        // A label with no font yet is revealed as its text stands, and the effect then goes.
        [Test]
        public void TheTypewriterRevealsALabelWithoutFont()
        {
            GameObject go = Make("typed");
            UILabel label = go.AddComponent<UILabel>();
            label.text = "Hi";
            go.AddComponent<TypewriterEffect>().charsPerSecond = 1000;
            string log;
            using (var console = new ConsoleCapture())
            {
                Frames(4);
                log = console.Text;
            }
            StringAssert.DoesNotContain("NullReferenceException", log);
            Assert.AreEqual("Hi", label.text);
            Assert.IsTrue(go.GetComponent<TypewriterEffect>() == null, "done: the effect goes");
        }

        [Test]
        public void ADownloadedImageFillsTheTextureWidgetAndAFailedOneChangesNothing()
        {
            using (var server = new LocalPeer("DownloadServer/download_server.py", "--root {folder}"))
            {
                string png = Path.Combine(Path.Combine(Environment.GetEnvironmentVariable("KORVA_KIT_TEXT_CONTENT"), "Materials"), "white.png");
                File.Copy(png, server.PathOf("white.png"));
                foreach (string path in new[] { "/white.png", "/status/404" })
                {
                    GameObject go = Make("picture " + path);
                    go.SetActive(false);
                    UITexture widget = go.AddComponent<UITexture>();
                    go.transform.localScale = new Vector3(50f, 50f, 1f);
                    go.AddComponent<DownloadTexture>().url = server.Url(path);
                    go.SetActive(true);
                    for (int i = 0; i < 300 && go.GetComponent<DownloadTexture>() != null && widget.mainTexture == null; ++i)
                    {
                        Thread.Sleep(5);
                        ServiceHost.Step();
                        Frames(1);
                    }
                    Frames(5);
                    if (path == "/white.png")
                    {
                        Assert.IsNotNull(widget.mainTexture, "downloaded");
                        Assert.AreEqual(new Vector3(4f, 4f, 1f), go.transform.localScale, "pixel-perfect to its 4 x 4 pixels");
                    }
                    else
                    {
                        Assert.AreEqual(new Vector3(50f, 50f, 1f), go.transform.localScale, "no image: unchanged");
                    }
                }
            }
        }

        static void PressAndRelease(KeyCode key)
        {
            Assert.IsTrue(GraphicsHost.SetKey(key, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetKey(key, false));
            Frames(1);
        }

        [Test]
        public void AChatLineGoesIntoTheListAndItsReturnDoesNotSelectTheInputAgain()
        {
            UIFont font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            Camera cam = OrthographicCamera("camera");
            cam.gameObject.AddComponent<UICamera>();
            GameObject listObject = Make("chat list");
            GameObject listLabel = MakeChild(listObject, "label");
            listLabel.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            listLabel.AddComponent<UILabel>().font = font;
            UITextList list = listObject.AddComponent<UITextList>();
            list.maxWidth = 1000f;
            list.maxHeight = 80f;
            GameObject go = Make("chat input");
            GameObject inputLabel = MakeChild(go, "label");
            inputLabel.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = inputLabel.AddComponent<UILabel>();
            label.font = font;
            label.lineWidth = 1000;
            UIInput input = go.AddComponent<UIInput>();
            ChatInput chat = go.AddComponent<ChatInput>();
            chat.textList = list;
            try
            {
                Frames(1);
                Assert.IsFalse(input.selected);
                PressAndRelease(KeyCode.Return);
                Assert.IsTrue(input.selected, "Return's release selects the input");

                input.Append("[FF0000]Hi[-] there\n");
                Assert.AreEqual("Hi there", list.textLabel.text, "the line without its codes");
                Assert.AreEqual("", input.text, "emptied");
                Assert.IsFalse(input.selected, "and deselected");
                PressAndRelease(KeyCode.Return);
                Assert.IsFalse(input.selected, "the submitting key's release does not select it again");
                PressAndRelease(KeyCode.Return);
                Assert.IsTrue(input.selected, "the next one does");

                input.Append("[00FF00][-]\n");
                Assert.AreEqual("Hi there", list.textLabel.text, "a line of codes alone is not added");
                Assert.AreEqual("[00FF00][-]", input.text, "and stays in the input");
                PressAndRelease(KeyCode.Return);
                Assert.IsFalse(input.selected, "its release is ignored too");
            }
            finally
            {
                UICamera.selectedObject = null;
            }
        }

        // An object whose animation has the idle clip and the given idle breaks, one second each.
        Animation Idler(string name, params string[] breaks)
        {
            GameObject go = Make(name);
            Animation anim = AddLinearClip(go, "idle", typeof(Transform), "localPosition.x", 0f, 1f, 1f);
            foreach (string clipName in breaks)
                AddLinearClip(go, clipName, typeof(Transform), "localPosition.x", 0f, 1f, 1f);
            anim.clip = anim.GetClip("idle");
            return anim;
        }

        static string Playing(Animation anim)
        {
            var playing = new System.Collections.Generic.List<string>();
            foreach (AnimationState state in anim)
            {
                if (state.enabled && state.weight > 0f && state.name != "idle")
                    playing.Add(state.name);
            }
            return string.Join(",", playing.ToArray());
        }

        [Test]
        public void IdleBreaksAlternateAndASingleOneWaitsItsLengthAndFiveToFifteenSeconds()
        {
            Animation two = Idler("two breaks", "idleA", "idleB");
            Animation one = Idler("one break", "idleWave");
            two.gameObject.AddComponent<PlayIdleAnimations>();
            one.gameObject.AddComponent<PlayIdleAnimations>();
            Frames(1);
            Assert.IsTrue(two["idle"].enabled, "the idle clip plays");
            Assert.AreEqual(0, two["idle"].layer);
            Assert.AreEqual(1, two["idleA"].layer, "breaks above it");
            // With two breaks the pick is always 0, which was the last: the second comes first.
            var order = new System.Collections.Generic.List<string>();
            var starts = new System.Collections.Generic.List<float>();
            string last = "";
            for (int i = 0; i < 60 * 60; ++i)
            {
                string now = Playing(two);
                if (now != last && now.Length > 0 && !now.Contains(","))
                    order.Add(now);
                last = now;
                string single = Playing(one);
                if (single.Length > 0 && (starts.Count == 0 || Time.time - starts[starts.Count - 1] > 2f))
                    starts.Add(Time.time);
                Frames(1);
            }
            Assert.GreaterOrEqual(order.Count, 4, string.Join(" ", order.ToArray()));
            for (int i = 0; i < order.Count; ++i)
                Assert.AreEqual(i % 2 == 0 ? "idleB" : "idleA", order[i], string.Join(" ", order.ToArray()));
            Assert.GreaterOrEqual(starts.Count, 3);
            for (int i = 1; i < starts.Count; ++i)
            {
                float gap = starts[i] - starts[i - 1];
                Assert.That(gap, Is.GreaterThanOrEqualTo(1f + 5f - 0.1f).And.LessThanOrEqualTo(1f + 15f + 0.1f), "gap " + gap);
            }
        }

        [Test]
        public void AnIdlerWithoutBreaksOrAnimationRemovesItself()
        {
            Animation plain = Idler("no breaks");
            PlayIdleAnimations idle = plain.gameObject.AddComponent<PlayIdleAnimations>();
            PlayIdleAnimations bare = Make("bare").AddComponent<PlayIdleAnimations>();
            Frames(2);
            Assert.IsTrue(idle == null, "no breaks");
            Assert.IsTrue(bare == null, "no animation");
            Assert.IsTrue(plain["idle"].enabled, "the idle clip still plays");
        }

        [Test]
        public void AScreenImageCyclesItsTexturesOnLeftClicksWhileTheMouseIsOverIt()
        {
            // A 100-pixel square around the centre of the host's 960 x 640 screen.
            GameObject go = Make("cycler");
            go.transform.position = new Vector3(0.5f, 0.5f, 0f);
            go.transform.localScale = Vector3.zero;
            GUITexture image = go.AddComponent<GUITexture>();
            image.pixelInset = new Rect(-50f, -50f, 100f, 100f);
            Texture2D[] textures = { SolidTexture(Color.red), SolidTexture(Color.green), SolidTexture(Color.blue) };
            image.texture = textures[0];
            GuiTextureCycler cycler = go.AddComponent<GuiTextureCycler>();
            cycler.textures = textures;
            cycler.material = Keep(new Material(KitShader(UILiterals.TextureDefaultShader)));
            try
            {
                Assert.IsTrue(GraphicsHost.SetMouse(100f, 100f, false));
                Frames(1);
                Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 1f), image.color, "grey outside");
                Assert.IsTrue(GraphicsHost.SetMouse(100f, 100f, true));
                Frames(1);
                Assert.AreSame(textures[0], image.texture, "a press outside changes nothing");
                Assert.IsTrue(GraphicsHost.SetMouse(480f, 320f, false));
                Frames(1);
                Assert.AreEqual(new Color(0.65f, 0.65f, 0.65f, 0.5f), image.color, "lit under the mouse");
                string[] seen = new string[4];
                for (int i = 0; i < 4; ++i)
                {
                    Assert.IsTrue(GraphicsHost.SetMouse(480f, 320f, true));
                    Frames(2);
                    Assert.IsTrue(GraphicsHost.SetMouse(480f, 320f, false));
                    Frames(1);
                    Assert.AreSame(image.texture, cycler.material.mainTexture, "the material shows it too");
                    seen[i] = System.Array.IndexOf(textures, image.texture).ToString();
                }
                Assert.AreEqual("1 2 0 1", string.Join(" ", seen), "one step a press, held or not, wrapping at the end");
            }
            finally
            {
                GraphicsHost.SetMouse(0f, 0f, false);
            }
        }
    }
}
