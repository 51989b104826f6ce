using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// What the shop's product and package pages share: a hidden slot template copied once per shown
// product, in table order, the copies destroyed and made again on every opening.
public abstract class PanelShopSlotList : PanelBase
{
    public GameObject slotTemplate;

    readonly List<GameObject> slots = new List<GameObject>();

    public List<GameObject> Slots { get { return slots; } }

    // A copy of the template, named, with its slot component; none (logged, the copy destroyed)
    // when the template has no such component.
    public static T MakeSlot<T>(GameObject template, string slotName) where T : Component
    {
        var slotObject = (GameObject)Instantiate(template);
        T slot = slotObject.GetComponent<T>();
        if (slot == null)
        {
            Debug.LogError("shop: the slot template " + template.name + " has no " + typeof(T).Name);
            DestroyImmediate(slotObject);
            return null;
        }
        slotObject.name = slotName;
        return slot;
    }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime && slotTemplate != null)
            slotTemplate.SetActive(false);
        Rebuild();
    }

    public abstract void Rebuild();

    protected void ClearSlots()
    {
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
    }

    // One active slot under the parent per shown product, named by the format and the product's
    // order; false (the rest left out) when the template has no slot component of the kind.
    protected bool AddSlots<T>(IEnumerable<CashShopInfo> products, Func<CashShopInfo, bool> shown, string nameFormat,
                               Transform parent) where T : ShopBuySlot
    {
        foreach (CashShopInfo product in products)
        {
            if (!shown(product))
                continue;
            T slot = MakeSlot<T>(slotTemplate, string.Format(CultureInfo.InvariantCulture, nameFormat, product.order));
            if (slot == null)
                return false;
            slot.Set(product);
            GameObject slotObject = slot.gameObject;
            slotObject.SetActive(true);
            GameUtil.SetParentKeepLocal(slotObject.transform, parent);
            slots.Add(slotObject);
        }
        return true;
    }
}
