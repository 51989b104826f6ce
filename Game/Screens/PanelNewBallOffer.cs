using System.Collections.Generic;
using KorvaEngine;

// The balls a new level unlocks, handed over by the level-up popup: one shop slot per offer.
public class PanelNewBallOffer : PanelBase
{
    public GameObject slotTemplate;
    public UIGrid grid;

    BallOfferInfo[] offers = new BallOfferInfo[0];
    readonly List<GameObject> slots = new List<GameObject>();

    public void SetOffers(BallOfferInfo[] shown)
    {
        offers = shown ?? new BallOfferInfo[0];
    }

    public BallOfferInfo[] GetOffers() { return offers; }

    public override void OnOpen(bool firstTime)
    {
        foreach (GameObject slot in slots)
            Destroy(slot);
        slots.Clear();
        if (slotTemplate == null || grid == null)
        {
            Debug.LogError(name + ": the offer popup has no slot template or grid");
            return;
        }
        slotTemplate.SetActive(false);
        foreach (BallOfferInfo offer in offers)
        {
            GameObject slot = (GameObject)Instantiate(slotTemplate);
            slot.SetActive(true);
            slot.transform.parent = grid.transform;
            slot.transform.localPosition = slotTemplate.transform.localPosition;
            slot.transform.localScale = slotTemplate.transform.localScale;
            PanelShopBallSlot view = slot.GetComponent<PanelShopBallSlot>();
            if (view != null)
                view.SetOffer(offer);
            slots.Add(slot);
        }
        grid.Reposition();
    }
}
