using System.Collections.Generic;
using KorvaEngine;

// One frame of a score sheet: its rolls, its own pins and the bonus pins it has received. The rack
// holds PinCount pins, which a hurdle may make fewer than ten.
public class FrameRecord
{
    readonly List<RollRecord> rolls = new List<RollRecord>();

    public FrameRecord(bool isLastFrame, int pinCount)
    {
        IsLastFrame = isLastFrame;
        PinCount = pinCount;
    }

    public List<RollRecord> Rolls { get { return rolls; } }
    public int PinsDown { get; private set; }
    // Pins knocked down since the rack was last cleared by a strike or a spare.
    public int RackDown { get; private set; }
    // Own pins plus the bonus pins received so far.
    public int Score { get; private set; }
    // Following rolls that still add to Score.
    public int BonusRollsLeft { get; private set; }
    public bool IsLastFrame { get; private set; }
    public int PinCount { get; private set; }
    public bool HasStrike { get; set; }
    public bool LastRollStrike { get; set; }
    public bool HasSpare { get; set; }
    public bool LastRollSpare { get; set; }
    public bool LastRollGutter { get; set; }
    public bool LastRollFlagged { get; set; }
    public bool IsComplete { get; set; }
    public bool IsScoreFinal { get; set; }
    // Last frame only: a strike or a spare earned a third roll.
    public bool HasExtraRoll { get; set; }

    // The pins the rack holds now: all of them on a fresh rack, else what the rolls left.
    public int Standing { get { return PinCount - RackDown; } }

    public void SetComplete() { IsComplete = true; }
    public void SetScoreFinal() { IsScoreFinal = true; }

    public int GetMaxRolls() { return HasExtraRoll ? 3 : 2; }
    public int GetRollCount() { return rolls.Count; }

    public RollRecord GetLastRoll()
    {
        return rolls.Count == 0 ? null : rolls[rolls.Count - 1];
    }

    public int GetLastRollPins()
    {
        RollRecord last = GetLastRoll();
        return last == null ? 0 : last.Pins;
    }

    // Refuses, and reports, a roll the frame cannot take: one into a complete frame or of more pins
    // than stand (a late or repeated server message). Taking it would leave the frame open forever
    // or pass impossible bonus pins to the frames before it.
    public bool CanTake(int pins)
    {
        if (IsComplete)
        {
            Debug.LogError("FrameRecord: a roll of " + pins + " refused: the frame is complete after " + rolls.Count + " rolls");
            return false;
        }
        if (pins < 0 || pins > Standing)
        {
            Debug.LogError("FrameRecord: a roll of " + pins + " refused: " + Standing + " of " + PinCount + " pins stand");
            return false;
        }
        return true;
    }

    // False, with nothing changed, when CanTake refuses the roll.
    public bool AddRoll(int pins, bool gutter, bool flagged)
    {
        if (!CanTake(pins))
            return false;
        var roll = new RollRecord();
        roll.Pins = pins;
        roll.IsGutter = gutter;
        roll.IsFlagged = flagged;
        rolls.Add(roll);
        PinsDown += pins;
        RackDown += pins;
        Score += pins;
        bool previousStrike = LastRollStrike;
        bool previousSpare = LastRollSpare;
        LastRollStrike = false;
        LastRollSpare = false;
        LastRollGutter = gutter;
        LastRollFlagged = flagged;
        if (pins == PinCount && (rolls.Count == 1 || previousStrike || previousSpare))
        {
            HasStrike = true;
            LastRollStrike = true;
            roll.IsStrike = true;
            RackDown = 0;
            BonusRollsLeft = 2;
            if (IsLastFrame)
                HasExtraRoll = true;
            else
                IsComplete = true;
        }
        else if (rolls.Count >= 2 && RackDown == PinCount && pins > 0)
        {
            HasSpare = true;
            LastRollSpare = true;
            roll.IsSpare = true;
            RackDown = 0;
            BonusRollsLeft = 1;
            if (IsLastFrame)
                HasExtraRoll = true;
        }
        if (rolls.Count == GetMaxRolls())
        {
            IsComplete = true;
            if (!HasSpare || IsLastFrame)
                IsScoreFinal = true;
        }
        return true;
    }

    public void AddBonus(int pins)
    {
        if (BonusRollsLeft <= 0)
            return;
        Score += pins;
        --BonusRollsLeft;
        if (BonusRollsLeft == 0)
            IsScoreFinal = true;
    }
}
