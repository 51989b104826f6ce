// A question-box entry: the reward the lane's box stands for.
public class QuestionBoxReward
{
    public int id;

    public QuestionBoxReward(int id)
    {
        this.id = id;
    }
}
