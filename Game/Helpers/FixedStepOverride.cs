using KorvaEngine;

// Sets the physics step while it lives and puts back, when it goes, the step it found.
public class FixedStepOverride : MonoBehaviour
{
    public float fixedStep;
    public float savedFixedStep;

    void Start()
    {
        savedFixedStep = Time.fixedDeltaTime;
        Time.fixedDeltaTime = fixedStep;
    }

    void OnDestroy()
    {
        Time.fixedDeltaTime = savedFixedStep;
    }
}
