using System.Collections.Generic;
using KorvaEngine;

// A click equips a random item of the first database, at random quality and level.
public class EquipRandomItem : MonoBehaviour
{
    public InvEquipment equipment;

    void OnClick()
    {
        if (equipment == null)
            return;
        InvDatabase[] databases = InvDatabase.list;
        if (databases.Length == 0)
            return;
        InvDatabase db = databases[0];
        List<InvBaseItem> list = db.items;
        if (list.Count == 0)
            return;
        int index = Random.Range(0, list.Count);
        InvBaseItem item = list[index];
        // The full id, so the item finds its template again through the databases.
        var gi = new InvGameItem((db.databaseId << 16) | item.localId, item);
        gi.quality = (InvGameItem.Quality)Random.Range(0, 12);
        gi.itemLevel = UITools.RandomInclusive(item.minLevel, item.maxLevel);
        equipment.Equip(gi);
    }
}
