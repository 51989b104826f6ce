using KorvaEngine;

namespace GameStart
{
    // Stands in for the lobby's stage screens until they are in the game: the first time the
    // lobby is reached it selects its stage and starts a stage game (phase 7). Later lobby entries
    // stay in the lobby, and so does a run whose match starter was armed.
    public class StageStarter : MonoBehaviour
    {
        public int stageId = 3;
        bool started;

        void Update()
        {
            PhaseManager phases = PhaseManager.GetInstance();
            if (started || MatchStarter.IsArmed() || phases == null || phases.GetCurrentPhase() != (int)CommonDefine.Phase.Lobby)
                return;
            started = true;
            StageSelection.GetInstance().SelectStage(stageId);
            StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
            if (stage == null)
            {
                Debug.LogError("stage starter: no stage " + stageId + " in the stage table; the game stays in the lobby");
                return;
            }
            Debug.Log("stage starter: stage " + stageId + " (" + stage.name + ", " + StageSelection.GetInstance().frameCount +
                      " frames) selected");
            phases.ChangePhase((int)CommonDefine.Phase.StageReady);
        }
    }
}
