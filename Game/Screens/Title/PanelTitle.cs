using System.Globalization;
using KorvaEngine;

// The title screen: the client's version, the title phase's current step and its download
// progress, and the title animation with its particles once the screen has finished opening.
// Each change is also logged, so a headless run shows the sequence.
public class PanelTitle : PanelBase
{
    public const string StepKeyPrefix = "TitleStep";
    public const string StepDescriptionPrefix = "TitleStepText";

    public GameObject busyIndicator;
    public UILabel statusLabel;
    public UILabel descriptionLabel;
    public UILabel versionLabel;
    // Formats of the version text and the two progress texts, their value put in.
    public string versionFormat = "Ver. {0}";
    public string tableProgressFormat = "{0} %";
    public string bundleProgressFormat = "{0} %";
    public Animation titleAnimation;
    public string titleClip = "";
    public ParticleSystem[] titleParticles = new ParticleSystem[0];
    public bool introPlayed;
    int shownStep = -2;
    int shownTablePercent = -1;
    int shownBundlePercent = -1;

    public override void OnOpen(bool firstTime)
    {
        string version = Format(versionFormat, GameVersion.GetText());
        if (versionLabel != null)
            versionLabel.text = version;
        Debug.Log("title screen: version " + version);
        introPlayed = false;
    }

    public override void OnClose()
    {
        if (titleAnimation != null)
            titleAnimation.Stop();
    }

    // The intro waits for the screen's own opening clip, and plays once per opening.
    public override void OnUpdate()
    {
        if (introPlayed || !IsIdleOpen())
            return;
        if (titleAnimation != null && titleAnimation.isPlaying)
            return;
        if (titleAnimation != null && !string.IsNullOrEmpty(titleClip))
            titleAnimation.Play(titleClip);
        foreach (ParticleSystem particles in titleParticles)
        {
            if (particles != null)
                particles.Play();
        }
        introPlayed = true;
        Debug.Log("title screen: intro played");
    }

    public bool HasPlayedIntro() { return introPlayed; }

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
            statusLabel.text = Format(tableProgressFormat, percent);
    }

    public void ShowBundleProgress(float percent)
    {
        // A NaN, infinite or out-of-range value would cast to any integer at all.
        int whole = float.IsNaN(percent) ? 0 : (int)Mathf.Clamp(percent, 0f, 100f);
        if (whole != shownBundlePercent)
        {
            if (!(percent >= 0f && percent <= 100f))
                Debug.LogWarning("title screen: bundle progress " + percent.ToString(CultureInfo.InvariantCulture) + " is outside 0 to 100 %");
            Debug.Log("title screen: bundles " + whole + " %");
        }
        shownBundlePercent = whole;
        if (statusLabel != null)
            statusLabel.text = Format(bundleProgressFormat, whole);
    }

    static string Format(string format, object value)
    {
        return string.Format(CultureInfo.InvariantCulture, format ?? "{0}", value);
    }
}
