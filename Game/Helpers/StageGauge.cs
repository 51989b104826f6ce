using KorvaEngine;

// A gauge that fills in steps, climbs through stages at their thresholds and drains over the
// clock the owner feeds it; draining to empty drops it back to stage 0. Stage i uses entry i of
// each array; the last threshold caps the fill.
public class StageGauge : MonoBehaviour
{
    public float[] stepGains;
    public float[] stageThresholds;
    public float[] decayRates;
    public float[] stageValues;

    int stage;
    float value;
    float referenceTime;
    float referenceValue;
    float gainBonus;
    float topBonusFactor;
    float clock;
    bool decayHeld;
    bool reportedBadArrays;

    void Start()
    {
        Reset();
    }

    int StageCount { get { return stepGains == null ? 0 : stepGains.Length; } }

    // The arrays come from the scene: every stage needs its entry in each, or nothing is done.
    bool Usable()
    {
        int n = StageCount;
        if (n > 0 && stageThresholds != null && stageThresholds.Length >= n && decayRates != null &&
            decayRates.Length >= n && stageValues != null && stageValues.Length >= n)
            return true;
        if (!reportedBadArrays)
        {
            reportedBadArrays = true;
            Debug.LogError("StageGauge on " + name + ": the thresholds, decay rates and stage values need an entry for each of the " +
                           n + " step gains");
        }
        return false;
    }

    public void SetClock(float time)
    {
        if (Usable())
            DecayTo(time);
        clock = time;
    }

    void DecayTo(float time)
    {
        if (decayHeld)
            referenceTime = clock;
        float dt = time - referenceTime;
        if (dt == 0f)
            return;
        value = Mathf.Max(referenceValue - decayRates[stage] * dt, 0f);
        if (value <= 0f)
            Reset();
    }

    public void Add(float amount)
    {
        if (!Usable())
            return;
        int top = StageCount - 1;
        if (stage == top)
            return;
        value = Mathf.Min(value + amount * (gainBonus + 1f), GetCap());
        int reached = 0;
        for (int i = stageThresholds.Length - 1; i >= 0; --i)
        {
            if (value >= stageThresholds[i])
            {
                reached = i;
                break;
            }
        }
        // Thresholds past the last stage only raise the reported maximum; they are no stage.
        if (reached > top)
            reached = top;
        if (reached > stage)
        {
            stage = reached;
            if (stage == top)
                value += decayRates[stage] * topBonusFactor;
        }
        referenceValue = value;
        referenceTime = clock;
    }

    public void AddStep()
    {
        if (Usable())
            Add(stepGains[stage]);
    }

    public void AddSteps(int k)
    {
        if (Usable())
            Add(stepGains[stage] * k);
    }

    public void AddStepsOfStage(int k, int i)
    {
        if (Usable() && CheckStage(i))
            Add(stepGains[i] * k);
    }

    public void SetState(int i, float v)
    {
        if (!Usable() || !CheckStage(i))
            return;
        value = Mathf.Min(v, GetCap());
        stage = i;
        referenceValue = value;
        referenceTime = clock;
    }

    public void Reset()
    {
        stage = 0;
        value = 0f;
        referenceTime = 0f;
        referenceValue = 0f;
    }

    public void SetDecayHeld(bool flag) { decayHeld = flag; }
    public void AddGainBonus(float x) { gainBonus += x; }
    public void AddTopBonus(float x) { topBonusFactor += x; }
    public float GetGainBonus() { return gainBonus; }
    public int GetStage() { return stage; }
    public int GetMaxStage() { return StageCount - 1; }
    public bool IsAtMaxStage() { return StageCount == stage + 1; }

    public float GetStageValue(int i)
    {
        return Usable() && CheckStage(i) ? stageValues[i] : 0f;
    }

    public float GetCurrentStageValue() { return Usable() ? stageValues[stage] : 0f; }
    public float GetCurrentThreshold() { return Usable() ? stageThresholds[stage] : 0f; }
    public float GetMaxThreshold() { return Usable() ? stageThresholds[stageThresholds.Length - 1] : 0f; }
    public float GetCap() { return Usable() ? stageThresholds[StageCount - 1] : 0f; }
    public float GetFill() { return Usable() ? value / GetMaxThreshold() : 0f; }

    // Infinite while the stage does not drain.
    public float GetTimeLeft() { return Usable() ? value / decayRates[stage] : 0f; }

    bool CheckStage(int i)
    {
        if (i >= 0 && i < StageCount)
            return true;
        Debug.LogError("StageGauge on " + name + ": no stage " + i + " of " + StageCount);
        return false;
    }
}
