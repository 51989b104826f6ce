using System;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The screens that listen to the server connection let go of it when they are disabled or
    // destroyed; at quit the connection manager may be destroyed before them, and their cleanup
    // must not make a new one (with a connection keeper of its own).
    [TestFixture]
    public class ConnectionCleanupTests : GameFixture
    {
        static void DestroyManagers()
        {
            foreach (KorvaEngine.Object manager in KorvaEngine.Object.FindObjectsOfType(typeof(ServerConnectionManager)))
                KorvaEngine.Object.DestroyImmediate(((Component)manager).gameObject);
        }

        [TestCase(typeof(PanelResultPlayer))]
        [TestCase(typeof(InGamePlayerCard))]
        [TestCase(typeof(PanelPlayerSearch))]
        public void CleanupAfterTheManagerWentMakesNoNewOne(Type screen)
        {
            GameObject root = Make(screen.Name, screen);
            RunFrames(1);
            Assert.IsNotNull(ServerConnectionManager.FindExisting(), "the screen asked for the manager");
            DestroyManagers();
            Assert.IsNull(ServerConnectionManager.FindExisting());
            root.SetActive(false);
            KorvaEngine.Object.DestroyImmediate(root);
            Assert.AreEqual(0, KorvaEngine.Object.FindObjectsOfType(typeof(ServerConnectionManager)).Length, "no manager made in cleanup");
        }
    }
}
