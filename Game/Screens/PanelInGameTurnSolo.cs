using KorvaEngine;

// The in-game panel of a single-player stage: the local player's card and all three item slots.
public class PanelInGameTurnSolo : PanelInGameTurn
{
    public SoloPlayerCard localCard;

    public override void OnSetup()
    {
        TurnController turns = TurnController.Instance;
        if (turns != null && localCard != null)
        {
            foreach (GameSession player in turns.GetPlayers())
            {
                if (player.IsLocalPlayerTurn())
                    localCard.Setup(player);
            }
        }
        for (int i = 0; i < slotEnabled.Length; ++i)
            slotEnabled[i] = true;
    }

    public override void OnCloseConfirms() { }
}
