using System.Globalization;
using KorvaEngine;

// One frame cell of a score display: the frame number, a label and a strike and spare mark per
// roll slot, and the running total once the frame is complete.
public class PanelScoreFrame : GameBehaviour
{
    public UILabel frameNumberLabel;
    public UILabel[] rollLabels = new UILabel[0];
    public UILabel totalLabel;
    public GameObject[] strikeMarks = new GameObject[0];
    public GameObject[] spareMarks = new GameObject[0];
    public AudioClip completionClip;
    public GameObject normalMarker;
    public GameObject currentMarker;
    public Color normalColour = Color.white;
    public Color highlightColour = Color.white;

    public void Clear(int frameNumber)
    {
        if (frameNumberLabel != null)
            frameNumberLabel.text = frameNumber.ToString(CultureInfo.InvariantCulture);
        foreach (UILabel label in rollLabels)
        {
            if (label != null)
                label.text = "";
        }
        SetAll(strikeMarks, false);
        SetAll(spareMarks, false);
        if (totalLabel != null)
            totalLabel.text = "";
    }

    public void Show(bool isCurrentThrower, bool isCurrentFrame, int total, FrameRecord frame)
    {
        if (frameNumberLabel != null)
            frameNumberLabel.color = isCurrentFrame ? highlightColour : normalColour;
        bool current = isCurrentFrame && isCurrentThrower;
        SetObject(normalMarker, !current);
        SetObject(currentMarker, current);
        if (frame == null)
            return;
        for (int i = 0; i < rollLabels.Length; ++i)
        {
            RollRecord roll = i < frame.Rolls.Count ? frame.Rolls[i] : null;
            bool strike = roll != null && roll.IsStrike;
            bool spare = roll != null && !strike && roll.IsSpare;
            SetObject(Mark(strikeMarks, i), strike);
            SetObject(Mark(spareMarks, i), spare);
            if (rollLabels[i] != null)
                rollLabels[i].text = roll == null || strike || spare ? "" : roll.Pins.ToString(CultureInfo.InvariantCulture);
        }
        if (totalLabel == null)
            return;
        if (frame.IsComplete)
        {
            totalLabel.text = total.ToString(CultureInfo.InvariantCulture);
            SoundManager.PlayOnce(completionClip);
        }
        else
        {
            totalLabel.text = "";
        }
    }

    static GameObject Mark(GameObject[] marks, int index)
    {
        return index < marks.Length ? marks[index] : null;
    }

    static void SetAll(GameObject[] targets, bool active)
    {
        foreach (GameObject target in targets)
            SetObject(target, active);
    }

    static void SetObject(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
