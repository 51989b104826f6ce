using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // A receiver object's script: what the plugin message queue delivered to it.
    public class StandInAnswerReceiver : MonoBehaviour
    {
        public readonly List<string> received = new List<string>();

        void productsReceived(string payload)
        {
            received.Add("productsReceived:" + payload);
        }

        void productPurchaseFailed(string payload)
        {
            received.Add("productPurchaseFailed:" + payload);
        }
    }

    // The managed declarations of the plugins' entry points against the host's exported stand-ins:
    // every declaration binds, texts and bools convert as the boundary says, text results are
    // freed, and scripted answers reach their receiver's script.
    [TestFixture]
    public class PluginBoundaryTests
    {
        static readonly Type[] DeclaringClasses =
        {
            typeof(Adlet), typeof(AppUtility), typeof(OfferlyPluginIOS), typeof(Tracklet), typeof(Plaza.IOSPlaza),
            typeof(ReelImpactMobileExternal), typeof(Promoboard.PBBinding), typeof(Promoboard.PBManager), typeof(Clipcast),
            typeof(SharingBinding), typeof(MurmurBinding), typeof(StoreKitBinding),
        };

        // A declaration no program exports: binding it must fail, or PrelinkAll proves nothing.
        static class Unbound
        {
            [DllImport("__Internal")]
            public static extern void _storeKitMakeCoffee();
        }

        [StructLayout(LayoutKind.Sequential)]
        struct MallInfo2
        {
            public UIntPtr arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
        }

        [DllImport("libc.so.6")]
        static extern MallInfo2 mallinfo2();

        [TearDown]
        public void Reset()
        {
            ServiceHost.Configure("");
        }

        static string Calls(Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        [Test]
        public void EveryDeclarationBindsToAnExportedFunction()
        {
            var names = new HashSet<string>();
            foreach (Type type in DeclaringClasses)
            {
                Assert.DoesNotThrow(() => Marshal.PrelinkAll(type), type.FullName);
                foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic))
                {
                    if (method.GetCustomAttributes(typeof(DllImportAttribute), false).Length > 0)
                        Assert.IsTrue(names.Add(method.Name), method.Name + " is declared twice");
                }
            }
            Assert.AreEqual(160, names.Count);
            Assert.Throws<EntryPointNotFoundException>(() => Marshal.PrelinkAll(typeof(Unbound)));
        }

        [Test]
        public void TextsTravelAsUtf8AndNullAsNull()
        {
            Assert.AreEqual("Plugin call: _storeKitRequestProductData(null)\n" +
                            "Plugin call: _storeKitRequestProductData(\"\")\n" +
                            "Plugin call: _storeKitRequestProductData(\"\u00e9,\ud55c\")\n",
                            Calls(() =>
                            {
                                StoreKitBinding._storeKitRequestProductData(null);
                                StoreKitBinding._storeKitRequestProductData("");
                                StoreKitBinding._storeKitRequestProductData("\u00e9,\ud55c");
                            }));
            Assert.IsNull(StoreKitBinding._storeKitGetAppStoreReceiptUrl(), "nothing scripted: a null text");
            ServiceHost.Configure("storeKitPlugin = result _storeKitGetAppStoreReceiptUrl file:///r\u00e9\n" +
                                  "murmurPlugin = result _murmurLoggedInUsername \ud83c\udfb3\n");
            Assert.AreEqual("file:///r\u00e9", StoreKitBinding._storeKitGetAppStoreReceiptUrl());
            Assert.AreEqual("\ud83c\udfb3", MurmurBinding._murmurLoggedInUsername());
        }

        [Test]
        public void OnlyTheLowByteOfABoolResultCounts()
        {
            var cases = new[] { new { word = "0", result = false }, new { word = "1", result = true },
                                new { word = "256", result = false }, new { word = "257", result = true },
                                new { word = "4294967040", result = false } };
            foreach (var c in cases)
            {
                ServiceHost.Configure("storeKitPlugin = result _storeKitCanMakePayments " + c.word + "\n" +
                                      "clipcastPlugin = result ClipcastIsRecording " + c.word + "\n");
                Assert.AreEqual(c.result, StoreKitBinding._storeKitCanMakePayments(), c.word);
                Assert.AreEqual(c.result, Clipcast.ClipcastIsRecording(), c.word);
            }
        }

        [Test]
        public void NumbersAndTextArraysArriveWhole()
        {
            Assert.AreEqual("Plugin call: iosPZAppEventsLogEvent(\"level_done\", 2.5, 2, [\"stage\",\"score\"], [\"3\",\"1200\"])\n" +
                            "Plugin call: ClipcastFaceCamSetPreviewBorderColor(0.25, 0.5, 1, 0)\n" +
                            "Plugin call: _SendIAPEvent(\"chips\", 0.99, 3, \"KRW\")\n" +
                            "Plugin call: iosInit(true, false, true, false, \"\")\n",
                            Calls(() =>
                            {
                                Plaza.IOSPlaza.iosPZAppEventsLogEvent("level_done", 2.5, 2, new[] { "stage", "score", null },
                                                                      new[] { "3", "1200", null });
                                Clipcast.ClipcastFaceCamSetPreviewBorderColor(0.25f, 0.5f, 1f, 0f);
                                OfferlyPluginIOS._SendIAPEvent("chips", 0.99f, 3, "KRW");
                                Plaza.IOSPlaza.iosInit(true, false, true, false, "");
                            }));
        }

        [Test]
        public void AHundredThousandTextResultsLeaveTheHeapFlat()
        {
            ServiceHost.Configure("pluginCallLog = /dev/null\nreelImpactPlugin = result getSDKVersion 4.2.1-stand-in\n");
            for (int i = 0; i < 1000; ++i)
                Assert.AreEqual("4.2.1-stand-in", ReelImpactMobileExternal.getSDKVersion());
            GC.Collect();
            GC.WaitForPendingFinalizers();
            ulong before = (ulong)mallinfo2().uordblks;
            for (int i = 0; i < 100000; ++i)
                ReelImpactMobileExternal.getSDKVersion();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            ulong after = (ulong)mallinfo2().uordblks;
            // Each unfreed result would hold at least a 32-byte chunk: 3.2 MB in all.
            Assert.Less((long)after - (long)before, 512 * 1024, "heap grew from " + before + " to " + after);
        }

        [Test]
        public void ScriptedAnswersReachTheReceiverObjectsScriptFramesLater()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            // The game's own receiver, made by an earlier test, steps aside for the test's.
            GameObject existing = GameObject.Find("StoreKitManager");
            if (existing != null)
                existing.name = "StoreKitManager (aside)";
            var manager = new GameObject("StoreKitManager");
            try
            {
                StandInAnswerReceiver receiver = manager.AddComponent<StandInAnswerReceiver>();
                ServiceHost.Configure("storeKitPlugin = answer _storeKitRequestProductData 1 productsReceived [{\"productIdentifier\":\"a\"}]\n" +
                                      "storeKitPlugin = answer _storeKitPurchaseProduct 0 productPurchaseFailed cannot find product\n");
                StoreKitBinding._storeKitRequestProductData("a");
                StoreKitBinding._storeKitPurchaseProduct("b", 1);
                ServiceHost.Step();
                GraphicsHost.RunFrame();
                CollectionAssert.AreEqual(new[] { "productPurchaseFailed:cannot find product" }, receiver.received);
                ServiceHost.Step();
                GraphicsHost.RunFrame();
                CollectionAssert.AreEqual(new[] { "productPurchaseFailed:cannot find product", "productsReceived:[{\"productIdentifier\":\"a\"}]" },
                                          receiver.received);
            }
            finally
            {
                Object.DestroyImmediate(manager);
                if (existing != null)
                    existing.name = "StoreKitManager";
            }
        }
    }
}
