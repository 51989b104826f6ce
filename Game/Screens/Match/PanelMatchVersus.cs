using KorvaEngine;

// The match-ready panel: the local player's card while the server looks for an opponent (or a
// friend invitation waits), then the opponent's card, then the stakes (each player's bet, the pot
// and the prize) with their counts, after which it closes and the match begins. The match-ready
// phase calls its steps; the panel sends nothing.
public class PanelMatchVersus : PanelBase
{
    public const int FriendMatchMode = 4;

    public MatchPlayerCard localCard;
    public MatchPlayerCard opponentCard;
    public MatchPrizeCounter prizeCounter;
    public MatchSearchBox searchBox;
    public MatchInviteWaitBox inviteWaitBox;
    // Shown when the stakes are revealed.
    public GameObject[] stakeObjects = new GameObject[0];
    // The first threshold the bet reaches shows the decoration beside it.
    public int[] betThresholds = new int[0];
    public GameObject[] thresholdDecorations = new GameObject[0];
    public string revealCloseClip = "";
    public string cancelCloseClip = "";
    public Animation openAnimationTarget;
    public string openAnimationClip = "";
    // Hidden once the opponent is found.
    public GameObject hiddenOnOpponent;
    public bool resetDone;

    public override void OnOpen(bool firstTime)
    {
        ResetOnce();
        if (openAnimationTarget != null && !string.IsNullOrEmpty(openAnimationClip))
            ActiveAnimation.Play(openAnimationTarget, openAnimationClip, AnimationOrTween.Direction.Forward);
    }

    public override void OnClose()
    {
        resetDone = false;
    }

    public override void OnUpdate() { }

    public void ResetOnce()
    {
        if (resetDone)
            return;
        SetAll(stakeObjects, false);
        SetAll(thresholdDecorations, false);
        Hide(localCard);
        Hide(opponentCard);
        Hide(prizeCounter);
        Hide(searchBox);
        Hide(inviteWaitBox);
        resetDone = true;
    }

    static bool IsFriendMatch()
    {
        return GameModeState.GetInstance().GetMode() == FriendMatchMode;
    }

    static GameSession[] Players()
    {
        TurnController turns = TurnController.Instance;
        return turns != null ? turns.GetPlayers() : new GameSession[0];
    }

    public void ShowLocal()
    {
        ResetOnce();
        foreach (GameSession player in Players())
        {
            if (player.IsLocalPlayerTurn() && localCard != null)
                localCard.Set(player);
        }
        if (IsFriendMatch())
        {
            if (inviteWaitBox != null)
                inviteWaitBox.Show();
        }
        else if (searchBox != null)
        {
            searchBox.Show();
        }
    }

    public void ShowOpponent()
    {
        ResetOnce();
        foreach (GameSession player in Players())
        {
            if (!player.IsLocalPlayerTurn() && opponentCard != null)
            {
                opponentCard.Set(player);
                Debug.Log("versus: opponent " + player.UserId + " " + player.DisplayName);
            }
        }
        if (IsFriendMatch())
        {
            if (inviteWaitBox != null)
                inviteWaitBox.Hide();
        }
        else if (searchBox != null)
        {
            searchBox.Hide();
        }
        if (hiddenOnOpponent != null)
            hiddenOnOpponent.SetActive(false);
    }

    // The bet never exceeds what the poorest player holds once a multiplier raises it.
    public static long Bet(long stake, int multiplier, GameSession[] players)
    {
        if (multiplier == 0)
            return stake;
        long bet = stake * multiplier;
        foreach (GameSession player in players)
        {
            if (player.Money < bet)
                bet = player.Money;
        }
        return bet;
    }

    // The pot less the stage's commission, in whole numbers: pot x (100 - percent) / 100 plus a
    // tenth, cut, exact at any size (a single-precision product is wrong above 2^24).
    public static long Prize(long pot, int commissionPercent)
    {
        long share = 100 - commissionPercent;
        long hundreds = pot / 100;
        long rest = pot % 100;
        return hundreds * share + (rest * share + 10) / 100;
    }

    public void ShowStakes()
    {
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        long stake = stage != null ? StageRules.Stake(stage) : 0;
        InGameItemController items = InGameItemController.GetInstance();
        int multiplier = items != null ? items.GetPendingValue() : 0;
        GameSession[] players = Players();
        long bet = Bet(stake, multiplier, players);
        long pot = bet * players.Length;
        long prize = Prize(pot, stage != null ? stage.commissionPercent : 0);
        if (items != null)
            items.SetItemValues(bet, pot, prize);
        else
            Debug.LogWarning("PanelMatchVersus: no in-game item controller keeps the stakes " + bet + ", " + pot + ", " + prize);
        if (localCard != null)
            localCard.SetStake(bet);
        if (opponentCard != null)
            opponentCard.SetStake(bet);
        Debug.Log("versus: stake " + stake + " multiplier " + multiplier + " bet " + bet + " pot " + pot + " prize " + prize);
    }

    public void ShowResult()
    {
        ResetOnce();
        if (prizeCounter != null)
            prizeCounter.Play();
        closeClip = revealCloseClip;
        SetAll(stakeObjects, true);
        if (localCard != null)
            localCard.CountStakeDown();
        if (opponentCard != null)
            opponentCard.CountStakeDown();
        InGameItemController items = InGameItemController.GetInstance();
        long bet = items != null ? items.GetGameValueA() : 0;
        for (int i = 0; i < betThresholds.Length; ++i)
        {
            if (bet >= betThresholds[i])
            {
                if (i < thresholdDecorations.Length && thresholdDecorations[i] != null)
                    thresholdDecorations[i].SetActive(true);
                break;
            }
        }
        Close();
    }

    public void Cancel()
    {
        closeClip = cancelCloseClip;
        Close();
    }

    static void Hide(GameBehaviour part)
    {
        if (part != null)
            part.SetActive(false);
    }

    static void SetAll(GameObject[] objects, bool active)
    {
        foreach (GameObject target in objects)
        {
            if (target != null)
                target.SetActive(active);
        }
    }
}
