using KorvaEngine;

// Shows the effect of the highest speed level the ball's forward speed has reached.
public class BallSpeedEffect : GameBehaviour
{
    public GameObject[] effects;
    public float[] thresholds;
    int current = -1;

    void Start()
    {
        HideAll();
    }

    public void HideAll()
    {
        if (effects == null)
            return;
        foreach (GameObject effect in effects)
        {
            if (effect != null)
                effect.SetActive(false);
        }
    }

    void Update()
    {
        if (thresholds == null)
            return;
        float speed = -GetRigidbody().velocity.z;
        for (int i = thresholds.Length - 1; i >= 0; --i)
        {
            if (speed >= thresholds[i])
            {
                if (i != current)
                    Select(i);
                return;
            }
        }
    }

    public void Select(int index)
    {
        if (current >= 0 && current < Length() && effects[current] != null)
            effects[current].SetActive(false);
        if (index >= 0 && index < Length() && effects[index] != null)
            effects[index].SetActive(true);
        current = index;
    }

    int Length() { return effects == null ? 0 : effects.Length; }
}
