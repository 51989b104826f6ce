using KorvaEngine;

// The match-ready screen: the local player while the server looks for an opponent, then the
// opponent, the stakes and the versus display, after which it closes and the match starts.
public class PanelMatchReady : PanelBase
{
    public UILabel localNameLabel;
    public UILabel opponentNameLabel;
    public UILabel stakeLabel;
    public GameObject searchingObject;
    public GameObject versusObject;

    static GameSession FindSession(bool local)
    {
        TurnController turns = TurnController.Instance;
        if (turns == null)
            return null;
        foreach (GameSession session in turns.GetPlayers())
        {
            if (session.IsLocalPlayerTurn() == local)
                return session;
        }
        return null;
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    public void ShowLocalPlayer()
    {
        GameSession local = FindSession(true);
        SetText(localNameLabel, local != null ? local.DisplayName : PlayerData.GetInstance().displayName);
        SetText(opponentNameLabel, "");
        SetActive(searchingObject, true);
        SetActive(versusObject, false);
    }

    public void ShowOpponent()
    {
        GameSession opponent = FindSession(false);
        SetText(opponentNameLabel, opponent != null ? opponent.DisplayName : "");
        SetActive(searchingObject, false);
        Debug.Log("PanelMatchReady: opponent " + (opponent != null ? opponent.UserId + " " + opponent.DisplayName : "unknown"));
    }

    public void ShowStakes()
    {
        InGameItemController items = InGameItemController.GetInstance();
        SetText(stakeLabel, items != null ? Localization.instance.Format(LabelHelper.CountFormatKey, items.prize) : "");
    }

    // The versus display is the screen's last: the screen closes with it, and the phase then
    // tells the server it is ready.
    public void ShowVersus()
    {
        SetActive(versusObject, true);
        Close();
    }

    public void Leave()
    {
        SetActive(searchingObject, false);
        Close();
    }
}
