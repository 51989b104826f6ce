using KorvaEngine;

// The score card of a two-player game: one strip per player. Opened after a roll it stays while
// the score board holds it and closes by itself 2.0 s after opening once released.
public class PanelScoreCardVersus : PanelScoreCard
{
    public const float HoldSeconds = 2.0f;

    public PanelScoreCardStrip localStrip;
    public PanelScoreCardStrip opponentStrip;
    public bool hold;
    public float closeTime;

    public override void OnOpen(bool firstTime)
    {
        GameSession thrower = PanelInGameTurn.CurrentThrower();
        int frameNumber = 0;
        TurnController turns = TurnController.Instance;
        if (thrower != null && turns != null && turns.Sessions.Contains(thrower))
            frameNumber = thrower.GetFrameNumber();
        if (localStrip != null)
            localStrip.Show(frameNumber);
        if (opponentStrip != null)
            opponentStrip.Show(frameNumber);
        closeTime = GetTime() + HoldSeconds;
        hold = true;
    }

    public override void OnUpdate()
    {
        if (GetTime() > closeTime && !hold && IsIdleOpen())
            Close();
    }

    public override void Hide(bool close)
    {
        hold = false;
        if (close)
            Close();
    }

    public override void Refresh()
    {
        TurnController turns = TurnController.Instance;
        if (turns == null)
            return;
        foreach (GameSession player in turns.GetPlayers())
        {
            PanelScoreCardStrip strip = player.IsLocalPlayerTurn() ? localStrip : opponentStrip;
            if (strip != null)
                strip.Bind(player);
        }
    }
}
