// One of the player's recent games; result 1 win, 0 draw, -1 loss or unfinished.
public class RecentGame
{
    public bool opponentFlag;
    public string opponentTextA;
    public string opponentTextB;
    public int result;

    public RecentGame(bool opponentFlag, string opponentTextA, string opponentTextB, int result)
    {
        this.opponentFlag = opponentFlag;
        this.opponentTextA = opponentTextA ?? "";
        this.opponentTextB = opponentTextB ?? "";
        this.result = result;
    }
}
