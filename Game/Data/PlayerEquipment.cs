using System.Collections.Generic;

// The balls and pin sets the player owns, and the ones equipped.
public class PlayerEquipment
{
    static PlayerEquipment s_Instance;

    List<int> ownedBalls = new List<int>();
    BallInfo equippedBall;
    List<int> ownedPins = new List<int>();
    PinInfo equippedPin;

    public static PlayerEquipment GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new PlayerEquipment();
        return s_Instance;
    }

    // True when the ball was owned already.
    public bool AddBall(int id)
    {
        if (ownedBalls.Contains(id))
            return true;
        ownedBalls.Add(id);
        return false;
    }

    public bool HasBall(int id) { return ownedBalls.Contains(id); }

    public void EquipBall(int id)
    {
        equippedBall = BallInfoManager.GetInstance().GetBallInfo(id);
    }

    // True when the pin set was owned already.
    public bool AddPin(int id)
    {
        if (ownedPins.Contains(id))
            return true;
        ownedPins.Add(id);
        return false;
    }

    public bool HasPin(int id) { return ownedPins.Contains(id); }

    public void EquipPin(int id)
    {
        equippedPin = BallInfoManager.GetInstance().GetPinInfo(id);
    }

    // The owned lists go; the equipped items stay.
    public void Reset()
    {
        ownedBalls.Clear();
        ownedPins.Clear();
    }

    public BallInfo GetEquippedBall() { return equippedBall; }
    // 0 (no ball's id) while nothing, or an id the ball table lacks, is equipped.
    public int GetEquippedBallId() { return equippedBall != null ? equippedBall.id : 0; }
    public List<int> GetOwnedBalls() { return ownedBalls; }
    public int GetOwnedBallCount() { return ownedBalls.Count; }
    public PinInfo GetEquippedPin() { return equippedPin; }
    // 0 (no pin set's id) while nothing, or an id the pin-set table lacks, is equipped.
    public int GetEquippedPinId() { return equippedPin != null ? equippedPin.id : 0; }
    public List<int> GetOwnedPins() { return ownedPins; }
    public int GetOwnedPinCount() { return ownedPins.Count; }
}
