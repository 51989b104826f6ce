using KorvaEngine;

// One statistic of an example inventory item.
[System.Serializable]
public class InvStat
{
    public enum Identifier
    {
        Strength,
        Constitution,
        Agility,
        Intelligence,
        Damage,
        Crit,
        Armor,
        Health,
        Mana,
        Other,
    }

    public enum Modifier
    {
        Absolute,
        Relative,
    }

    public Identifier id;
    public Modifier modifier;
    public int amount;

    public static string GetName(Identifier i)
    {
        return i.ToString();
    }

    public static string GetDescription(Identifier i)
    {
        switch (i)
        {
            case Identifier.Strength: return "Strength increases melee damage";
            case Identifier.Constitution: return "Constitution increases health";
            case Identifier.Agility: return "Agility increases armor";
            case Identifier.Intelligence: return "Intelligence increases mana";
            case Identifier.Damage: return "Damage adds to the amount of damage done in combat";
            case Identifier.Crit: return "Crit increases the chance of landing a critical strike";
            case Identifier.Armor: return "Armor protects from damage";
            case Identifier.Health: return "Health prolongs life";
            case Identifier.Mana: return "Mana increases the number of spells that can be cast";
        }
        return null;
    }

    // Armor first, then damage, then the others by identifier; within one identifier positive
    // absolute, positive relative, negative absolute, negative relative.
    public static int CompareStatsA(InvStat a, InvStat b)
    {
        return Compare(Weight(a, Identifier.Armor, Identifier.Damage), Weight(b, Identifier.Armor, Identifier.Damage));
    }

    // As CompareStatsA with damage first and armor second.
    public static int CompareStatsB(InvStat a, InvStat b)
    {
        return Compare(Weight(a, Identifier.Damage, Identifier.Armor), Weight(b, Identifier.Damage, Identifier.Armor));
    }

    static int Weight(InvStat s, Identifier first, Identifier second)
    {
        int w = (int)s.id;
        if (s.id == first)
            w -= 10000;
        else if (s.id == second)
            w -= 5000;
        if (s.amount < 0)
            w += 1000;
        if (s.modifier == Modifier.Relative)
            w += 100;
        return w;
    }

    static int Compare(int a, int b)
    {
        return a < b ? -1 : a > b ? 1 : 0;
    }
}
