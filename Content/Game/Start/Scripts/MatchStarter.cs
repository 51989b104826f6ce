using KorvaEngine;

namespace GameStart
{
    // Stands in for the lobby's match screen until it is in the game: the key M (a touch script's
    // "key M") arms it, and the next time the lobby is reached it selects its stage and asks for a
    // random match (phase 4).
    public class MatchStarter : MonoBehaviour
    {
        public int stageId = 2;
        static bool armed;
        bool started;

        void Update()
        {
            if (Input.GetKeyDown(KeyCode.M) && !armed)
            {
                armed = true;
                Debug.Log("match starter: armed");
            }
            PhaseManager phases = PhaseManager.GetInstance();
            if (!armed || started || phases == null || phases.GetCurrentPhase() != (int)CommonDefine.Phase.Lobby)
                return;
            started = true;
            StageSelection.GetInstance().SelectStage(stageId);
            StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
            if (stage == null)
            {
                Debug.LogError("match starter: no stage " + stageId + " in the stage table; the game stays in the lobby");
                return;
            }
            GameModeState.GetInstance().mode = 0;
            Debug.Log("match starter: stage " + stageId + " (" + stage.name + ", " + StageSelection.GetInstance().frameCount +
                      " frames) selected for a random match");
            phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
        }
    }
}
