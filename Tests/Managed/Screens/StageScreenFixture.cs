using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // What the stage screens' tests share: stage tables written by Python, the game server peer
    // logged in to (its calls read from its log), a phase manager whose current phase the screens
    // change, and a shop whose opened states are read back.
    public class StageScreenFixture : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();
        LocalPeer peer;
        protected PhaseManager phases;
        protected ShopUI shopUi;
        GameObject holder;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            SetupFile.Use(SetupFile.Standard());
            PlayerData.Discard();
        }

        // Sorts before the popups' tear-down and calls it.
        [TearDown]
        public void AStopPeer()
        {
            if (holder != null)
                KorvaEngine.Object.DestroyImmediate(holder);
            holder = null;
            if (peer != null)
                peer.Dispose();
            peer = null;
            tables.Remove();
            StageInfoManager.GetInstance().LoadTables();
            AccountRewardManager.GetInstance().LoadTables();
            ShopInfoManager.GetInstance().LoadTables();
            PlayerData.Discard();
            FriendManager.GetInstance().Clear();
            FriendManager.GetInstance().ClearPresenceGroups();
            GameModeState.GetInstance().mode = 0;
            CleanPopups();
        }

        // The peer with one account of the user id and the scenario's other members (JSON text
        // beginning with a comma, or empty); a friend list just received.
        protected void Connect(string login, int userId, string scenarioExtra)
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-stages-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{\"accounts\": {\"" + login + "\": {\"userId\": " + userId + "}}" + scenarioExtra + "}");
            peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.GetInstance().loginId = login;
            holder = new GameObject("server connection");
            ServerConnectionManager manager = holder.AddComponent<ServerConnectionManager>();
            manager.Connect("127.0.0.1", (ushort)peer.Port);
            RunFramesUntil(manager.IsLoggedIn, "the login");
            manager.friendListTime = GameBehaviour.GetRealtime();
            PlayerData.GetInstance().userId = userId;
            PlayerData.GetInstance().level = 1;
        }

        // A table file as the server publishes it, removed after the test.
        protected void WriteTable(string fileName, string text)
        {
            tables.Write(fileName, text);
        }

        // Requests are sent as they are made: a few frames and a moment for the peer to log them.
        protected static void Settle()
        {
            for (int i = 0; i < 20; ++i)
            {
                Thread.Sleep(5);
                RunFrame(FrameSeconds);
            }
        }

        protected List<string> Calls(int request)
        {
            return peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": " + request + ",")).ToList();
        }

        protected void MakePhases()
        {
            GameObject managerObject = Make("phases");
            managerObject.SetActive(false);
            phases = managerObject.AddComponent<PhaseManager>();
            phases.phaseSettings = new PhaseSetting[0];
            managerObject.SetActive(true);
        }

        protected void MakeShop()
        {
            shopUi = Make("shop").AddComponent<ShopUI>();
            shopUi.pages = new PanelBase[7];
            for (int i = 0; i < shopUi.pages.Length; ++i)
                shopUi.pages[i] = PlainPopup("page" + i);
        }
    }
}
