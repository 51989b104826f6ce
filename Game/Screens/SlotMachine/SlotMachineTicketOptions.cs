using System;
using KorvaEngine;

// The slot screen's ticket-type check boxes and its ten-spin button; hidden while a free spin is
// pending, which plays the free ticket whatever is checked.
public class SlotMachineTicketOptions : GameBehaviour
{
    public SlotMachineTicketOptionEntry[] entries = new SlotMachineTicketOptionEntry[0];
    public GameObject tenSpinButton;

    Action onTenSpins;

    void Start()
    {
        if (tenSpinButton != null)
            UIEventListener.Get(tenSpinButton).onClick = OnButton;
    }

    void OnButton(GameObject clicked)
    {
        if (clicked == tenSpinButton && onTenSpins != null)
            onTenSpins();
    }

    // With nothing checked the option of key 1 is checked.
    public void Setup(Action tenSpins)
    {
        SetActive(!PlayerData.GetInstance().freeSlotSpin);
        int selected = GetSelected();
        if (selected == -1)
            selected = 1;
        foreach (SlotMachineTicketOptionEntry entry in entries)
        {
            if (entry != null && entry.item != null)
                entry.item.Set(entry.key == selected, entry.key);
        }
        onTenSpins = tenSpins;
    }

    // The key of the first checked entry in list order; -1 when none is.
    public int GetSelected()
    {
        foreach (SlotMachineTicketOptionEntry entry in entries)
        {
            if (entry != null && entry.item != null && entry.item.IsChecked())
                return entry.key;
        }
        return -1;
    }

    public void Hide()
    {
        SetActive(false);
    }
}
