// A question box placed on the lane, as the lane's box hands it back when the ball opens it:
// the server's key for it, and its row (null when the table does not know the box).
public class QuestionBoxReward
{
    public int id;
    public QuestionBoxInfo info;

    public QuestionBoxReward(int id)
    {
        this.id = id;
    }

    public QuestionBoxReward(int id, QuestionBoxInfo info)
    {
        this.id = id;
        this.info = info;
    }

    // The opened box's kind, 0 to 4 (-1 without a row).
    public int Kind { get { return info != null ? info.value1 : -1; } }
}
