// An example inventory slot bound to one slot of an equipment.
public class UIEquipmentSlot : UIItemSlot
{
    public InvEquipment equipment;
    public InvBaseItem.Slot slot;

    protected override InvGameItem observedItem { get { return equipment != null ? equipment.GetItem(slot) : null; } }

    protected override InvGameItem Replace(InvGameItem item)
    {
        return equipment != null ? equipment.Replace(slot, item) : item;
    }
}
