using System.Collections.Generic;
using KorvaEngine;

// The match screen's way to the new balls popup: the balls the shop has on sale that the player
// does not own yet, in the shop table's order, at most the three the popup can show.
public class NewBallsOpener : MonoBehaviour
{
    public GameObject button;
    public PanelPopupNewBalls popup;

    void Start()
    {
        if (button == null || popup == null)
            Debug.LogError(name + ": the new balls opener has no button or no popup");
        else
            UIEventListener.Get(button).onClick += OnClickButton;
    }

    public static int[] OfferedBalls(BallOfferInfo[] offers, PlayerEquipment owned)
    {
        var ids = new List<int>();
        foreach (BallOfferInfo offer in offers)
        {
            if (ids.Count == PanelPopupNewBalls.MaxBalls)
                break;
            if (offer.onSale == 1 && !owned.HasBall(offer.ballId) && !ids.Contains(offer.ballId))
                ids.Add(offer.ballId);
        }
        return ids.ToArray();
    }

    void OnClickButton(GameObject clicked)
    {
        popup.BallIds = OfferedBalls(ShopInfoManager.GetInstance().GetBallOffers(), PlayerEquipment.GetInstance());
        Debug.Log("popups: " + popup.name + " opened by " + clicked.name + " with balls [" +
                  string.Join(", ", System.Array.ConvertAll(popup.BallIds, id => id.ToString())) + "]");
        PanelManager.ShowPanel(popup);
    }
}
