using KorvaEngine;

// Equips the listed items, at random quality and level, at start, then goes.
public class EquipItems : MonoBehaviour
{
    public int[] itemIds;

    void Start()
    {
        if (itemIds != null && itemIds.Length > 0)
        {
            InvEquipment eq = GetComponent<InvEquipment>();
            if (eq == null)
                eq = gameObject.AddComponent<InvEquipment>();
            for (int i = 0; i < itemIds.Length; ++i)
            {
                int id = itemIds[i];
                InvBaseItem item = InvDatabase.FindById(id);
                if (item == null)
                    continue;
                var gi = new InvGameItem(id, item);
                gi.quality = (InvGameItem.Quality)Random.Range(0, 12);
                gi.itemLevel = UITools.RandomInclusive(item.minLevel, item.maxLevel);
                eq.Equip(gi);
            }
        }
        Destroy(this);
    }
}
