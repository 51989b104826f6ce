using KorvaEngine;

// The in-game panel of a two-player match: both players' cards, the frame guide, the mission
// board, the stake and the flag marker.
public class PanelInGameTurnVersus : PanelInGameTurn
{
    public InGamePlayerCard localCard;
    public InGamePlayerCard opponentCard;
    public FrameTutorialGuide frameGuide;
    public InGameMissionBoard missionBoard;
    public UILabel stakeLabel;
    public GameObject flagObject;

    public override void OnSetup()
    {
        TurnController turns = TurnController.Instance;
        if (turns != null)
        {
            foreach (GameSession player in turns.GetPlayers())
            {
                InGamePlayerCard card = player.IsLocalPlayerTurn() ? localCard : opponentCard;
                if (card != null)
                    card.Setup(player);
            }
        }
        if (missionBoard != null)
            missionBoard.Setup();
        InGameItemController game = InGameItemController.GetInstance();
        if (stakeLabel != null)
            stakeLabel.text = WebRequestHelper.FormatShortNumberPlain(game != null ? game.GetGameValueA() : 0);
        if (flagObject != null)
            flagObject.SetActive(game != null && game.GetPendingValue() != 0);
        slotEnabled[0] = true;
        slotEnabled[1] = GameConfig.GetInstance().ScreenFlagB;
        slotEnabled[2] = false;
    }

    public override void OnCloseConfirms()
    {
        if (localCard != null)
            localCard.StopTurn();
        if (opponentCard != null)
            opponentCard.StopTurn();
    }

    public override void OnRefresh()
    {
        if (localCard != null)
            localCard.OnTurnChanged();
        if (opponentCard != null)
            opponentCard.OnTurnChanged();
        if (frameGuide != null)
        {
            GameSession thrower = CurrentThrower();
            if (thrower != null && thrower.IsLocalPlayerTurn())
                frameGuide.Show(thrower.GetFrameNumber());
            else
                frameGuide.Hide();
        }
        if (missionBoard != null)
            missionBoard.Refresh();
    }

    public override void OnThrowLocked()
    {
        if (frameGuide != null)
            frameGuide.Hide();
    }
}
