using KorvaEngine;

// Eight equipment slots whose items show as models on the matching attachment points.
public class InvEquipment : MonoBehaviour
{
    InvGameItem[] mItems;
    InvAttachmentPoint[] mAttachments;

    public InvGameItem[] equippedItems { get { return mItems; } }

    // Returns the item that was in the slot, or the given item when its template belongs to
    // another slot.
    public InvGameItem Replace(InvBaseItem.Slot slot, InvGameItem item)
    {
        InvBaseItem baseItem = item != null ? item.baseItem : null;
        // Only the eight slots have places.
        if (slot <= InvBaseItem.Slot.None || (int)slot > 8)
            return item;
        if (baseItem != null && baseItem.slot != slot)
            return item;
        if (mItems == null)
            mItems = new InvGameItem[8];
        InvGameItem prev = mItems[(int)slot - 1];
        mItems[(int)slot - 1] = item;
        if (mAttachments == null)
            mAttachments = GetComponentsInChildren<InvAttachmentPoint>();
        for (int i = 0, imax = mAttachments.Length; i < imax; ++i)
        {
            InvAttachmentPoint ip = mAttachments[i];
            if (ip.slot != slot)
                continue;
            GameObject go = ip.Attach(baseItem != null ? baseItem.attachmentPrefab : null);
            if (baseItem != null && go != null)
            {
                Renderer ren = go.renderer;
                if (ren != null)
                    ren.material.color = baseItem.color;
            }
        }
        return prev;
    }

    public InvGameItem Equip(InvGameItem item)
    {
        if (item == null)
            return null;
        InvBaseItem baseItem = item.baseItem;
        return baseItem != null ? Replace(baseItem.slot, item) : item;
    }

    public InvGameItem Unequip(InvGameItem item)
    {
        if (item == null)
            return null;
        InvBaseItem baseItem = item.baseItem;
        return baseItem != null ? Replace(baseItem.slot, null) : item;
    }

    public InvGameItem Unequip(InvBaseItem.Slot slot)
    {
        return Replace(slot, null);
    }

    public bool HasEquipped(InvGameItem item)
    {
        if (mItems == null)
            return false;
        for (int i = 0; i < mItems.Length; ++i)
            if (mItems[i] == item)
                return true;
        return false;
    }

    public bool HasEquipped(InvBaseItem.Slot slot)
    {
        if (mItems == null)
            return false;
        for (int i = 0; i < mItems.Length; ++i)
        {
            InvBaseItem bi = mItems[i] != null ? mItems[i].baseItem : null;
            if (bi != null && bi.slot == slot)
                return true;
        }
        return false;
    }

    public InvGameItem GetItem(InvBaseItem.Slot slot)
    {
        if (slot == InvBaseItem.Slot.None)
            return null;
        int index = (int)slot - 1;
        return mItems != null && index >= 0 && index < mItems.Length ? mItems[index] : null;
    }
}
