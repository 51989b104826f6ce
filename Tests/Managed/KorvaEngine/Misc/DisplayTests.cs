using System;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Displays as the engine hands them over; this host has no platform displays, so a display
    // has no size or buffers here (the player's run checks real ones).
    [TestFixture]
    public class DisplayTests
    {
        Display[] m_Displays;
        Display m_Main;

        [SetUp]
        public void KeepTheList()
        {
            m_Displays = Display.displays;
            m_Main = Display.main;
        }

        [TearDown]
        public void PutTheListBack()
        {
            Display.displays = m_Displays;
            typeof(Display).GetField("s_MainDisplay", BindingFlags.NonPublic | BindingFlags.Static).SetValue(null, m_Main);
        }

        static void Recreate(IntPtr[] pointers)
        {
            MethodInfo recreate = typeof(Display).GetMethod("RecreateDisplays", BindingFlags.NonPublic | BindingFlags.Static);
            try
            {
                recreate.Invoke(null, new object[] { pointers });
            }
            catch (TargetInvocationException raised)
            {
                throw raised.InnerException;
            }
        }

        [Test]
        public void TheEngineRebuildsTheListAndTheFirstIsMain()
        {
            Recreate(new[] { new IntPtr(0x1000), new IntPtr(0x2000) });
            Assert.AreEqual(2, Display.displays.Length);
            Assert.AreSame(Display.displays[0], Display.main);
            Assert.Throws<IndexOutOfRangeException>(delegate { Recreate(new IntPtr[0]); });
        }

        [Test]
        public void WithoutPlatformDisplaysADisplayHasNoSizeOrBuffers()
        {
            // The list as the module starts: the default display, and a main display of its own.
            Assert.AreEqual(1, m_Displays.Length);
            Assert.AreNotSame(m_Displays[0], m_Main);
            Display display = Display.main;
            Assert.AreEqual(0, display.systemWidth);
            Assert.AreEqual(0, display.renderingHeight);
            Assert.AreEqual(default(RenderBuffer), display.colorBuffer);
            display.SetRenderingResolution(320, 480);
        }
    }
}
