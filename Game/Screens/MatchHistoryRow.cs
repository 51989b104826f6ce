using KorvaEngine;

// One recent match on the profile: the player on the left, the opponent on the right.
public class MatchHistoryRow : MonoBehaviour
{
    public MatchHistoryPlayerCell leftCell;
    public MatchHistoryPlayerCell rightCell;

    // The recent game's first text is the opponent's social id, the second the opponent's name.
    public void Set(RecentGame entry)
    {
        PlayerData player = PlayerData.GetInstance();
        if (leftCell != null)
            leftCell.Set(true, entry.result > 0, entry.result == 0, player.IsSocialLinked(), player.socialId, player.displayName);
        if (rightCell != null)
            rightCell.Set(false, entry.result < 0, entry.result == 0, entry.opponentFlag, entry.opponentTextA, entry.opponentTextB);
    }
}
