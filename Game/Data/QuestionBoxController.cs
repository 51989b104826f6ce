using System.Collections.Generic;
using KorvaEngine;

// The scene's question-box controller: keeps the rewards the ball collected from the lane's box.
public class QuestionBoxController : MonoBehaviour
{
    public static QuestionBoxController Instance;

    List<QuestionBoxReward> collected = new List<QuestionBoxReward>();

    void Awake()
    {
        Instance = this;
    }

    public void Collect(QuestionBoxReward reward)
    {
        if (reward == null)
        {
            Debug.LogWarning("QuestionBoxController: a box without a reward was collected");
            return;
        }
        collected.Add(reward);
        Debug.Log("QuestionBoxController: collected reward " + reward.id);
    }

    public int GetCollectedCount() { return collected.Count; }

    public QuestionBoxReward[] Open() { return collected.ToArray(); }
}
