using System.Collections.Generic;
using KorvaEngine;

// The lane's rack layouts: selects the frame's layout, gives the pins their models, respots or
// removes pins between rolls, counts them and turns their standing states into flags and back.
public class PinDeck : MonoBehaviour
{
    public PinLayout[] Layouts;
    public Pin[] CurrentPins = new Pin[0];
    public int PinCount;
    public int FallenCount;

    // Sets the table lacks, each reported once: the pins are given their models every turn.
    readonly HashSet<int> reportedPinSets = new HashSet<int>();

    public void InitPins(int pinSetId)
    {
        PinInfo pinSet = PinSetFor(pinSetId);
        if (pinSet == null)
        {
            if (reportedPinSets.Add(pinSetId))
                Debug.LogWarning("PinDeck: no pin set " + pinSetId + " in the pin-set table; the pins keep their models");
            return;
        }
        int number = 1;
        foreach (PinLayout layout in Layouts)
        {
            foreach (Pin pin in layout.Pins)
                pin.SetPinModel(pinSet.id, number++);
        }
    }

    // Pin set 0 is none equipped, as a player record without one carries it (the server's opponent
    // record and a local player with no set both give 0): the table's first set, the one accounts
    // start with. Null for a set the table lacks.
    public static PinInfo PinSetFor(int pinSetId)
    {
        List<PinInfo> pinSets = BallInfoManager.GetInstance().GetPinSets();
        if (pinSetId == 0)
            return pinSets.Count > 0 ? pinSets[0] : null;
        return BallInfoManager.GetInstance().GetPinInfo(pinSetId);
    }

    public void SelectLayout(int index)
    {
        int count = Layouts.Length;
        for (int i = 0; i < count; ++i)
        {
            if (i == index)
            {
                Layouts[i].SetActive(true);
                CurrentPins = Layouts[i].Pins;
            }
            else
            {
                Layouts[i].SetActive(false);
            }
        }
        foreach (Pin pin in CurrentPins)
            pin.Respot();
        PinCount = CurrentPins.Length;
    }

    public void ResetRack(bool fullRack)
    {
        bool allDown = fullRack || CountStanding() == 0;
        foreach (Pin pin in CurrentPins)
        {
            if (allDown || !pin.IsFallen())
                pin.Respot();
            else
                pin.Hide();
        }
    }

    public void ReleasePins()
    {
        foreach (PinLayout layout in Layouts)
        {
            foreach (Pin pin in layout.Pins)
                pin.ReleaseModels();
        }
    }

    public void CountFallen()
    {
        int fallen = 0;
        foreach (Pin pin in CurrentPins)
        {
            if (pin.IsShown() && pin.IsFallen())
                ++fallen;
        }
        FallenCount = fallen;
    }

    public int CountStanding()
    {
        int standing = 0;
        foreach (Pin pin in CurrentPins)
        {
            if (pin.IsShown() && !pin.IsFallen())
                ++standing;
        }
        return standing;
    }

    public bool[] GetStandingStates()
    {
        bool[] states = new bool[CurrentPins.Length];
        for (int i = 0; i < states.Length; ++i)
            states[i] = !CurrentPins[i].IsFallen();
        return states;
    }

    // States come from the server: any beyond the current layout's pins are ignored.
    public void SetStandingStates(bool[] states)
    {
        if (states == null)
            return;
        if (states.Length > CurrentPins.Length)
            Debug.LogWarning("PinDeck: " + states.Length + " standing states for " + CurrentPins.Length + " pins; the extra are ignored");
        int count = Mathf.Min(states.Length, CurrentPins.Length);
        for (int i = 0; i < count; ++i)
            CurrentPins[i].SetFallen(!states[i]);
    }

    public int GetPinCount() { return PinCount; }
    public int GetFallenCount() { return FallenCount; }
    public bool IsAllDown() { return FallenCount == PinCount; }
}
