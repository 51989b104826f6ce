using KorvaEngine;

// The full score panel: both players' rows with every frame of their sheets, and the ad banner
// while it is open.
public class PanelScore : PanelBase
{
    public PanelScorePlayer localRow;
    public PanelScorePlayer opponentRow;

    public override void OnOpen(bool firstTime)
    {
        PluginManager.ShowBanner(true);
        TurnController turns = TurnController.Instance;
        if (turns == null)
            return;
        foreach (GameSession player in turns.GetPlayers())
        {
            PanelScorePlayer row = player.IsLocalPlayerTurn() ? localRow : opponentRow;
            if (row != null)
                row.Fill(player);
        }
    }

    void OnDisable()
    {
        PluginManager.ShowBanner(false);
    }
}
