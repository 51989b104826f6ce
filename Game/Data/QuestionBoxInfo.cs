// One row of the question-box table: a kind of random reward box.
public class QuestionBoxInfo
{
    public int boxId;
    // The opened box's kind (0 to 4) as the lane's box reports it; -1 when the row has none.
    public int value1 = -1;
    public int value2;
    public long amount;
}
