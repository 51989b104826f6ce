using System;
using System.Collections.Generic;
using System.Reflection;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The recording API's instance facade, bootstrap and face-cam permission demo in the test
    // host, which has no settings asset: no plugin object is made, so every call is a default.
    [TestFixture]
    public class ClipcastComponentsTests
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [TearDown]
        public void Clean()
        {
            foreach (GameObject made in m_Made)
            {
                if (made != null)
                    KorvaEngine.Object.DestroyImmediate(made);
            }
            m_Made.Clear();
        }

        GameObject Make(string name)
        {
            var made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        static object Argument(Type type, List<string> heard)
        {
            if (type == typeof(Action<string>))
                return (Action<string>)(text => heard.Add("error " + text));
            if (type == typeof(Action<Texture2D>))
                return (Action<Texture2D>)(texture => heard.Add("texture"));
            return type.IsValueType ? Activator.CreateInstance(type) : null;
        }

        [Test]
        public void EveryFacadeMethodBehavesAsItsStaticMemberWithoutThePluginObject()
        {
            var facade = Make("facade").AddComponent<ClipcastInstanceFacade>();
            MethodInfo[] methods = typeof(ClipcastInstanceFacade).GetMethods(BindingFlags.Instance | BindingFlags.Public | BindingFlags.DeclaredOnly);
            int compared = 0;
            using (var console = new ConsoleCapture())
            {
                foreach (MethodInfo method in methods)
                {
                    if (method.IsSpecialName)
                        continue;
                    var types = new List<Type>();
                    foreach (ParameterInfo parameter in method.GetParameters())
                        types.Add(parameter.ParameterType);
                    MethodInfo twin = typeof(Clipcast).GetMethod(method.Name, BindingFlags.Static | BindingFlags.Public, null, types.ToArray(), null);
                    Assert.IsNotNull(twin, method.Name);
                    Assert.AreEqual(twin.ReturnType, method.ReturnType, method.Name);
                    var heardByFacade = new List<string>();
                    var heardByStatic = new List<string>();
                    object[] facadeArguments = types.ConvertAll(type => Argument(type, heardByFacade)).ToArray();
                    object[] staticArguments = types.ConvertAll(type => Argument(type, heardByStatic)).ToArray();
                    object byFacade = method.Invoke(facade, facadeArguments);
                    object byStatic = twin.Invoke(null, staticArguments);
                    Assert.AreEqual(byStatic, byFacade, method.Name);
                    if (method.ReturnType != typeof(void))
                        Assert.AreEqual(method.ReturnType.IsValueType ? Activator.CreateInstance(method.ReturnType) : null, byFacade, method.Name + " is a default");
                    CollectionAssert.AreEqual(heardByStatic, heardByFacade, method.Name);
                    compared++;
                }
                StringAssert.DoesNotContain("Plugin call: ", console.Text, "nothing reaches the native half");
            }
            Assert.AreEqual(55, compared, "every static member but the instance, facade and start-up ones");
            foreach (string kept in new[] { "GetInstance", "GetFacade", "Initialize" })
                Assert.IsNull(typeof(ClipcastInstanceFacade).GetMethod(kept), kept);
            Assert.IsNull(Clipcast.GetFacade(), "no facade without the plugin object");
            Assert.IsNull(GameObject.Find("Clipcast"));
        }

        [Test]
        public void FacadeEventsAreTheStaticEvents()
        {
            var facade = Make("facade").AddComponent<ClipcastInstanceFacade>();
            GameObject receiver = Make("Clipcast events");
            receiver.AddComponent<Clipcast>();
            var heard = new List<string>();
            Action<int, bool> texture = (id, portrait) => heard.Add("texture " + id + " " + portrait);
            Action stopped = () => heard.Add("stopped");
            facade.ThumbnailReadyAtTextureId += texture;
            facade.RecordingStopped += stopped;
            receiver.SendMessage("ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":5,\"portrait\":0 }");
            receiver.SendMessage("ClipcastRecordingStopped", "");
            facade.ThumbnailReadyAtTextureId -= texture;
            facade.RecordingStopped -= stopped;
            receiver.SendMessage("ClipcastRecordingStopped", "");
            CollectionAssert.AreEqual(new[] { "texture 5 False", "stopped" }, heard);
        }

        [Test]
        public void TheBootstrapLogsOnceWithoutSettingsAndLeavesNoObject()
        {
            using (var console = new ConsoleCapture())
            {
                Make("bootstrap").AddComponent<ClipcastBootstrap>();
                GraphicsHost.RunFrame();
                GraphicsHost.RunFrame();
                string text = console.Text;
                Assert.AreEqual(1, text.Split(new[] { "video recording is off" }, StringSplitOptions.None).Length - 1, text);
            }
            Assert.IsNull(GameObject.Find("bootstrap"), "the bootstrap removed itself");
            Assert.IsNull(GameObject.Find("Clipcast"), "no plugin object");
        }

        [Test]
        public void TwoDenialsMakeOneNoticeAndAGrantKeepsIt()
        {
            GameObject receiver = Make("Clipcast permission");
            receiver.AddComponent<Clipcast>();
            GameObject demo = Make("demo");
            demo.AddComponent<FaceCamPermissionDemo>();
            receiver.SendMessage("ClipcastFaceCamRecordingPermission", "{ \"granted\":0 }");
            receiver.SendMessage("ClipcastFaceCamRecordingPermission", "{ \"granted\":0 }");
            var notices = new List<GUIText>();
            foreach (GUIText text in KorvaEngine.Object.FindObjectsOfType(typeof(GUIText)))
            {
                if (text.gameObject.name == "FaceCam Permission Notice")
                    notices.Add(text);
            }
            Assert.AreEqual(1, notices.Count, "one notice for two denials");
            m_Made.Add(notices[0].gameObject);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0f), notices[0].transform.position);
            Assert.AreEqual(TextAlignment.Center, notices[0].alignment);
            Assert.AreEqual(TextAnchor.MiddleCenter, notices[0].anchor);
            StringAssert.Contains("may not record", notices[0].text);
            receiver.SendMessage("ClipcastFaceCamRecordingPermission", "{ \"granted\":1 }");
            Assert.IsTrue(notices[0] != null, "a later grant leaves the notice");

            demo.SetActive(false);
            receiver.SendMessage("ClipcastFaceCamRecordingPermission", "{ \"granted\":0 }");
            Assert.AreEqual(1, KorvaEngine.Object.FindObjectsOfType(typeof(GUIText)).Length, "a disabled demo hears nothing");
        }
    }
}
