using System.Collections.Generic;
using KorvaEngine;

// An item instance of the example inventory: a template scaled by quality and level.
[System.Serializable]
public class InvGameItem
{
    public enum Quality
    {
        Broken,
        Cursed,
        Damaged,
        Worn,
        Sturdy,
        Polished,
        Improved,
        Crafted,
        Superior,
        Enchanted,
        Epic,
        Legendary,
    }

    static readonly float[] sMultipliers = { 0f, -1f, 0.25f, 0.9f, 1f, 1.1f, 1.25f, 1.5f, 1.75f, 2f, 2.5f, 3f };
    static readonly uint[] sColours =
    {
        0, 0, 0, 0, 0, 0xE0FFBEFF, 0x93D749FF, 0x4EFF00FF, 0x00BAFFFF, 0x7376FDFF, 0x9600FFFF, 0xFF9000FF,
    };

    [SerializeField] int mBaseItemId = 0;
    public Quality quality = Quality.Sturdy;
    public int itemLevel = 1;

    InvBaseItem mBaseItem;

    public InvGameItem(int id)
    {
        mBaseItemId = id;
    }

    public InvGameItem(int id, InvBaseItem bi)
    {
        mBaseItemId = id;
        mBaseItem = bi;
    }

    public int baseItemId { get { return mBaseItemId; } }

    public InvBaseItem baseItem
    {
        get
        {
            if (mBaseItem == null)
                mBaseItem = InvDatabase.FindById(mBaseItemId);
            return mBaseItem;
        }
    }

    public string name
    {
        get
        {
            if (baseItem == null)
                return null;
            return quality + " " + baseItem.name;
        }
    }

    // Level 50 counts as full strength.
    public float statMultiplier
    {
        get
        {
            int q = (int)quality;
            float mult = q >= 0 && q < sMultipliers.Length ? sMultipliers[q] : 0f;
            float linear = itemLevel / 50f;
            return mult * Mathf.Lerp(linear, linear * linear, 0.5f);
        }
    }

    public Color color
    {
        get
        {
            switch (quality)
            {
                case Quality.Broken: return new Color(0.4f, 0.2f, 0.2f, 1f);
                case Quality.Cursed: return Color.red;
                case Quality.Damaged: return new Color(0.4f, 0.4f, 0.4f, 1f);
                case Quality.Worn: return new Color(0.7f, 0.7f, 0.7f, 1f);
                case Quality.Sturdy: return Color.white;
            }
            int q = (int)quality;
            return q > 0 && q < sColours.Length ? UIMath.UnpackColor(sColours[q]) : Color.white;
        }
    }

    public List<InvStat> CalculateStats()
    {
        var stats = new List<InvStat>();
        if (baseItem == null)
            return stats;
        float mult = statMultiplier;
        List<InvStat> baseStats = baseItem.stats;
        for (int i = 0, imax = baseStats.Count; i < imax; ++i)
        {
            InvStat bs = baseStats[i];
            int amount = Mathf.RoundToInt(mult * bs.amount);
            if (amount == 0)
                continue;
            bool found = false;
            for (int b = 0, bmax = stats.Count; b < bmax; ++b)
            {
                InvStat s = stats[b];
                if (s.id == bs.id && s.modifier == bs.modifier)
                {
                    s.amount += amount;
                    found = true;
                    break;
                }
            }
            if (!found)
            {
                var stat = new InvStat();
                stat.id = bs.id;
                stat.amount = amount;
                stat.modifier = bs.modifier;
                stats.Add(stat);
            }
        }
        stats.Sort(InvStat.CompareStatsA);
        return stats;
    }
}
