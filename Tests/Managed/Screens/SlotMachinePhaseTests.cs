using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The slot-machine phase on its screen, with a payout table written by Python: how many
    // spins a run asked for gets from the tickets, results delivered through the server
    // connection's 4029 slot one after another until the machine is armed again.
    [TestFixture]
    public class SlotMachinePhaseTests : TableFixture
    {
        const int BigTicket = 1;
        const int BigPrice = 50;
        // A ticket type the table does not price.
        const int UnpricedTicket = 2;
        // How long the win display stays.
        const float DisplaySeconds = 2f;

        SlotMachinePhase phase;
        PanelSlotMachine screen;
        UICheckbox[] options;

        [TearDown]
        public void ADiscardRecords()
        {
            ServerConnectionManager.GetInstance().onSlotResult = null;
            PlayerData.Discard();
        }

        void Build(int checkedTicket)
        {
            WriteTable(SlotMachineInfoManager.PayoutTableFile, Rows(
                "<ticket>0</ticket><key>10</key><pay1>1</pay1><weight1>5</weight1>",
                "<ticket>" + BigTicket + "</ticket><key>" + BigPrice + "</key><pay1>1</pay1><weight1>5</weight1><pay2>2</pay2><weight2>3</weight2>"));
            WriteTable(SlotMachineInfoManager.IconTableFile, Rows("<id>1</id><ticket>0</ticket><payout>3</payout>"));
            SlotMachineInfoManager.GetInstance().LoadTables();
            Assert.AreEqual(BigPrice, SlotMachineInfoManager.GetInstance().GetTicketValue((CommonDefine.SlotMachineTicketType)BigTicket));

            GameObject screenObject = Make("Slot Machine Screen");
            screen = screenObject.AddComponent<PanelSlotMachine>();
            int[] keys = { 0, BigTicket, UnpricedTicket };
            options = new UICheckbox[keys.Length];
            var entries = new SlotMachineTicketOptionEntry[keys.Length];
            GameObject optionsObject = Make("Tickets");
            optionsObject.transform.parent = screenObject.transform;
            for (int i = 0; i < keys.Length; ++i)
            {
                GameObject option = Make("Ticket" + keys[i]);
                option.transform.parent = optionsObject.transform;
                options[i] = option.AddComponent<UICheckbox>();
                options[i].optionCanBeNone = true;
                var item = option.AddComponent<SlotMachineTicketOptionItem>();
                item.checkbox = options[i];
                entries[i] = new SlotMachineTicketOptionEntry { item = item, key = keys[i] };
            }
            SlotMachineTicketOptions ticketOptions = optionsObject.AddComponent<SlotMachineTicketOptions>();
            ticketOptions.entries = entries;
            screen.ticketOptions = ticketOptions;
            GameObject resultObject = Make("Result");
            resultObject.transform.parent = screenObject.transform;
            SlotMachineResultView result = resultObject.AddComponent<SlotMachineResultView>();
            result.displayTime0 = result.displayTime1 = result.displayTime2 = DisplaySeconds;
            screen.resultView = result;
            GameObject phaseObject = Make("Slot Machine");
            phase = phaseObject.AddComponent<SlotMachinePhase>();
            phase.slotPanel = screen;
            phase.Init();
            RunFrames(2);
            for (int i = 0; i < keys.Length; ++i)
                options[i].isChecked = keys[i] == checkedTicket;
        }

        // Frames of a 60th of a second until that much game time has gone.
        static void RunFor(float seconds)
        {
            RunFrames(Mathf.CeilToInt(seconds / FrameSeconds) + 2);
        }

        // Results for every spin the machine starts; the number of spins until it is armed again.
        int RunSpins()
        {
            int spins = 0;
            while (screen.GetState() == 1 && spins < 20)
            {
                ++spins;
                ServerConnectionManager.GetInstance().onSlotResult(true, 0, (byte)screen.GetSelectedOption(), 4, 20, 2);
                Assert.AreEqual(2, screen.GetState(), "without reels the multiplier rolls at once");
                RunFor(PanelSlotMachine.RevealDelay + PanelSlotMachine.PrizeDelay + 0.1f);
                Assert.AreEqual(4, screen.GetState(), "the win display shows");
                RunFor(DisplaySeconds + 0.1f);
            }
            return spins;
        }

        [TestCase(BigTicket, 150, 5, 3, TestName = "FiveSpinsWithTicketsForThreeRunThree")]
        [TestCase(BigTicket, 150, 2, 2, TestName = "TwoSpinsWithTicketsForThreeRunTwo")]
        [TestCase(BigTicket, 100, 10, 2, TestName = "TenSpinsWithTicketsForTwoRunTwo")]
        [TestCase(UnpricedTicket, 0, 5, 5, TestName = "AnUnpricedTicketRunsTheCountAskedFor")]
        public void ARunSpinsAsOftenAsTheTicketsPay(int ticket, int tickets, int asked, int expected)
        {
            Build(ticket);
            PlayerData.GetInstance().currency2 = tickets;
            phase.gameObject.SetActive(true);
            screen.gameObject.SetActive(true);
            phase.Enter();
            Assert.AreEqual(0, screen.GetState(), "armed on entry");
            Assert.IsTrue(PlayerData.GetInstance().slotVisited, "marked visited at once");

            phase.OnSpinPressed(asked);
            Assert.AreEqual(expected - 1, phase.spinsLeft, "the spins after the first");
            Assert.AreEqual(expected, RunSpins());
            Assert.AreEqual(0, screen.GetState(), "armed again after the last result");
            Assert.AreEqual(0, phase.spinsLeft);
        }

        [Test]
        public void TooFewTicketsStartNoSpin()
        {
            Build(BigTicket);
            PlayerData.GetInstance().currency2 = BigPrice - 1;
            phase.gameObject.SetActive(true);
            screen.gameObject.SetActive(true);
            phase.Enter();
            phase.OnSpinPressed(5);
            Assert.AreEqual(0, screen.GetState());
            Assert.AreEqual(0, phase.spinsLeft);
        }

        [Test]
        public void SpinsLeftFromTheLastVisitRunOneSpinOnEntryAndNoMore()
        {
            Build(BigTicket);
            PlayerData.GetInstance().currency2 = 500;
            phase.spinsLeft = 3;
            phase.gameObject.SetActive(true);
            screen.gameObject.SetActive(true);
            phase.Enter();
            Assert.AreEqual(1, screen.GetState(), "a spin starts at once");
            Assert.AreEqual(0, phase.spinsLeft);
            Assert.AreEqual(1, RunSpins());
            Assert.AreEqual(0, screen.GetState());
        }

        // The bar over the machine: its ticket shop button takes no touch while a spin runs and
        // opens the ticket shop again once the machine is armed; its label follows the balance.
        [Test]
        public void TheStatusBarTakesNoTouchWhileASpinRunsAndFollowsTheTickets()
        {
            Build(BigTicket);
            GameObject shopObject = Make("Shop");
            ShopUI shop = shopObject.AddComponent<ShopUI>();
            GameObject ticketPage = Make("Ticket Page");
            ticketPage.SetActive(false);
            shop.pages = new PanelBase[7];
            shop.pages[5] = ticketPage.AddComponent<PanelBase>();
            GameObject barObject = Make("Status Bar");
            PanelStatusBar bar = barObject.AddComponent<PanelStatusBar>();
            GameObject labelObject = Make("Tickets Label");
            labelObject.transform.parent = barObject.transform;
            bar.ticketLabel = labelObject.AddComponent<UILabel>();
            GameObject ticketShop = Make("Ticket Shop");
            ticketShop.transform.parent = barObject.transform;
            ticketShop.AddComponent<BoxCollider>();
            bar.ticketShopButton = ticketShop;
            phase.statusBar = bar;
            RunFrames(1);

            PlayerData.GetInstance().currency2 = 150;
            phase.gameObject.SetActive(true);
            screen.gameObject.SetActive(true);
            phase.Enter();
            RunFrames(2);
            Assert.IsTrue(barObject.activeSelf, "the bar opens with the machine");
            Assert.AreEqual("150", bar.ticketLabel.text);
            Assert.IsTrue(ticketShop.collider.enabled);

            phase.OnSpinPressed(1);
            Assert.AreEqual(1, screen.GetState(), "spinning");
            RunFrames(1);
            Assert.IsFalse(ticketShop.collider.enabled, "no touch reaches the shop button while the spin runs");
            UIEventListener.Get(ticketShop).onClick(ticketShop);
            Assert.IsFalse(shop.IsOpen(), "a click that still arrives opens no shop");
            PlayerData.GetInstance().currency2 = 100;
            RunFrames(1);
            Assert.AreEqual("100", bar.ticketLabel.text, "the balance the spin left");

            Assert.AreEqual(1, RunSpins());
            Assert.AreEqual(0, screen.GetState(), "armed again");
            RunFrames(1);
            Assert.IsTrue(ticketShop.collider.enabled);
            UIEventListener.Get(ticketShop).onClick(ticketShop);
            CollectionAssert.AreEqual(new[] { 6 }, shop.GetHistory(), "the ticket shop");
        }
    }
}
