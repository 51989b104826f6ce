using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The ball tab's scrolling list: one slot per ball offer, in the offers' display order (the grid
// sorts its slots by name). Slots refresh when the equipped ball or the number of owned balls
// changes, which is what the slots' buy and equip replies change.
public class PanelShopBallList : GameBehaviour
{
    // Display orders of up to six digits sort as text in their numeric order (no blank: touch scripts and logs split on blanks).
    public const string SlotNameFormat = "ball-{0:D6}";

    public GameObject slotPrefab;
    public UIGrid grid;

    readonly List<PanelShopBallSlot> slots = new List<PanelShopBallSlot>();
    int equippedBallId;
    int ownedBallCount;

    public List<PanelShopBallSlot> Slots { get { return slots; } }

    void Start()
    {
        if (slotPrefab != null)
            slotPrefab.SetActive(false);
        Rebuild();
        Remember();
    }

    void Update()
    {
        if (EquippedBallId() != equippedBallId || PlayerEquipment.GetInstance().GetOwnedBallCount() != ownedBallCount)
        {
            foreach (PanelShopBallSlot slot in slots)
                slot.Refresh();
        }
        Remember();
    }

    void Remember()
    {
        equippedBallId = EquippedBallId();
        ownedBallCount = PlayerEquipment.GetInstance().GetOwnedBallCount();
    }

    // None equipped reads as ball id -1.
    static int EquippedBallId()
    {
        BallInfo equipped = PlayerEquipment.GetInstance().GetEquippedBall();
        return equipped != null ? equipped.id : -1;
    }

    public void Rebuild()
    {
        foreach (PanelShopBallSlot slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot.gameObject);
        }
        slots.Clear();
        if (slotPrefab == null || grid == null)
        {
            Debug.LogError(name + ": the ball list has no slot template or grid");
            return;
        }
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        foreach (BallOfferInfo offer in ShopInfoManager.GetInstance().GetBallOffers())
        {
            if (offer.onSale == PanelShopBallSlot.SaleKindOwnedOnly && !equipment.HasBall(offer.ballId))
                continue;
            GameObject slotObject = CreateSlot(offer);
            if (slotObject != null)
                GameUtil.SetParentKeepLocal(slotObject.transform, grid.transform);
        }
        grid.sortByName = true;
        grid.Reposition();
    }

    public GameObject CreateSlot(BallOfferInfo offer)
    {
        var slotObject = (GameObject)Instantiate(slotPrefab);
        PanelShopBallSlot slot = slotObject.GetComponent<PanelShopBallSlot>();
        if (slot == null)
        {
            Debug.LogError(name + ": the ball list's slot template has no PanelShopBallSlot");
            Destroy(slotObject);
            return null;
        }
        slot.SetOffer(offer);
        slots.Add(slot);
        slotObject.name = string.Format(CultureInfo.InvariantCulture, SlotNameFormat, offer.order);
        slotObject.SetActive(true);
        return slotObject;
    }
}
