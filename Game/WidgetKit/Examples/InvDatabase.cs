using System.Collections.Generic;
using KorvaEngine;

// A numbered group of item templates. A full item id is the database number in the upper 16
// bits and the template's local id in the lower.
public class InvDatabase : MonoBehaviour
{
    static InvDatabase[] mList;
    static bool mIsDirty = true;

    public int databaseId = 0;
    public List<InvBaseItem> items = new List<InvBaseItem>();

    public static InvDatabase[] list
    {
        get
        {
            if (mIsDirty)
            {
                mIsDirty = false;
                mList = UITools.FindAllActive<InvDatabase>();
            }
            return mList;
        }
    }

    void OnEnable()
    {
        mIsDirty = true;
    }

    void OnDisable()
    {
        mIsDirty = true;
    }

    public InvBaseItem GetItem(int id16)
    {
        for (int i = 0, imax = items.Count; i < imax; ++i)
        {
            InvBaseItem item = items[i];
            if (item.localId == id16)
                return item;
        }
        return null;
    }

    static InvDatabase GetDatabase(int dbID)
    {
        InvDatabase[] all = list;
        for (int i = 0; i < all.Length; ++i)
            if (all[i].databaseId == dbID)
                return all[i];
        return null;
    }

    public static InvBaseItem FindById(int id32)
    {
        InvDatabase db = GetDatabase(id32 >> 16);
        return db != null ? db.GetItem(id32 & 0xFFFF) : null;
    }

    public static InvBaseItem FindByName(string exact)
    {
        InvDatabase[] all = list;
        for (int i = 0; i < all.Length; ++i)
        {
            List<InvBaseItem> templates = all[i].items;
            for (int b = 0; b < templates.Count; ++b)
                if (string.Equals(templates[b].name, exact, System.StringComparison.Ordinal))
                    return templates[b];
        }
        return null;
    }

    public static int FindItemId(InvBaseItem item)
    {
        InvDatabase[] all = list;
        for (int i = 0; i < all.Length; ++i)
            if (all[i].items.Contains(item))
                return (all[i].databaseId << 16) | item.localId;
        return -1;
    }
}
