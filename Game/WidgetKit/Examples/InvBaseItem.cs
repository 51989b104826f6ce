using System.Collections.Generic;
using KorvaEngine;

// An item template of the example inventory.
[System.Serializable]
public class InvBaseItem
{
    public enum Slot
    {
        None,
        Weapon,
        Shield,
        Body,
        Shoulders,
        Bracers,
        Boots,
        Trinket,
        Other,
    }

    public string name;
    public string description;
    public List<InvStat> stats = new List<InvStat>();
    public GameObject attachmentPrefab;
    public UIAtlas iconAtlas;
    public string iconName = "";
    public int localId = 0;
    public Slot slot = Slot.None;
    public int minLevel = 1;
    public int maxLevel = 50;
    public Color color = Color.white;
}
