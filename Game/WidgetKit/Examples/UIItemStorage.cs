using System.Collections.Generic;
using KorvaEngine;

// A grid of storage cells, laid out at start from a slot template.
public class UIItemStorage : MonoBehaviour
{
    public int maxItemCount = 8;
    public int maxRows = 4;
    public int maxColumns = 4;
    public GameObject template;
    public UIWidget background;
    public int spacing = 128;
    public int padding = 10;

    List<InvGameItem> mItems = new List<InvGameItem>();

    public List<InvGameItem> items
    {
        get
        {
            while (mItems.Count < maxItemCount)
                mItems.Add(null);
            return mItems;
        }
    }

    public InvGameItem GetItem(int slot)
    {
        return slot >= 0 && slot < items.Count ? mItems[slot] : null;
    }

    public InvGameItem Replace(int slot, InvGameItem item)
    {
        if (slot >= 0 && slot < maxItemCount)
        {
            InvGameItem prev = items[slot];
            mItems[slot] = item;
            return prev;
        }
        return item;
    }

    void Start()
    {
        if (template == null)
            return;
        int count = 0;
        var bounds = new Bounds();
        for (int y = 0; y < maxRows; ++y)
        {
            for (int x = 0; x < maxColumns; ++x)
            {
                GameObject go = UITools.CreateChild(gameObject, template);
                go.transform.localPosition = new Vector3(padding + (x + 0.5f) * spacing, -padding - (y + 0.5f) * spacing, 0f);
                UIStorageSlot slot = go.GetComponent<UIStorageSlot>();
                if (slot != null)
                {
                    slot.storage = this;
                    slot.slot = count;
                }
                bounds.Encapsulate(new Vector3(padding * 2f + (x + 1) * spacing, -padding * 2f - (y + 1) * spacing, 0f));
                if (++count >= maxItemCount)
                {
                    if (background != null)
                        background.transform.localScale = bounds.size;
                    return;
                }
            }
        }
        if (background != null)
            background.transform.localScale = bounds.size;
    }
}
