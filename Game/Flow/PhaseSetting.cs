using System;
using KorvaEngine;

// A phase's music and background screen, by phase id; either may be left empty.
[Serializable]
public class PhaseSetting
{
    public AudioClip music;
    public PanelBase background;
    public int phaseId;
}
