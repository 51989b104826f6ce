// A row of the shop's small value table.
public class ItemValueInfo
{
    public int id;
    public int itemKey;
    public int value1;
    public int value2;
}
