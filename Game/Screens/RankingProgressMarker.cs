using KorvaEngine;
using VMNetworkFrameworkCS;

// A marker along the league ladder at the player's league score (at the start outside the league).
public class RankingProgressMarker : MonoBehaviour
{
    public Transform marker;
    public Transform start;
    public Transform end;

    public void Place()
    {
        RankManager ranks = RankManager.GetInstance();
        var type = (RankingType)1;
        float ratio = 0f;
        CRankingInfo state = ranks.GetRankingState(type);
        if (!ranks.IsStateInactive(type) && state != null && state.rank != 0)
            ratio = ranks.GetGradeProgress(ranks.GetStateGrade(type), state.score);
        if (marker == null || start == null || end == null)
            return;
        Vector3 at = marker.position;
        at.x = start.position.x + (end.position.x - start.position.x) * ratio;
        marker.position = at;
    }
}
