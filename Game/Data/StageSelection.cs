// The stage chosen for the next stage or match game. Only the frame count the play record groups
// games by is here.
public class StageSelection
{
    static StageSelection sInstance;

    public int selectedStageId;
    // Frames of the selected stage: 5, 7 or 10.
    public int frameCount = 10;
    // The selected stage row's multiplier of a match's start bonus.
    public float multiplier = 1f;

    public static StageSelection GetInstance()
    {
        if (sInstance == null)
            sInstance = new StageSelection();
        return sInstance;
    }
}
