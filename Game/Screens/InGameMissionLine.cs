using System;
using KorvaEngine;

// One line of the in-game mission board.
[Serializable]
public class InGameMissionLine
{
    public GameObject root;
    public UILabel textLabel;
    public GameObject completedMark;
    public GameObject secondMark;
}
