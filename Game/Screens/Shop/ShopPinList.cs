using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The pin-set tab's list: one slot per pin-set offer, in the offers' display order; an offer off
// sale is listed only for a pin set the player owns. Made once; the slots refresh when the
// equipped pin set or the number of owned ones changes.
public class ShopPinList : GameBehaviour
{
    public const string SlotNameFormat = "pin-{0:D6}";

    public GameObject slotTemplate;
    public UIGrid grid;

    readonly List<ShopPinSlot> slots = new List<ShopPinSlot>();
    int equippedId;
    int ownedCount;

    public List<ShopPinSlot> Slots { get { return slots; } }

    void Start()
    {
        if (slotTemplate != null)
            slotTemplate.SetActive(false);
        Rebuild();
        Remember();
    }

    void Update()
    {
        if (EquippedId() != equippedId || PlayerEquipment.GetInstance().GetOwnedPinCount() != ownedCount)
        {
            foreach (ShopPinSlot slot in slots)
                slot.Refresh();
        }
        Remember();
    }

    void Remember()
    {
        equippedId = EquippedId();
        ownedCount = PlayerEquipment.GetInstance().GetOwnedPinCount();
    }

    // None equipped reads as pin set -1.
    public static int EquippedId()
    {
        PinInfo equipped = PlayerEquipment.GetInstance().GetEquippedPin();
        return equipped != null ? equipped.id : -1;
    }

    public void Rebuild()
    {
        foreach (ShopPinSlot slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot.gameObject);
        }
        slots.Clear();
        if (slotTemplate == null || grid == null)
        {
            Debug.LogError(name + ": the pin-set list has no slot template or grid");
            return;
        }
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        foreach (PinOfferInfo offer in ShopInfoManager.GetInstance().GetPinOffers())
        {
            if (!offer.onSale && !equipment.HasPin(offer.pinSetId))
                continue;
            ShopPinSlot slot = PanelShopProductList.MakeSlot<ShopPinSlot>(slotTemplate,
                string.Format(CultureInfo.InvariantCulture, SlotNameFormat, offer.order));
            if (slot == null)
                return;
            slot.Set(offer);
            slots.Add(slot);
            GameObject slotObject = slot.gameObject;
            slotObject.SetActive(true);
            GameUtil.SetParentKeepLocal(slotObject.transform, grid.transform);
        }
        grid.sortByName = true;
        grid.repositionPending = true;
        grid.Reposition();
    }
}
