using KorvaEngine;

// The in-game panel of a single-player stage: the local player's card, the ranking around the
// player, all three item slots and the button to the ranking popup's ranking tab.
public class PanelInGameTurnSolo : PanelInGameTurn
{
    public const int RankingTab = 2;

    public SoloPlayerCard localCard;
    public NearbyRankingList rankingList;
    public GameObject rankingButton;

    public override void OnStart()
    {
        if (rankingButton != null)
            UIEventListener.Get(rankingButton).onClick = OnClickRanking;
    }

    void OnClickRanking(GameObject clicked)
    {
        if (clicked == rankingButton && PopupController.GetInstance() != null)
            PopupController.GetInstance().ShowRankingScreenWith(RankingTab);
    }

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
        if (rankingList != null)
            rankingList.Refresh();
        for (int i = 0; i < slotEnabled.Length; ++i)
            slotEnabled[i] = true;
    }

    public override void OnCloseConfirms() { }
}
