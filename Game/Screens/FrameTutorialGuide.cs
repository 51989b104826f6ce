using KorvaEngine;

// The frame-by-frame guide of the player's very first game on the tutorial stage: one object per
// frame, element i for frame i + 1.
public class FrameTutorialGuide : GameBehaviour
{
    public GameObject[] guideObjects = new GameObject[0];

    public void Show(int frameNumber)
    {
        bool tutorial = PlayRecord.GetInstance().GetGameTotal() == 0 &&
                        StageSelection.GetInstance().selectedStageId == GameConfig.GetInstance().FirstStageId;
        if (!tutorial || frameNumber < 0 || frameNumber > guideObjects.Length)
        {
            Hide();
            return;
        }
        SetActive(true);
        for (int i = 0; i < guideObjects.Length; ++i)
        {
            if (guideObjects[i] != null)
                guideObjects[i].SetActive(i == frameNumber - 1);
        }
    }

    public void Hide()
    {
        SetActive(false);
    }
}
