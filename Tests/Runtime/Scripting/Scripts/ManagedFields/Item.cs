using System;

// A serializable class of the test scripts.
[Serializable]
public class Item
{
    public int count;
    public string label;

    public Item()
    {
    }

    public Item(int count, string label)
    {
        this.count = count;
        this.label = label;
    }
}
