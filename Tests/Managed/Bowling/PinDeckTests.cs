using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Rack layouts of bare pins (no physics): their flags set by the test, their fallen test by tilt.
    [TestFixture]
    public class PinDeckTests : GameFixture
    {
        PinDeck MakeDeck(params int[] layoutSizes)
        {
            PinDeck deck = Make("deck").AddComponent<PinDeck>();
            deck.Layouts = new PinLayout[layoutSizes.Length];
            for (int l = 0; l < layoutSizes.Length; ++l)
            {
                GameObject layoutObject = Make("layout " + l);
                layoutObject.transform.parent = deck.transform;
                PinLayout layout = layoutObject.AddComponent<PinLayout>();
                layout.Pins = new Pin[layoutSizes[l]];
                for (int p = 0; p < layoutSizes[l]; ++p)
                {
                    GameObject pinObject = Make("pin " + l + "." + p);
                    pinObject.transform.parent = layoutObject.transform;
                    pinObject.transform.localPosition = new Vector3(p * 0.3f, 0f, -18f);
                    layout.Pins[p] = pinObject.AddComponent<Pin>();
                }
                deck.Layouts[l] = layout;
            }
            return deck;
        }

        static string Standing(PinDeck deck)
        {
            string states = "";
            foreach (bool state in deck.GetStandingStates())
                states += state ? "1" : "0";
            return states;
        }

        [Test]
        public void APartialRackRespotsTheStandingPinsAndTheNextCountIsThatRollsAlone()
        {
            PinDeck deck = MakeDeck(10);
            deck.SelectLayout(0);
            Assert.AreEqual(10, deck.GetPinCount());
            // The first roll leaves pins 1, 5 and 9 standing.
            for (int i = 0; i < 10; ++i)
                deck.CurrentPins[i].SetFallen(i != 0 && i != 4 && i != 8);
            deck.CountFallen();
            Assert.AreEqual(7, deck.GetFallenCount());
            deck.ResetRack(false);
            Assert.AreEqual(3, deck.CountStanding());
            for (int i = 0; i < 10; ++i)
                Assert.AreEqual(i == 0 || i == 4 || i == 8, deck.CurrentPins[i].IsShown(), "pin " + (i + 1));
            // The second roll knocks two of the three.
            deck.CurrentPins[0].SetFallen(true);
            deck.CurrentPins[8].SetFallen(true);
            deck.CountFallen();
            Assert.AreEqual(2, deck.GetFallenCount());
            Assert.IsFalse(deck.IsAllDown());
            // A new frame brings every pin back.
            deck.ResetRack(true);
            Assert.AreEqual(10, deck.CountStanding());
        }

        [Test]
        public void APartialRackWithEveryShownPinDownIsAFullRack()
        {
            PinDeck deck = MakeDeck(10);
            deck.SelectLayout(0);
            foreach (Pin pin in deck.CurrentPins)
                pin.SetFallen(true);
            deck.ResetRack(false);
            Assert.AreEqual(10, deck.CountStanding());
        }

        [Test]
        public void SelectingALayoutNoneHasHidesEveryLayoutAndKeepsThePreviousPins()
        {
            PinDeck deck = MakeDeck(10, 6);
            deck.SelectLayout(1);
            Assert.AreEqual(6, deck.GetPinCount());
            Assert.IsFalse(deck.Layouts[0].gameObject.activeSelf);
            deck.CurrentPins[2].SetFallen(true);
            deck.SelectLayout(5);
            Assert.IsFalse(deck.Layouts[0].gameObject.activeSelf);
            Assert.IsFalse(deck.Layouts[1].gameObject.activeSelf);
            Assert.AreSame(deck.Layouts[1].Pins, deck.CurrentPins);
            Assert.AreEqual(6, deck.GetPinCount());
            Assert.IsFalse(deck.CurrentPins[2].IsFallen(), "respotted");
        }

        [Test]
        public void StandingStatesGoBackAsTheyCameAndExtraStatesAreIgnored()
        {
            PinDeck deck = MakeDeck(10);
            deck.SelectLayout(0);
            deck.CurrentPins[3].SetFallen(true);
            deck.CurrentPins[7].SetFallen(true);
            bool[] states = deck.GetStandingStates();
            Assert.AreEqual("1110111011", Standing(deck));
            deck.SetStandingStates(states);
            Assert.AreEqual("1110111011", Standing(deck));
            // From the server: more states than pins; the first ten are taken, the rest left out.
            var longer = new bool[16];
            for (int i = 0; i < longer.Length; ++i)
                longer[i] = i % 2 == 0;
            deck.SetStandingStates(longer);
            Assert.AreEqual("1010101010", Standing(deck));
            // Only the flags change: the pins stay where they are.
            Assert.IsTrue(deck.CurrentPins[1].IsShown());
        }

        [Test]
        public void APinIsDownPast15DegreesOfTilt()
        {
            GameObject pinObject = Make("pin");
            GameObject head = Make("head");
            head.transform.parent = pinObject.transform;
            head.transform.localPosition = new Vector3(0f, 0.38f, 0f);
            Pin pin = pinObject.AddComponent<Pin>();
            pin.head = head.transform;
            pin.Respot();
            float[] tilts = { 0f, 14.9f, 15f, 15.1f, 90f };
            bool[] down = { false, false, false, true, true };
            for (int i = 0; i < tilts.Length; ++i)
            {
                pinObject.transform.rotation = Quaternion.Euler(tilts[i], 0f, 0f);
                RunFrames(1);
                Assert.AreEqual(down[i], pin.IsFallen(), "tilted " + tilts[i]);
            }
            // Settling upright again counts as standing.
            pinObject.transform.rotation = Quaternion.identity;
            RunFrames(1);
            Assert.IsFalse(pin.IsFallen());
        }

        [Test]
        public void PinSetZeroIsTheTablesFirstAndAMissingSetIsReportedOncePerDeck()
        {
            List<PinInfo> pinSets = BallInfoManager.GetInstance().GetPinSets();
            var saved = new List<PinInfo>(pinSets);
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                pinSets.Clear();
                pinSets.Add(new PinInfo(4, "", "Neon", "", "deck_test_neon"));
                pinSets.Add(new PinInfo(1, "", "Classic", "", "deck_test_classic"));
                Assert.AreEqual(4, PinDeck.PinSetFor(0).id, "none equipped: the first row");
                Assert.AreEqual(1, PinDeck.PinSetFor(1).id);
                Assert.IsNull(PinDeck.PinSetFor(9));
                PinDeck deck = MakeDeck(10, 6);
                // Two turns of each: none equipped, a set of the table, a set the table lacks.
                foreach (int id in new[] { 0, 1, 9, 0, 1, 9 })
                    deck.InitPins(id);
                string all = string.Join("\n", log.ToArray());
                Assert.AreEqual(0, log.FindAll(line => line.Contains("no pin set 0") || line.Contains("no pin set 1")).Count, all);
                Assert.AreEqual(1, log.FindAll(line => line.Contains("no pin set 9")).Count, all);
                pinSets.Clear();
                deck.InitPins(0);
                Assert.IsTrue(log.Exists(line => line.Contains("no pin set 0")), "an empty table has no first set");
            }
            finally
            {
                Application.RegisterLogCallback(null);
                pinSets.Clear();
                pinSets.AddRange(saved);
            }
        }
    }
}
