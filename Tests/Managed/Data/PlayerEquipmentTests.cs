using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The equipped ball's and pin set's ids while nothing is equipped: no id, never an exception.
    [TestFixture]
    public class PlayerEquipmentTests
    {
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
