// One roll of a frame, as the score sheet classified it.
public class RollRecord
{
    public int Pins;
    public bool IsStrike;
    public bool IsSpare;
    public bool IsGutter;
    // The server flagged the roll while it was in progress.
    public bool IsFlagged;
}
