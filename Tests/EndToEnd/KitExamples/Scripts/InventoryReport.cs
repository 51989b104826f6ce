using System.Text;
using KorvaEngine;

// On the inventory level's camera: logs, whenever they change, what the equipment holds and shows
// on its attachment points, what the bag's cells hold and show, the cursor's image, and the chat
// line and list.
public class InventoryReport : MonoBehaviour
{
    public InvEquipment equipment;
    public UIItemStorage storage;
    public UISprite cursor;
    public Transform hand;
    public Transform neck;
    public UILabel chatList;
    public UIInput chat;

    string mEquipped;
    string mBag;
    string mCursor;
    string mChat;

    static string NameOf(InvGameItem item)
    {
        return item != null ? item.name.Replace(' ', '_') : "none";
    }

    static string Model(Transform point)
    {
        return point.childCount > 0 ? point.GetChild(0).name.Replace(' ', '_') : "none";
    }

    void Log(ref string last, string now)
    {
        if (now == last)
            return;
        last = now;
        Debug.Log("probe " + now + " frame " + Time.frameCount);
    }

    void LateUpdate()
    {
        InvGameItem shield = equipment.GetItem(InvBaseItem.Slot.Shield);
        InvGameItem trinket = equipment.GetItem(InvBaseItem.Slot.Trinket);
        Log(ref mEquipped, "equipped shield " + NameOf(shield) + " " + (shield != null ? shield.baseItemId : 0) +
                           " trinket " + NameOf(trinket) + " " + (trinket != null ? trinket.baseItemId : 0) +
                           " hand " + Model(hand) + " neck " + Model(neck));
        var bag = new StringBuilder("bag");
        foreach (UIStorageSlot cell in storage.GetComponentsInChildren<UIStorageSlot>())
        {
            bag.Append(' ').Append(NameOf(storage.GetItem(cell.slot)));
            bag.Append(cell.icon.enabled ? ":" + cell.icon.spriteName : ":hidden");
        }
        Log(ref mBag, bag.ToString());
        Log(ref mCursor, "cursor " + cursor.spriteName + " " + Mathf.RoundToInt(cursor.transform.localScale.x) + "x" +
                         Mathf.RoundToInt(cursor.transform.localScale.y));
        Log(ref mChat, "chat list [" + chatList.text.Replace("\n", "|") + "] input [" + chat.text + "] selected " + chat.selected);
    }
}
