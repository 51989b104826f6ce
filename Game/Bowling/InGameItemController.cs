// The in-game items' values of the running match. Only what the match start sets is here.
public class InGameItemController
{
    static InGameItemController instance;

    public long fee;
    public long value;
    public long bonus;

    public static InGameItemController GetInstance()
    {
        if (instance == null)
            instance = new InGameItemController();
        return instance;
    }

    public void SetItemValues(long fee, long value, long bonus)
    {
        this.fee = fee;
        this.value = value;
        this.bonus = bonus;
    }
}
