using System.Collections.Generic;

// One throw of the local player: its zipped Base64 sample streams and its results.
public class ThrowLogRecord
{
    public string BallData = "";
    public string PinData = "";
    // Standing after the throw, one per pin of the frame's layout.
    public List<bool> PinStates = new List<bool>();
    public int Pins;
    public bool IsGutter;
    // In-game item effect 5 (the lane effect) was on during the throw.
    public bool LaneEffectActive;
    public float Duration;
    // The server flagged the throw.
    public bool Flagged;
    // Ended with EndThrow.
    public bool Complete;
    public int BallId;
}
