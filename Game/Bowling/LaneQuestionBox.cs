using KorvaEngine;

// The question box on the lane: the ball collects it by rolling through it.
public class LaneQuestionBox : GameBehaviour
{
    public AudioClip PickupClip;
    public ParticleSystem PickupEffect;
    public QuestionBoxReward Reward;

    public void Show(QuestionBoxReward reward)
    {
        Reward = reward;
        HurdleObject hurdle = HurdleObjectLoader.GetInstance().Current;
        SetPosition(hurdle != null ? hurdle.GetRandomMarkerPosition() : BowlingRules.DefaultQuestionBoxPosition);
        if (PickupEffect != null)
            PickupEffect.Stop();
        SetActive(true);
    }

    public void Hide()
    {
        SetActive(false);
    }

    void OnTriggerEnter(Collider other)
    {
        if (!other.CompareTag(LaneTags.Ball))
            return;
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.PlayEffect(PickupClip);
        QuestionBoxController controller = QuestionBoxController.Instance;
        if (controller != null)
            controller.Collect(Reward);
        else
            Debug.LogError("LaneQuestionBox: no question-box controller to collect the box");
        if (PickupEffect != null)
        {
            PickupEffect.transform.position = GetPosition();
            PickupEffect.Stop();
            PickupEffect.Play();
        }
        Hide();
    }
}
