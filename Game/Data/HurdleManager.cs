using System.Collections.Generic;

// The current game's hurdle per frame, and the frame's hurdle object on the lane.
public class HurdleManager
{
    static HurdleManager s_Instance;

    Dictionary<int, HurdleInfo> frameHurdles = new Dictionary<int, HurdleInfo>();
    int currentId = -1;

    public static HurdleManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new HurdleManager();
        return s_Instance;
    }

    public void Reset()
    {
        frameHurdles.Clear();
        HurdleObjectLoader.GetInstance().Show(0);
    }

    // The server's assignment: frame number (first frame 1) -> hurdle id; an id the table does
    // not know is kept as no hurdle.
    public void SetFrameHurdles(Dictionary<int, int> map)
    {
        frameHurdles.Clear();
        HurdleObjectLoader.GetInstance().Show(0);
        if (map != null)
        {
            foreach (KeyValuePair<int, int> frame in map)
                frameHurdles[frame.Key] = HurdleInfoManager.GetInstance().Get(frame.Value);
        }
        currentId = -1;
    }

    public HurdleInfo Get(int frame)
    {
        HurdleInfo row;
        frameHurdles.TryGetValue(frame, out row);
        return row;
    }

    // Consecutive frames with the same hurdle keep its object where it is.
    public void PlaceFrameHurdle(int frame)
    {
        HurdleInfo row = Get(frame);
        if (row != null && row.Id != currentId)
        {
            HurdleObjectLoader.GetInstance().Show(row.HurdleType);
            currentId = row.Id;
        }
    }
}
