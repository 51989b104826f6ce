using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The equipped ball's and pin set's ids while nothing is equipped: no id, never an exception;
    // adding an owned ball or pin set keeps one entry and tells whether it was owned already.
    [TestFixture]
    public class PlayerEquipmentTests
    {
        [Test]
        public void AddingTellsWhetherTheIdWasOwnedAlready()
        {
            PlayerEquipment equipment = PlayerEquipment.GetInstance();
            var balls = new System.Collections.Generic.List<int>(equipment.GetOwnedBalls());
            var pins = new System.Collections.Generic.List<int>(equipment.GetOwnedPins());
            try
            {
                equipment.Reset();
                Assert.IsFalse(equipment.AddPin(305), "a new pin set");
                Assert.IsTrue(equipment.AddPin(305), "owned already");
                Assert.IsFalse(equipment.AddPin(306));
                Assert.AreEqual(new[] { 305, 306 }, equipment.GetOwnedPins().ToArray());
                Assert.IsTrue(equipment.HasPin(305));
                Assert.IsFalse(equipment.AddBall(305), "balls are a list of their own");
                Assert.IsTrue(equipment.AddBall(305));
                Assert.AreEqual(new[] { 305 }, equipment.GetOwnedBalls().ToArray());
            }
            finally
            {
                equipment.Reset();
                foreach (int id in balls)
                    equipment.AddBall(id);
                foreach (int id in pins)
                    equipment.AddPin(id);
            }
        }

        [Test]
        public void NothingEquippedHasNoBallOrPinSetId()
        {
            PlayerEquipment equipment = PlayerEquipment.GetInstance();
            BallInfo ballBefore = equipment.GetEquippedBall();
            PinInfo pinBefore = equipment.GetEquippedPin();
            try
            {
                // An id the tables lack equips nothing, as before any equipment arrives.
                equipment.EquipBall(-12345);
                equipment.EquipPin(-12345);
                Assert.IsNull(equipment.GetEquippedBall());
                Assert.IsNull(equipment.GetEquippedPin());
                Assert.AreEqual(0, equipment.GetEquippedBallId());
                Assert.AreEqual(0, equipment.GetEquippedPinId());
            }
            finally
            {
                if (ballBefore != null)
                    equipment.EquipBall(ballBefore.id);
                if (pinBefore != null)
                    equipment.EquipPin(pinBefore.id);
            }
        }
    }
}
