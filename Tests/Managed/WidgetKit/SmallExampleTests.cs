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
    }
}
