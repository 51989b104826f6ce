using System.Globalization;
using KorvaEngine;

// The outcome banner of a stage or a match, shown for the length of its opening clip: the
// players' names and totals, the local player's first. A stage's banner has no opponent side.
public class PanelOutcome : PanelBase
{
    public UILabel localNameLabel;
    public UILabel localTotalLabel;
    public UILabel opponentNameLabel;
    public UILabel opponentTotalLabel;

    public override void OnOpen(bool firstTime)
    {
        TurnController turns = TurnController.Instance;
        int localId = PlayerData.GetInstance().userId;
        GameSession local = null;
        GameSession opponent = null;
        if (turns != null)
        {
            foreach (GameSession session in turns.GetPlayers())
            {
                if (session.UserId == localId)
                    local = session;
                else if (opponent == null && !session.IsRemoved)
                    opponent = session;
            }
        }
        Show(localNameLabel, localTotalLabel, local);
        Show(opponentNameLabel, opponentTotalLabel, opponent);
        Debug.Log("outcome: " + name + " " + Describe(local) + " against " + Describe(opponent));
    }

    static void Show(UILabel nameLabel, UILabel totalLabel, GameSession session)
    {
        if (nameLabel != null)
            nameLabel.text = session == null ? "" : string.IsNullOrEmpty(session.DisplayName) ? session.LoginId : session.DisplayName;
        if (totalLabel != null)
            totalLabel.text = session != null && session.Sheet != null ? session.Sheet.Total.ToString(CultureInfo.InvariantCulture) : "";
    }

    static string Describe(GameSession session)
    {
        if (session == null || session.Sheet == null)
            return "nobody";
        return session.UserId + " total " + session.Sheet.Total;
    }
}
