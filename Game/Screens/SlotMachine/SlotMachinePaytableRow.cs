using KorvaEngine;

// One paytable row: the result's three icons and what it pays.
public class SlotMachinePaytableRow : MonoBehaviour
{
    public const string PayoutKey = "SlotPayout";
    // Shown for an id of 0, which any icon matches.
    public const string BlankSprite = "slot_any";

    public UISprite icon0;
    public UISprite icon1;
    public UISprite icon2;
    public UILabel payoutLabel;

    public void SetEntry(int key)
    {
        SlotMachineInfoManager table = SlotMachineInfoManager.GetInstance();
        int[] ids = table.GetIconValues(key);
        UISprite[] sprites = { icon0, icon1, icon2 };
        for (int i = 0; i < sprites.Length && i < ids.Length; ++i)
            SetIcon(sprites[i], ids[i]);
        if (payoutLabel != null)
            payoutLabel.text = Localization.instance.Format(PayoutKey, (long)table.GetIconPayout(key) * table.GetBaseValue());
    }

    static void SetIcon(UISprite sprite, int id)
    {
        if (sprite == null)
            return;
        string[] names = SlotMachineInfoManager.IconNames;
        if (id > names.Length)
            Debug.LogWarning("slot machine paytable: icon " + id + " has no picture");
        sprite.spriteName = id <= 0 || id > names.Length ? BlankSprite : names[id - 1];
        sprite.MakePixelPerfect();
    }
}
