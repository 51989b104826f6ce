using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The ball change popup's slot and the new-balls popup (requests read from the log, as no
    // server is connected).
    [TestFixture]
    public class BallChangeTests : PopupFixture
    {
        readonly List<string> log = new List<string>();

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            log.Clear();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            PlayerData.Discard();
        }

        [TearDown]
        public void AForgetBalls()
        {
            Application.RegisterLogCallback(null);
            PlayerEquipment.GetInstance().GetOwnedPins().Remove(9401);
            PlayerData.Discard();
            CleanPopups();
        }

        [Test]
        public void EquippingSends3038AndClosesThePopupAndTooLittleBalanceSendsNoPurchase()
        {
            PlayerData.GetInstance().userId = 77;
            PlayerData.GetInstance().currency0 = 10;
            BallInfoManager.GetInstance().GetBalls().Add(new BallInfo(9301, "b", "Ball 9301", "b", 0f, 0f, 0f, 0f, 0f, 0f, ""));
            GameObject root = Make("PanelPopupChangeBall");
            root.transform.parent = uiCamera.transform;
            PanelPopupChangeBall popup = root.AddComponent<PanelPopupChangeBall>();
            popup.balance0Label = Label(root, "Balance0");
            GameObject slotObject = Child(root, "Slot");
            PanelPopupChangeBallSlot slot = slotObject.AddComponent<PanelPopupChangeBallSlot>();
            slot.buyButton = Button(slotObject, "Buy");
            slot.equipButton = Button(slotObject, "Equip");
            root.SetActive(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            slot.SetOffer(new BallOfferInfo { name = "ball.9301", id = 9301, ballId = 9301, currencyFrom = 0, priceFrom = 500,
                                              currencyBelow = 0, priceBelow = 500 });
            Assert.AreEqual(LabelHelper.CountFormatKey, popup.balance0Label.text, "the balance drawn on opening");
            popup.balance0Label.text = "old";
            PlayerData.GetInstance().currency0 = 11;
            RunFrames(1);
            Assert.AreEqual(LabelHelper.CountFormatKey, popup.balance0Label.text, "a changed balance is drawn the next frame");
            PlayerData.GetInstance().currency0 = 10;
            ShopUI shop = Shop();
            UIEventListener.Get(slot.buyButton).onClick(slot.buyButton);
            Assert.IsFalse(log.Exists(line => line.Contains("request 3046")), "no purchase without the balance");
            CollectionAssert.AreEqual(new[] { 3 }, shop.GetHistory(), "the currency-0 page instead");
            shop.CloseEverything();
            RunFrames(30);
            PanelManager.ShowPanel(popup);
            RunFrames(2);

            PlayerData.GetInstance().currency0 = 20;
            RunFrames(1);
            UIEventListener.Get(slot.equipButton).onClick(slot.equipButton);
            CollectionAssert.Contains(log, "Game-server request 3038 (77,9301) not sent: no game-server connection");
            RunFrames(30);
            Assert.IsFalse(root.activeSelf, "equipping closes the popup");
        }

        [Test]
        public void TooLittleChipsOpenTheChipsPage()
        {
            PlayerData.GetInstance().money = 499;
            GameObject slotObject = Make("Slot");
            PanelPopupChangeBallSlot slot = slotObject.AddComponent<PanelPopupChangeBallSlot>();
            slot.buyButton = Button(slotObject, "Buy");
            RunFrames(1);
            slot.SetOffer(new BallOfferInfo { name = "ball.9302", id = 9302, ballId = 9302, currencyFrom = 1, priceFrom = 500,
                                              currencyBelow = 1, priceBelow = 500 });
            ShopUI shop = Shop();
            UIEventListener.Get(slot.buyButton).onClick(slot.buyButton);
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory(), "the chips page");
            Assert.IsFalse(log.Exists(line => line.Contains("request 3046")));
            shop.CloseEverything();
            PlayerData.GetInstance().money = 500;
            UIEventListener.Get(slot.buyButton).onClick(slot.buyButton);
            Assert.IsTrue(log.Exists(line => line.StartsWith("Game-server request 3046 (9302)")), "just enough: bought");
            Assert.AreEqual(0, shop.GetHistory().Length);
        }

        [Test]
        public void APinSetIsBoughtWith3054AndEquippedWith3053WhichClosesThePopup()
        {
            PlayerData.GetInstance().userId = 78;
            PlayerData.GetInstance().money = 99;
            GameObject root = Make("PanelPopupChangeBall");
            root.transform.parent = uiCamera.transform;
            PanelPopupChangeBall popup = root.AddComponent<PanelPopupChangeBall>();
            GameObject slotObject = Child(root, "PinSlot");
            PanelPopupChangePinSlot slot = slotObject.AddComponent<PanelPopupChangePinSlot>();
            slot.buyButton = Button(slotObject, "Buy");
            slot.equipButton = Button(slotObject, "Equip");
            root.SetActive(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            slot.Set(new PinOfferInfo { name = "pins.61", id = 61, pinSetId = 9401, currency = 1, price = 100, onSale = true });
            Assert.IsTrue(slot.buyButton.activeSelf && !slot.equipButton.activeSelf, "not owned: buy");
            ShopUI shop = Shop();
            UIEventListener.Get(slot.buyButton).onClick(slot.buyButton);
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory(), "too few chips: the chips page");
            Assert.IsFalse(log.Exists(line => line.Contains("request 3054")));
            shop.CloseEverything();
            RunFrames(30);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            PlayerData.GetInstance().money = 100;
            UIEventListener.Get(slot.buyButton).onClick(slot.buyButton);
            CollectionAssert.Contains(log, "Game-server request 3054 (9401) not sent: no game-server connection");
            Assert.IsFalse(log.Exists(line => line.Contains("shop: buy pin-set")), "no web-API purchase");

            // The server's confirmation shows the next frame: equip instead of buy.
            PlayerEquipment.GetInstance().AddPin(9401);
            RunFrames(1);
            Assert.IsTrue(slot.equipButton.activeSelf && !slot.buyButton.activeSelf, "owned: equip");
            UIEventListener.Get(slot.equipButton).onClick(slot.equipButton);
            CollectionAssert.Contains(log, "Game-server request 3053 (78,9401) not sent: no game-server connection");
            RunFrames(30);
            Assert.IsFalse(root.activeSelf, "equipping closes the popup");
        }

        [Test]
        public void NoneOrFourNewBallsCloseThePopup()
        {
            GameObject root = Make("PanelPopupNewBalls");
            root.transform.parent = uiCamera.transform;
            PanelPopupNewBalls popup = root.AddComponent<PanelPopupNewBalls>();
            for (int i = 0; i < 3; ++i)
                popup.layouts[i] = Child(root, "Layout" + (i + 1));
            popup.shopButton = Button(root, "Shop");
            root.SetActive(false);
            foreach (int[] ids in new[] { new int[0], new[] { 1, 2, 3, 4 }, null })
            {
                popup.BallIds = ids;
                PanelManager.ShowPanel(popup);
                RunFrames(30);
                Assert.IsFalse(root.activeSelf, (ids == null ? "no" : ids.Length.ToString()) + " ids close it");
            }
            popup.BallIds = new[] { 1, 2 };
            PanelManager.ShowPanel(popup);
            RunFrames(30);
            Assert.IsTrue(root.activeSelf);
            Assert.IsTrue(popup.layouts[1].activeSelf && !popup.layouts[0].activeSelf && !popup.layouts[2].activeSelf, "the two-ball layout");
        }

        // The opener offers the balls on sale the player lacks, in table order, no more than three.
        [Test]
        public void TheNewBallsAreTheFirstThreeOnSaleThatThePlayerLacks()
        {
            var owned = new PlayerEquipment();
            owned.AddBall(2);
            var offers = new List<BallOfferInfo>();
            foreach (int[] row in new[] { new[] { 2, 1 }, new[] { 5, 0 }, new[] { 3, 1 }, new[] { 3, 1 }, new[] { 4, 1 },
                                          new[] { 6, 1 }, new[] { 7, 1 } })
                offers.Add(new BallOfferInfo { ballId = row[0], onSale = row[1] });
            CollectionAssert.AreEqual(new[] { 3, 4, 6 }, NewBallsOpener.OfferedBalls(offers.ToArray(), owned));
            owned.AddBall(3);
            owned.AddBall(4);
            owned.AddBall(6);
            owned.AddBall(7);
            CollectionAssert.IsEmpty(NewBallsOpener.OfferedBalls(offers.ToArray(), owned), "nothing left to offer");
        }
    }
}
