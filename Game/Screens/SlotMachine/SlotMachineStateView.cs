using System;
using KorvaEngine;

// What one object of the slot screen does in each screen state (0 ready .. 4 win display): shown
// or hidden, and the clip it plays; the special clips while ticket option 3 is in force.
[Serializable]
public class SlotMachineStateView
{
    public GameObject target;
    public Animation animation;
    // Indexed by state; an empty name plays nothing.
    public string[] normalClips = new string[0];
    public string[] specialClips = new string[0];
    public bool[] visible = new bool[0];
}
