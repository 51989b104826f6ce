using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The recording API without its settings asset (the test host has no resources): every call
    // does nothing and returns its default; and the plugin object's receivers decoding the
    // client's payloads, in three cultures.
    [TestFixture]
    public class ClipcastApiTests
    {
        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        static string Logged(Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        [Test]
        public void WithoutTheSettingsEveryCallIsADefaultAndTheAssetIsLookedForAgain()
        {
            string log = Logged(() =>
            {
                Assert.IsFalse(Clipcast.IsRecording());
                Assert.IsNull(Clipcast.AccessToken());
                Assert.AreEqual(0, Clipcast.GetUserInterfaceIdiom());
                Assert.AreEqual(0f, Clipcast.FaceCamAudioPeakLevel());
                Clipcast.StartRecording();
                Clipcast.SetMetadataEntry("score", 182);
                Assert.IsFalse(VideoRecorder.GetInstance().IsAvailable());
                Clipcast.Initialize();
            });
            StringAssert.DoesNotContain("Plugin call: ", log, "nothing reaches the native half");
            StringAssert.Contains("video recording is off", log);
            Assert.IsNull(GameObject.Find("Clipcast"));
            Assert.IsNull(Clipcast.GetInstance(), "looked for again, still missing");
        }

        [Test]
        public void PayloadsRaiseTheirEventsInEveryCulture()
        {
            var holder = new GameObject("Clipcast payloads");
            var heard = new List<string>();
            Action<bool> ready = enabled => heard.Add("ready " + enabled);
            Action<int, bool> texture = (id, portrait) => heard.Add("texture " + id + " " + portrait);
            Action<int, float> progress = (id, fraction) => heard.Add("progress " + id + " " + fraction.ToString("R", CultureInfo.InvariantCulture));
            Action<string> path = text => heard.Add("path " + text);
            Action<int> complete = id => heard.Add("complete " + id);
            Clipcast.ReadyForRecording += ready;
            Clipcast.ThumbnailReadyAtTextureId += texture;
            Clipcast.UploadDidProgress += progress;
            Clipcast.ThumbnailReadyAtFilePath += path;
            Clipcast.UploadDidComplete += complete;
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                holder.AddComponent<Clipcast>();
                foreach (string culture in new[] { "", "de-DE", "tr-TR" })
                {
                    Thread.CurrentThread.CurrentCulture = culture.Length == 0 ? CultureInfo.InvariantCulture : new CultureInfo(culture);
                    heard.Clear();
                    holder.SendMessage("ClipcastReadyForRecording", "{ \"enabled\":2 }");
                    holder.SendMessage("ClipcastReadyForRecording", "{ \"enabled\":1 }");
                    holder.SendMessage("ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":3,\"portrait\":2 }");
                    holder.SendMessage("ClipcastUploadDidProgress", "{ \"videoId\":7,\"progress\":0.250000 }");
                    holder.SendMessage("ClipcastUploadDidProgress", "{ \"videoId\":7 }");
                    holder.SendMessage("ClipcastUploadDidProgress", "");
                    holder.SendMessage("ClipcastUploadDidComplete", "[7]");
                    holder.SendMessage("ClipcastThumbnailReadyAtFilePath", "{ \"thumbnailFilePath\":null }");
                    holder.SendMessage("ClipcastThumbnailReadyAtFilePath", "{ \"thumbnailFilePath\":\"/tmp/t\\/1.png\" }");
                    holder.SendMessage("ClipcastUploadDidComplete", "{ \"videoId\":null }");
                    using (var console = new ConsoleCapture())
                    {
                        holder.SendMessage("ClipcastUploadDidComplete", "{ \"videoId\":[1] }");
                        StringAssert.Contains("no number", console.Text);
                    }
                    CollectionAssert.AreEqual(new[] { "ready False", "ready True", "texture 3 True", "progress 7 0.25", "path /tmp/t/1.png", "complete 0" },
                                              heard, "culture " + culture);
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
                Clipcast.ReadyForRecording -= ready;
                Clipcast.ThumbnailReadyAtTextureId -= texture;
                Clipcast.UploadDidProgress -= progress;
                Clipcast.ThumbnailReadyAtFilePath -= path;
                Clipcast.UploadDidComplete -= complete;
                KorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // An id or flag the client sends must be a whole number the game's int or long holds: NaN,
        // an infinity, a fraction or a number out of range is dropped with a warning (a cast would
        // make an undefined value), and the next sound payload is still heard.
        [TestCase("ClipcastUploadDidComplete", "{ \"videoId\":\"NaN\" }")]
        [TestCase("ClipcastUploadDidComplete", "{ \"videoId\":1e300 }")]
        [TestCase("ClipcastUploadDidComplete", "{ \"videoId\":\"-Infinity\" }")]
        [TestCase("ClipcastUploadDidComplete", "{ \"videoId\":2147483648 }")]
        [TestCase("ClipcastUploadDidComplete", "{ \"videoId\":-2147483649 }")]
        [TestCase("ClipcastUploadDidComplete", "{ \"videoId\":7.5 }")]
        [TestCase("ClipcastUploadDidStart", "{ \"videoId\":\"Infinity\" }")]
        [TestCase("ClipcastUploadDidProgress", "{ \"videoId\":3e9,\"progress\":0.5 }")]
        [TestCase("ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":\"NaN\",\"portrait\":0 }")]
        [TestCase("ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":3,\"portrait\":\"NaN\" }")]
        [TestCase("ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":3,\"portrait\":1e300 }")]
        [TestCase("ClipcastReadyForRecording", "{ \"enabled\":\"NaN\" }")]
        [TestCase("ClipcastFaceCamRecordingPermission", "{ \"granted\":1e30 }")]
        public void APayloadNumberNoIntHoldsIsDropped(string message, string payload)
        {
            var holder = new GameObject("Clipcast numbers");
            var heard = new List<string>();
            Action<bool> ready = enabled => heard.Add("ready " + enabled);
            Action<bool> granted = yes => heard.Add("granted " + yes);
            Action<int, bool> texture = (id, portrait) => heard.Add("texture " + id + " " + portrait);
            Action<int> start = id => heard.Add("start " + id);
            Action<int, float> progress = (id, fraction) => heard.Add("progress " + id);
            Action<int> complete = id => heard.Add("complete " + id);
            Clipcast.ReadyForRecording += ready;
            Clipcast.FaceCamRecordingPermission += granted;
            Clipcast.ThumbnailReadyAtTextureId += texture;
            Clipcast.UploadDidStart += start;
            Clipcast.UploadDidProgress += progress;
            Clipcast.UploadDidComplete += complete;
            try
            {
                holder.AddComponent<Clipcast>();
                using (var console = new ConsoleCapture())
                {
                    holder.SendMessage(message, payload);
                    StringAssert.Contains("dropped", console.Text);
                }
                CollectionAssert.IsEmpty(heard);
                holder.SendMessage("ClipcastUploadDidComplete", "{ \"videoId\":2147483647 }");
                holder.SendMessage("ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":-2147483648,\"portrait\":1 }");
                CollectionAssert.AreEqual(new[] { "complete 2147483647", "texture -2147483648 True" }, heard);
            }
            finally
            {
                Clipcast.ReadyForRecording -= ready;
                Clipcast.FaceCamRecordingPermission -= granted;
                Clipcast.ThumbnailReadyAtTextureId -= texture;
                Clipcast.UploadDidStart -= start;
                Clipcast.UploadDidProgress -= progress;
                Clipcast.UploadDidComplete -= complete;
                KorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // A request's address and credential: a path goes below the service's address with one
        // separator; the account's token goes only over https to the service's own host, every
        // other address (and a request without a token) names the client id.
        [TestCase("videos", "", "https://api.clip.invalid/v1/videos?client_id=clip-id", null)]
        [TestCase("/videos?page=2", "", "https://api.clip.invalid/v1/videos?page=2&client_id=clip-id", null)]
        [TestCase("videos", "secret", "https://api.clip.invalid/v1/videos", "Bearer secret")]
        [TestCase("https://api.clip.invalid/other", "secret", "https://api.clip.invalid/other", "Bearer secret")]
        [TestCase("http://api.clip.invalid/other", "secret", "http://api.clip.invalid/other?client_id=clip-id", null)]
        [TestCase("https://elsewhere.invalid/x", "secret", "https://elsewhere.invalid/x?client_id=clip-id", null)]
        [TestCase("https://api.clip.invalid:8443/x", "secret", "https://api.clip.invalid:8443/x?client_id=clip-id", null)]
        [TestCase("https://elsewhere.invalid/x?client_id=7", "secret", "https://elsewhere.invalid/x?client_id=7", null)]
        public void ARequestCarriesTheTokenOnlyToTheServiceOverHttps(string url, string token, string address, string authorization)
        {
            string savedBase = Clipcast.apiBaseUrl, savedId = Clipcast.clientId;
            try
            {
                Clipcast.apiBaseUrl = "https://api.clip.invalid/v1/";
                Clipcast.clientId = "clip-id";
                string header;
                Assert.AreEqual(address, Clipcast.RequestAddress(url, token, out header));
                Assert.AreEqual(authorization, header);
                Clipcast.apiBaseUrl = "";
                Assert.AreEqual(url.StartsWith("http"), Clipcast.RequestAddress(url, token, out header) != null,
                                "only a path needs the service's address");
            }
            finally
            {
                Clipcast.apiBaseUrl = savedBase;
                Clipcast.clientId = savedId;
            }
        }
    }
}
