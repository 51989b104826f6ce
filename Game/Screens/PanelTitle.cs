using KorvaEngine;

// The title screen: the title phase's current step and its download progress. Each change is
// also logged, so a headless run shows the sequence.
public class PanelTitle : PanelBase
{
    public const string StepKeyPrefix = "TitleStep";
    public const string StepDescriptionPrefix = "TitleStepText";

    public GameObject busyIndicator;
    public UILabel statusLabel;
    public UILabel descriptionLabel;
    int shownStep = -2;
    int shownTablePercent = -1;
    int shownBundlePercent = -1;

    // step: a TitlePhase.StepId value, or -1 for none.
    public void SetState(int step)
    {
        string name = step >= 0 ? ((TitlePhase.StepId)step).ToString() : "None";
        if (step != shownStep)
            Debug.Log("title screen: step " + step + " " + name);
        shownStep = step;
        if (statusLabel != null)
            statusLabel.text = Localization.instance != null ? Localization.instance.Get(StepKeyPrefix + name) : name;
        if (descriptionLabel != null && Localization.instance != null)
            descriptionLabel.text = Localization.instance.Get(StepDescriptionPrefix + name);
        if (busyIndicator != null)
            busyIndicator.SetActive(step != -1 && step != 0 && step != 16);
    }

    public int GetShownStep() { return shownStep; }

    public void ShowTableProgress(int percent)
    {
        if (percent != shownTablePercent)
            Debug.Log("title screen: tables " + percent + " %");
        shownTablePercent = percent;
        if (statusLabel != null)
            statusLabel.text = percent + " %";
    }

    public void ShowBundleProgress(float percent)
    {
        int whole = (int)percent;
        if (whole != shownBundlePercent)
            Debug.Log("title screen: bundles " + whole + " %");
        shownBundlePercent = whole;
        if (statusLabel != null)
            statusLabel.text = whole + " %";
    }
}
