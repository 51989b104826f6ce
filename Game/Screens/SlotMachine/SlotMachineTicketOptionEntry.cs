using System;

// One ticket option of the slot screen: its check box item and its ticket type.
[Serializable]
public class SlotMachineTicketOptionEntry
{
    public SlotMachineTicketOptionItem item;
    // A CommonDefine.SlotMachineTicketType value.
    public int key;
}
