using System.Text;
using KorvaEngine;

// A slot of the example inventory: shows an item's icon, name and quality colour; a click or a
// drag puts the item on the cursor, a drop or click with an item on the cursor places it here
// (swapping with what was here).
public abstract class UIItemSlot : MonoBehaviour
{
    public UISprite icon;
    public UIWidget background;
    public UILabel label;
    public AudioClip grabSound;
    public AudioClip placeSound;
    public AudioClip errorSound;

    InvGameItem mItem;
    string mText = "";

    static InvGameItem mDraggedItem;

    protected abstract InvGameItem observedItem { get; }

    // Puts the item here and returns what was here (the item itself when it is refused).
    protected abstract InvGameItem Replace(InvGameItem item);

    void OnTooltip(bool show)
    {
        InvGameItem item = show ? mItem : null;
        InvBaseItem bi = item != null ? item.baseItem : null;
        if (bi == null)
        {
            UITooltip.ShowText(null);
            return;
        }
        var t = new StringBuilder();
        t.Append("[").Append(UITools.FormatColorCode(item.color)).Append("]").Append(item.name).Append("[-]\n");
        t.Append("[AFAFAF]Level ").Append(item.itemLevel).Append(" ").Append(bi.slot);
        foreach (InvStat stat in item.CalculateStats())
        {
            if (stat.amount == 0)
                continue;
            t.Append(stat.amount < 0 ? "\n[FF0000]" : "\n[00FF00]+").Append(stat.amount);
            if (stat.modifier == InvStat.Modifier.Relative)
                t.Append("%");
            t.Append(" ").Append(stat.id).Append("[-]");
        }
        if (!string.IsNullOrEmpty(bi.description))
            t.Append("\n[FF9900]").Append(bi.description);
        UITooltip.ShowText(t.ToString());
    }

    void OnClick()
    {
        if (mDraggedItem != null)
        {
            OnDrop(null);
        }
        else if (mItem != null)
        {
            mDraggedItem = Replace(null);
            if (mDraggedItem != null)
                UITools.PlayClip(grabSound);
            UpdateCursor();
        }
    }

    void OnDrag(Vector2 delta)
    {
        if (mDraggedItem == null && mItem != null)
        {
            // A drag that ends near its start still counts as a click.
            UICamera.currentTouch.clickNotification = UICamera.ClickNotification.BasedOnDelta;
            mDraggedItem = Replace(null);
            UITools.PlayClip(grabSound);
            UpdateCursor();
        }
    }

    void OnDrop(GameObject go)
    {
        InvGameItem item = Replace(mDraggedItem);
        if (item == mDraggedItem)
        {
            if (item != null)
                Debug.Log(GetType().Name + " " + name + ": " + item.name + " does not go here");
            UITools.PlayClip(errorSound);
        }
        else
        {
            // What the example does is read from the log.
            Debug.Log(GetType().Name + " " + name + ": " + (mDraggedItem != null ? mDraggedItem.name + " placed" : "emptied") +
                      (item != null ? ", " + item.name + " taken up" : ""));
            UITools.PlayClip(item != null ? grabSound : placeSound);
        }
        mDraggedItem = item;
        UpdateCursor();
    }

    void UpdateCursor()
    {
        if (mDraggedItem != null && mDraggedItem.baseItem != null)
            UICursor.Set(mDraggedItem.baseItem.iconAtlas, mDraggedItem.baseItem.iconName);
        else
            UICursor.Clear();
    }

    void Update()
    {
        InvGameItem item = observedItem;
        if (mItem == item)
            return;
        mItem = item;
        InvBaseItem bi = item != null ? item.baseItem : null;
        if (label != null)
        {
            string itemName = item != null ? item.name : null;
            if (string.IsNullOrEmpty(mText))
                mText = label.text;
            label.text = itemName != null ? itemName : mText;
        }
        if (icon != null)
        {
            if (bi == null || bi.iconAtlas == null)
            {
                icon.enabled = false;
            }
            else
            {
                icon.atlas = bi.iconAtlas;
                icon.spriteName = bi.iconName;
                icon.enabled = true;
                icon.MakePixelPerfect();
            }
        }
        if (background != null)
            background.color = item != null ? item.color : Color.white;
    }
}
