using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class MatchInviteTests : PopupFixture
    {
        MatchInvite invite;
        InvitePopup popups;
        PhaseManager phases;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            MatchInvite.Discard();
            invite = MatchInvite.GetInstance();
        }

        // After the set-up, which makes the UI camera after this fixture's preparation.
        void Scene()
        {
            popups = Make("InvitePopup").AddComponent<InvitePopup>();
            popups.incomingNotice = PlainPopup("in-play notice");
            phases = Make("phases").AddComponent<PhaseManager>();
            // Its start enters the boot phase, which closes every panel.
            RunFrames(1);
        }

        void Receive(string from, int lifetimeSeconds)
        {
            invite.OnIncoming(from, 7, "Bob B.", "social-7", "gold", 12, lifetimeSeconds, 99, true, "10.0.0.2", 4100);
        }

        // A lifetime that takes the float sum of the clock and itself past the next power of two
        // rounds the sum by the clock's last bit, at every other clock value (a 30 s one does so in
        // the 30 s before 64 s, 128 s, 256 s ...): an invitation just started or received must
        // still have its whole lifetime left, never a second more.
        [Test]
        public void AnInvitationStartsWithItsWholeLifetimeLeftAtAnyClockValue()
        {
            GameConfig config = GameConfig.GetInstance();
            float savedLifetime = config.InviteLifetimeSeconds;
            try
            {
                int lifetime = 0;
                bool rounds = false;
                for (int step = 0; step < 2000 && !rounds; ++step)
                {
                    GraphicsHost.RunFrame(0.0013f);
                    float now = Time.realtimeSinceStartup;
                    float power = 1f;
                    while (power <= now)
                        power *= 2f;
                    lifetime = Mathf.CeilToInt(power - now);
                    float sum = (float)(now + (float)lifetime);
                    rounds = (float)(sum - now) > lifetime;
                }
                Assert.IsTrue(rounds, "a clock value where the float sum rounds up, at " + Time.realtimeSinceStartup);
                config.Set("InviteLifetimeSeconds", lifetime.ToString(System.Globalization.CultureInfo.InvariantCulture));
                invite.SetOutgoing("bob", 7, "Bob B.", "social-7", "gold");
                invite.StartOutgoing(12);
                Assert.AreEqual((float)lifetime, invite.GetOutgoingRemaining());
                Assert.AreEqual(lifetime, MatchInviteWaitBox.RemainingSeconds(invite));
                invite.Clear();
                Receive("carol", lifetime);
                Assert.AreEqual((float)lifetime, invite.GetIncomingRemaining());
                Assert.AreEqual(lifetime, MatchInviteWaitBox.RemainingSeconds(invite));
            }
            finally
            {
                config.Set("InviteLifetimeSeconds", savedLifetime.ToString(System.Globalization.CultureInfo.InvariantCulture));
            }
        }

        [Test]
        public void ARequestFromTheFriendBeingInvitedIsIgnored()
        {
            Scene();
            phases.ChangePhase((int)CommonDefine.Phase.MatchPlay);
            invite.SetOutgoing("bob", 7, "Bob B.", "social-7", "gold");
            invite.StartOutgoing(12);
            Receive("bob", 30);
            RunFrames(2);
            Assert.IsFalse(invite.IncomingPending);
            Assert.IsFalse(popups.incomingNotice.gameObject.activeSelf, "no notice");
            Assert.AreEqual("bob", invite.Partner.name, "the own invitation stands");
        }

        [Test]
        public void DuringPlayARequestOpensTheNoticeAndInTheLobbyNone()
        {
            Scene();
            phases.ChangePhase((int)CommonDefine.Phase.Lobby);
            Receive("carl", 30);
            RunFrames(2);
            Assert.IsTrue(invite.IsValid(), "stored in the lobby");
            Assert.IsFalse(popups.incomingNotice.gameObject.activeSelf, "no notice in the lobby");

            int[] playPhases = { (int)CommonDefine.Phase.MatchPlay, (int)CommonDefine.Phase.StagePlay };
            foreach (int phase in playPhases)
            {
                phases.ChangePhase(phase);
                Receive("carl", 30);
                RunFrames(2);
                Assert.IsTrue(popups.incomingNotice.gameObject.activeSelf, "the notice in phase " + phase);
                popups.CloseIncomingNotice();
                RunFrames(2);
                Assert.IsFalse(popups.incomingNotice.gameObject.activeSelf);
            }
            Assert.AreEqual(12, invite.IncomingStageId);
            Assert.AreEqual(99, invite.IncomingValue1);
            Assert.IsTrue(invite.IncomingFlag);
            Assert.AreEqual(4100, invite.IncomingValue2);
            Assert.AreEqual("10.0.0.2", invite.Message);

            phases.ChangePhase((int)CommonDefine.Phase.MatchPlay);
            Receive("dana", 30);
            RunFrames(2);
            Assert.IsTrue(popups.incomingNotice.gameObject.activeSelf);
            phases.ChangePhase((int)CommonDefine.Phase.Lobby);
            RunFrames(2);
            Assert.IsFalse(popups.incomingNotice.gameObject.activeSelf, "the notice goes with the game it came in");
        }

        [Test]
        public void AnInvitationLapsesAtItsExpiryButCanStillBeAccepted()
        {
            Scene();
            Receive("dana", 1);
            RunFrames(2);
            Assert.IsTrue(invite.IsValid());
            Assert.That(invite.GetIncomingRemaining() > 0.5f && invite.GetIncomingRemaining() <= 1f);
            for (int i = 0; i < 70; ++i)
                RunFrame(FrameSeconds);
            Assert.IsFalse(invite.IsValid(), "lapsed");
            Assert.IsTrue(invite.IncomingPending, "still stored");
            Assert.AreEqual(0f, invite.GetIncomingRemaining(), "never below 0");
            Assert.AreEqual(0f, invite.GetOutgoingRemaining());
            invite.AcceptIncoming();
            Assert.AreEqual("dana", invite.Partner.name);
            Assert.AreEqual(12, invite.StageId);
            Assert.IsFalse(invite.Sent);
            Assert.IsFalse(invite.IncomingPending);
        }

        [Test]
        public void TheDismissedInvitationStaysUntilTheNextOutgoingIncomingOrClear()
        {
            Scene();
            System.Action[] forgetters = {
                () => invite.SetOutgoing("erin", 1, "", "", ""),
                () => Receive("fred", 30),
                () => invite.Clear(),
            };
            foreach (System.Action forget in forgetters)
            {
                Receive("gail", 30);
                invite.DismissIncoming();
                Assert.IsFalse(invite.IncomingPending);
                Assert.AreEqual("gail", invite.LastDismissed.name);
                invite.ResetIncoming();
                Assert.AreEqual("gail", invite.LastDismissed.name, "a reset keeps it");
                forget();
                Assert.IsNull(invite.LastDismissed);
            }
            invite.ResetIncoming();
            invite.DismissIncoming();
            Assert.IsNull(invite.LastDismissed, "nothing held, no copy");
        }

        // Shown once, or again while it shows (the lobby's pending action opens it without asking):
        // the reply still clears the invitation and closes the flow.
        [TestCase(1)]
        [TestCase(2)]
        public void TheWaitingScreensReplyClearsTheInvitationAndClosesTheFlow(int shows)
        {
            Scene();
            popups.waitingScreen = PlainPopup("waiting");
            popups.firstCompanion = PlainPopup("first");
            popups.secondCompanion = PlainPopup("second");
            LoggingPanel template = PlainPopup("reply");
            GameObject replyObject = template.gameObject;
            KorvaEngine.Object.DestroyImmediate(template);
            popups.replyCompanion = replyObject.AddComponent<PanelReplyPopup>();
            popups.replyCompanion.replyButton = Button(replyObject, "ReplyButton");
            invite.SetOutgoing("hank", 3, "", "", "");
            for (int i = 0; i < shows; ++i)
            {
                popups.Show();
                RunFrames(3);
            }
            Assert.IsTrue(popups.IsShown());
            Assert.IsTrue(popups.replyCompanion.gameObject.activeSelf);
            Click(popups.replyCompanion.replyButton);
            RunFrames(3);
            Assert.IsNull(invite.Partner);
            Assert.IsFalse(popups.IsShown());
            Assert.IsFalse(popups.firstCompanion.gameObject.activeSelf || popups.secondCompanion.gameObject.activeSelf ||
                           popups.replyCompanion.gameObject.activeSelf);
        }
    }
}
