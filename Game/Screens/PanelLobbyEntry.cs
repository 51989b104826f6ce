using KorvaEngine;

// A lobby screen with a play button: it selects the screen's stage and leaves the lobby for the
// phase that prepares that kind of game.
public abstract class PanelLobbyEntry : PanelBase
{
    public GameObject playButton;
    // The stage of the stage table played from this screen.
    public int stageId;

    protected abstract CommonDefine.Phase EntryPhase { get; }

    void Start()
    {
        if (playButton == null)
            Debug.LogError(name + ": the screen has no play button");
        else
            UIEventListener.Get(playButton).onClick = OnClickPlay;
    }

    void OnClickPlay(GameObject clicked)
    {
        Play();
    }

    // A stage the table does not hold is refused: the screen stays.
    public bool Play()
    {
        if (StageInfoManager.GetInstance().FindStage(stageId) == null)
        {
            Debug.LogError(name + ": stage " + stageId + " is not in the stage table");
            return false;
        }
        StageSelection.GetInstance().SelectStage(stageId);
        Debug.Log("lobby: stage " + stageId + " chosen, mode " + GameModeState.GetInstance().mode + ", to phase " + (int)EntryPhase);
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases == null)
            return false;
        phases.ChangePhase((int)EntryPhase);
        return true;
    }
}
