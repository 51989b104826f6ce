using System.Globalization;
using KorvaEngine;

// The current game's mission on the in-game panel: the mission's line, a fixed second line, the
// reward's icon and amount, and backgrounds stretched to the widest line. It redraws whenever
// the mission manager reports progress.
public class InGameMissionBoard : GameBehaviour
{
    public const string SecondLineTextId = "InGameMissionSecondLine";
    public const string RewardPatternKey = "MissionRewardPattern";
    // The reward kind of each icon, in the icons' order.
    public static readonly int[] IconKinds = { 0, 1, 3, 2 };

    public InGameMissionLine[] lines = new InGameMissionLine[2];
    public GameObject[] rewardIcons = new GameObject[4];
    public UILabel rewardLabel;
    public Transform[] backgrounds = new Transform[2];
    public Color pendingColour = Color.white;
    public Color completedColour = Color.white;

    public void Setup()
    {
        MissionManager missions = MissionManager.GetInstance();
        MissionInfo mission = missions != null ? missions.GetCurrentMission() : null;
        MissionRewardInfo reward = missions != null ? missions.GetCurrentReward() : null;
        if (mission == null || reward == null)
        {
            SetActive(false);
            return;
        }
        SetActive(true);
        InGameMissionLine first = Line(0);
        if (first != null)
        {
            SetText(first, mission.GetDescription(), pendingColour);
            SetObject(first.completedMark, false);
            SetObject(first.secondMark, true);
        }
        InGameMissionLine second = Line(1);
        if (second != null)
        {
            SetObject(second.root, mission.Marked);
            SetText(second, TextTable.GetInstance().GetText(SecondLineTextId), pendingColour);
            SetObject(second.completedMark, false);
            SetObject(second.secondMark, false);
        }
        for (int i = 0; i < rewardIcons.Length; ++i)
            SetObject(rewardIcons[i], i < IconKinds.Length && IconKinds[i] == reward.RewardKind);
        if (rewardLabel != null)
            rewardLabel.text = Localization.instance.Format(RewardPatternKey, reward.Amount);
        missions.SetProgressCallback(Refresh);
        StretchBackgrounds();
    }

    public void Refresh()
    {
        MissionManager missions = MissionManager.GetInstance();
        MissionInfo mission = missions != null ? missions.GetCurrentMission() : null;
        if (mission == null)
            return;
        InGameMissionLine first = Line(0);
        if (first != null)
        {
            string text = mission.GetDescription();
            SetText(first, text, mission.Completed ? completedColour : pendingColour);
            SetObject(first.completedMark, mission.Completed);
            SetObject(first.secondMark, mission.Completed);
            if (mission.Completed && first.secondMark != null)
            {
                Vector3 place = first.secondMark.transform.localPosition;
                place.x = LabelHelper.MeasureText(first.textLabel, text).x;
                first.secondMark.transform.localPosition = place;
            }
        }
        StretchBackgrounds();
    }

    void StretchBackgrounds()
    {
        float widest = 0f;
        for (int i = 0; i < lines.Length; ++i)
        {
            InGameMissionLine line = lines[i];
            if (line == null || line.textLabel == null)
                continue;
            if (i > 0 && (line.root == null || !line.root.activeSelf))
                continue;
            widest = Mathf.Max(widest, LabelHelper.MeasureText(line.textLabel, line.textLabel.text).x);
        }
        foreach (Transform background in backgrounds)
        {
            if (background == null)
                continue;
            Vector3 scale = background.localScale;
            scale.x = widest;
            background.localScale = scale;
        }
    }

    InGameMissionLine Line(int index)
    {
        return index < lines.Length ? lines[index] : null;
    }

    static void SetText(InGameMissionLine line, string text, Color colour)
    {
        if (line.textLabel == null)
            return;
        line.textLabel.text = text;
        line.textLabel.color = colour;
    }

    static void SetObject(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
