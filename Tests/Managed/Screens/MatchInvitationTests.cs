using System.Linq;
using System.IO;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The received invitation's popup over a stage table written by Python: its lapse while shown,
    // the decline's request 3034 and an accept without the entry fee.
    [TestFixture]
    public class MatchInvitationTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();
        MatchInvite invite;
        PanelMatchInvitation popup;
        PopupController controller;
        LocalPeer peer;
        GameObject connection;
        // An accepted invitation makes the game a friend match; later fixtures find the mode as it was.
        int savedMode;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            savedMode = GameModeState.GetInstance().mode;
            SetupFile.Use(SetupFile.Standard());
            MatchInvite.Discard();
            ShopManager.Discard();
            invite = MatchInvite.GetInstance();
            // No social pictures: the cards keep the default one and download nothing.
            PlayerData.GetInstance().socialId = "";
            tables.Write(StageInfoManager.StageTableFile, TableFiles.Rows(
                "<id>12</id><kind>1</kind><value1>3</value1><requiredBalance>5000</requiredBalance><amount2>9000</amount2>"));
            tables.Write(StageInfoManager.EntryFeeTableFile, TableFiles.Rows());
            tables.Write(StageInfoManager.ModeTableFile, TableFiles.Rows());
            StageInfoManager.GetInstance().LoadTables();
        }

        [TearDown]
        public void AClearInvitation()
        {
            if (connection != null)
                KorvaEngine.Object.DestroyImmediate(connection);
            connection = null;
            if (peer != null)
                peer.Dispose();
            peer = null;
            tables.Remove();
            MatchInvite.Discard();
            ShopManager.Discard();
            CleanPopups();
            GameModeState.GetInstance().mode = savedMode;
        }

        void Scene()
        {
            controller = Controller();
            controller.messagePopup = MessagePopup("PanelPopupMessage");
            Shop();
            LoggingPanel template = Panel("PanelMatchInvitation", null, false);
            GameObject root = template.gameObject;
            KorvaEngine.Object.DestroyImmediate(template);
            popup = root.AddComponent<PanelMatchInvitation>();
            popup.acceptButton = Button(root, "Accept");
            popup.declineButton = Button(root, "Decline");
            popup.inviterLabel = Label(root, "Inviter");
            popup.countdownLabel = Label(root, "Countdown");
            popup.entryFeeLabel = Label(root, "Fee");
            RunFrames(1);
        }

        void Receive(int lifetimeSeconds)
        {
            invite.OnIncoming("bob", 7, "Bob B.", "", "2", 12, lifetimeSeconds, 99, false, "", 0);
        }

        void Open()
        {
            PanelManager.ShowPanel(popup);
            for (int i = 0; i < 30 && !popup.IsShown(); ++i)
                RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            Assert.IsTrue(popup.IsShown() && popup.gameObject.activeSelf, "the popup opened");
        }

        // What the console says while the accept button is clicked and three frames run.
        string AcceptAndCapture()
        {
            using (var capture = new ConsoleCapture())
            {
                Click(popup.acceptButton);
                RunFrames(3);
                return capture.Text;
            }
        }

        // The lobby's invitation panels: the invitation panel opens on the pending invitation
        // with its two companions, and closing them closes all three.
        [Test]
        public void TheInvitationPanelsOpenOnThePendingInvitationAndCloseTogether()
        {
            Scene();
            LoggingPanel first = Panel("InviteCompanion1", null, false);
            LoggingPanel second = Panel("InviteCompanion2", null, false);
            InvitePanels panels = Make("InvitePanels").AddComponent<InvitePanels>();
            panels.invitationPanel = popup;
            panels.firstCompanion = first;
            panels.secondCompanion = second;
            Assert.AreSame(panels, InvitePanels.GetInstance());
            Assert.IsFalse(panels.IsOpen());
            Receive(30);
            panels.Show();
            for (int i = 0; i < 30 && !popup.IsShown(); ++i)
                RunFrame(FrameSeconds);
            RunFrames(2);
            Assert.IsTrue(panels.IsOpen());
            Assert.IsTrue(first.gameObject.activeSelf && second.gameObject.activeSelf, "the companions open with it");
            // Without a pending invitation the panel would have closed itself at once.
            Assert.IsTrue(invite.IncomingPending && popup.gameObject.activeSelf, "shown on the pending invitation, not answered");
            panels.CloseAll();
            RunPastClips();
            RunFrames(2);
            Assert.IsFalse(panels.IsOpen());
            Assert.IsFalse(first.gameObject.activeSelf || second.gameObject.activeSelf || popup.gameObject.activeSelf);
        }

        // Accepting an invitation that names its match host: the client moves to that host and
        // port (the game server's second listener), logs in there, and only then leaves for the
        // match's ready phase with the invitation's stage.
        [Test]
        public void AcceptingMovesToTheInvitationsHostAndEntersTheMatchOnceLoggedInThere()
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-accept-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string scenario = Path.Combine(folder, "scenario.json");
            File.WriteAllText(scenario, "{\"accounts\": {\"alice\": {\"userId\": 11}}, \"pushes\": [{\"message\": 4042, \"args\": " +
                              "[[\"bob\", 12, \"Bob B.\", \"\", \"2\", 12, 30, 99, true, \"127.0.0.1\", \"MOVE_PORT\"]], \"afterMs\": 300}]}");
            peer = new LocalPeer("GameServer/game_server.py", "--game \"" + scenario + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.GetInstance().loginId = "alice";
            PlayerData.GetInstance().money = 9000;
            connection = new GameObject("server connection");
            ServerConnectionManager server = connection.AddComponent<ServerConnectionManager>();
            // What the boot phase does at start-up.
            MatchInvite.Discard();
            invite = MatchInvite.GetInstance();
            invite.Subscribe();
            Scene();
            PhaseManager phases = Make("phases").AddComponent<PhaseManager>();
            server.Connect("127.0.0.1", (ushort)peer.Port);
            RunRealFramesUntil(() => invite.IncomingPending, "the invitation");
            Open();
            Click(popup.acceptButton);
            RunRealFramesUntil(() => phases.GetCurrentPhase() == (int)CommonDefine.Phase.MatchReady, "the match's ready phase");
            Assert.IsTrue(server.IsLoggedIn(), "entered once logged in on the new host");
            List<string> logins = peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": 3001")).ToList();
            Assert.AreEqual(2, logins.Count, string.Join("\n", logins));
            StringAssert.DoesNotContain("\"port\": " + peer.Port + "}", logins[1], "the second login is on the other listener");
            Assert.AreEqual(12, StageSelection.GetInstance().GetSelectedStageId());
            Assert.AreEqual((int)CommonDefine.GameMode.FriendMatch, GameModeState.GetInstance().GetMode());
        }

        static void RunRealFramesUntil(System.Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                System.Threading.Thread.Sleep(2);
                RunFrame(FrameSeconds);
            }
        }

        [Test]
        public void AnInvitationLapsingWhileShownClosesItAndSays1801Once()
        {
            Scene();
            Receive(1);
            Open();
            PanelPopupMessage message = controller.messagePopup;
            for (int i = 0; i < 75 && popup.gameObject.activeSelf; ++i)
                RunFrame(FrameSeconds);
            RunFrames(2);
            Assert.IsFalse(popup.gameObject.activeSelf, "closed at the lapse");
            Assert.IsTrue(message.gameObject.activeSelf && message.MessageLayout6.activeSelf, "the code layout");
            Assert.AreEqual("MessageCode", message.CodeMessageLabel.text, "1801 uses the plain code text");
            message.Close();
            RunFrames(30);
            Assert.IsFalse(message.gameObject.activeSelf, "once only");
        }

        [Test]
        public void DeclineSends3034WithKeyNumberAndStageAndDismisses()
        {
            Scene();
            Receive(30);
            Open();
            string log;
            using (var capture = new ConsoleCapture())
            {
                Click(popup.declineButton);
                RunFrames(2);
                Click(popup.declineButton);
                RunFrames(2);
                log = capture.Text;
            }
            StringAssert.Contains("Game-server request 3034 (bob,99,12)", log);
            Assert.AreEqual(log.IndexOf("request 3034"), log.LastIndexOf("request 3034"), "answered once");
            Assert.IsFalse(invite.IncomingPending);
            Assert.AreEqual("bob", invite.LastDismissed.name);
            Assert.IsFalse(popup.gameObject.activeSelf);
            Assert.IsFalse(controller.messagePopup.gameObject.activeSelf, "a decline is no lapse");
        }

        // A server move's port outside 1..65535 is refused with an error, not cut to 16 bits
        // (70000 would have moved to 4464): the inviter hears 3034 and the popup closes.
        [TestCase(0)]
        [TestCase(-1)]
        [TestCase(65536)]
        [TestCase(70000)]
        public void AcceptingAServerMoveToNoPortRefusesTheInvitation(int port)
        {
            Scene();
            PlayerData.GetInstance().money = 9000;
            invite.OnIncoming("bob", 7, "Bob B.", "", "2", 12, 30, 99, true, "127.0.0.1", port);
            Open();
            string log = AcceptAndCapture();
            StringAssert.Contains("port " + port + " is no port", log);
            StringAssert.Contains("Game-server request 3034 (bob,99,12)", log);
            Assert.IsFalse(invite.IncomingPending);
            Assert.IsFalse(popup.gameObject.activeSelf, "closed, not waiting for a login on another port");
        }

        [Test]
        public void AcceptingWithoutTheFeeOpensTheChipsPageAndSendsNothing()
        {
            Scene();
            PlayerData.GetInstance().money = 4999;
            Receive(30);
            Open();
            string log = AcceptAndCapture();
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory(), "the chips page");
            StringAssert.DoesNotContain("Game-server request", log);
            Assert.IsFalse(popup.Answered, "still to be answered");
            Assert.IsTrue(invite.IncomingPending);
        }
    }
}
