using System.Globalization;
using KorvaEngine;

// The board view of the in-game board popups: one value, and score rows filled from player
// entries (the first row for any player, the next free local row for each local player).
public class MatchBoardView : GameBehaviour
{
    public UILabel valueLabel;
    public PanelScorePlayer playerRow;
    public PanelScorePlayer[] localRows = new PanelScorePlayer[0];
    int localRowsFilled;

    public void FillValue(long value)
    {
        if (valueLabel != null)
            valueLabel.text = value.ToString(CultureInfo.InvariantCulture);
    }

    public void FillPlayer(GameSession player)
    {
        if (playerRow != null && player != null)
            playerRow.Fill(player);
    }

    // Rows fill in order; ClearLocalPlayers starts again from the first.
    public void FillLocalPlayer(GameSession player)
    {
        if (player == null || localRowsFilled >= localRows.Length)
            return;
        PanelScorePlayer row = localRows[localRowsFilled++];
        if (row != null)
            row.Fill(player);
    }

    public int GetLocalPlayerCount() { return localRowsFilled; }

    public void ClearLocalPlayers()
    {
        localRowsFilled = 0;
        foreach (PanelScorePlayer row in localRows)
        {
            if (row != null)
                row.SetActive(false);
        }
    }
}
