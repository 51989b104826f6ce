using System;
using System.Collections;
using KorvaEngine;

// The win display: its grade's object, particles and sound, the prize counted up to the total,
// the multiplier; it closes itself after the grade's display time.
public class SlotMachineResultView : GameBehaviour
{
    public const float PrizeCountEnd = 1.0f;
    public const float TotalCountStart = 1.5f;
    public const float TotalCountEnd = 2.0f;

    public GameObject gradeObject0;
    public GameObject gradeObject1;
    public GameObject gradeObject2;
    public ParticleSystem[] particles0 = new ParticleSystem[0];
    public ParticleSystem[] particles1 = new ParticleSystem[0];
    public ParticleSystem[] particles2 = new ParticleSystem[0];
    public UILabel countLabel0;
    public UILabel countLabel1;
    public UILabel countLabel2;
    public UILabel multiplierLabel0;
    public UILabel multiplierLabel1;
    public UILabel multiplierLabel2;
    // Played on every win.
    public AudioClip showClip;
    public AudioClip tickClip;
    public AudioClip[] delayedClips = new AudioClip[0];
    public float[] delays = new float[0];
    public AudioClip gradeClip0;
    public AudioClip gradeClip1;
    public AudioClip gradeClip2;
    public float displayTime0 = 3f;
    public float displayTime1 = 3f;
    public float displayTime2 = 3f;

    Action onFinished;
    bool shown;
    float closeTime;
    int shownGrade = -1;

    public bool IsShown() { return shown; }
    // The grade of the last win shown; -1 before any.
    public int GetShownGrade() { return shownGrade; }

    public void Show(int prize, int total, int ticketPrice, int multiplier, Action finished)
    {
        shown = true;
        onFinished = finished;
        SetActive(true);
        int grade = SlotMachineInfoManager.GetInstance().Evaluate(ticketPrice, multiplier);
        if (grade < 0 || grade > 2)
        {
            Debug.LogWarning("slot machine: grade " + grade + " shown as grade 0");
            grade = 0;
        }
        shownGrade = grade;
        GameObject[] gradeObjects = { gradeObject0, gradeObject1, gradeObject2 };
        for (int g = 0; g < gradeObjects.Length; ++g)
        {
            if (gradeObjects[g] != null)
                gradeObjects[g].SetActive(g == grade);
        }
        ParticleSystem[] particles = grade == 0 ? particles0 : grade == 1 ? particles1 : particles2;
        float displayTime = grade == 0 ? displayTime0 : grade == 1 ? displayTime1 : displayTime2;
        UILabel countLabel = grade == 0 ? countLabel0 : grade == 1 ? countLabel1 : countLabel2;
        UILabel multiplierLabel = grade == 0 ? multiplierLabel0 : grade == 1 ? multiplierLabel1 : multiplierLabel2;
        SoundManager.PlayOnce(grade == 0 ? gradeClip0 : grade == 1 ? gradeClip1 : gradeClip2);
        closeTime = GetTime() + displayTime;
        if (particles != null)
        {
            foreach (ParticleSystem system in particles)
            {
                if (system == null)
                    continue;
                system.Clear();
                system.Play();
            }
        }
        SoundManager.PlayOnce(showClip);
        if (delayedClips != null && grade < delayedClips.Length)
            StartCoroutine(PlayDelayed(delayedClips[grade], delays != null && grade < delays.Length ? delays[grade] : 0f));
        StartCoroutine(PlayDelayed(tickClip, 0.0f));
        StartCoroutine(PlayDelayed(tickClip, TotalCountStart));
        StartCoroutine(LabelHelper.CountUp(countLabel, 0.0f, PrizeCountEnd, 0, prize, true));
        StartCoroutine(LabelHelper.CountUp(countLabel, TotalCountStart, TotalCountEnd, prize, total, false));
        if (multiplierLabel != null)
            multiplierLabel.text = Localization.instance.Format(SlotMachineMultiplierRoller.MultiplierKey, multiplier);
    }

    IEnumerator PlayDelayed(AudioClip clip, float delay)
    {
        yield return new WaitForSeconds(delay);
        SoundManager.PlayOnce(clip);
    }

    void Update()
    {
        if (shown && GetTime() >= closeTime)
            Hide();
    }

    public void Hide()
    {
        StopAllCoroutines();
        shown = false;
        SetActive(false);
        Action finished = onFinished;
        onFinished = null;
        if (finished != null)
            finished();
    }
}
